/*
 * Keeps one shared money amount in memory and writes it to the profile when it changes. Adding and
 * deducting take the same path: reread the stored amount, compute in 64 bits, clamp to int, save.
 */
#include "career/PlayerData.h"

#include <cstdint>
#include <limits>

#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"

namespace paddock {

namespace {
// Money stays a 32-bit number; a sum past its range stops at the limit instead of wrapping
// round to the other sign.
int Clamped(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
}  // namespace

int PlayerData::currency = 0;
int PlayerData::startingCurrency = 0;

void PlayerData::LoadCurrency() {
    if (!PlayerPrefs::HasKey(ProfileKeys::Currency)) {
        // ClearData also saves, so the key exists for the next load.
        ClearData();
        return;
    }
    currency = PlayerPrefs::GetInt(ProfileKeys::Currency);
}

void PlayerData::SaveCurrency() {
    PlayerPrefs::SetInt(ProfileKeys::Currency, currency);
}

void PlayerData::ReadStored() {
    if (PlayerPrefs::HasKey(ProfileKeys::Currency))
        currency = PlayerPrefs::GetInt(ProfileKeys::Currency);
}

void PlayerData::AddCurrency(int amount) {
    ReadStored();
    // The sum is widened before adding, so 2147483647 + 1 stops at 2147483647.
    currency = Clamped(int64_t{currency} + amount);
    SaveCurrency();
}

void PlayerData::DeductCurrency(int amount) {
    ReadStored();
    // At zero or below nothing is taken, but a positive amount may turn negative: 100 less 250
    // leaves -150.
    if (currency > 0) currency = Clamped(int64_t{currency} - amount);
    SaveCurrency();
}

void PlayerData::ClearData() {
    currency = startingCurrency;
    SaveCurrency();
    Debug::Log("Player data has been reset.");
}

void PlayerData::Unlock(const std::string& name) {
    PlayerPrefs::SetInt(name, 1);
}

}  // namespace paddock
