/*
 * Turns speeds in mph into text in the player's unit. Reads go through one cached copy of the two
 * settings, while the store functions write only to the profile; the change to the profile is what
 * makes the next read refresh the copy.
 */
#include "hud/SpeedUnits.h"

#include <cmath>
#include <cstdint>

#include "hud/HudText.h"
#include "platform/Kept.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"

namespace paddock {

namespace {

constexpr float kKmPerMile = 1.609344f;

struct Settings {
    SpeedUnits::Unit unit = SpeedUnits::Unit::Mph;
    bool trueSpeed = false;
};

// Read on every frame for every standings row: kept until the profile changes.
const Settings& Current() {
    static Kept<uint64_t, Settings> kept;
    return kept.For(PlayerPrefs::Changes(), [] {
        Settings s;
        const std::string unit =
            PlayerPrefs::GetString(ProfileKeys::SpeedUnit, ProfileKeys::SpeedUnit.stringDefault);
        // The stored string must match the km/h name exactly; anything else, a different case
        // included, gives mph.
        s.unit = unit == SpeedUnits::Name(SpeedUnits::Unit::Kmh) ? SpeedUnits::Unit::Kmh
                                                                 : SpeedUnits::Unit::Mph;
        // Only a stored 1 switches this on.
        s.trueSpeed = PlayerPrefs::GetInt(ProfileKeys::TrueSpeed) == 1;
        return s;
    });
}

}  // namespace

SpeedUnits::Unit SpeedUnits::Stored() {
    return Current().unit;
}

void SpeedUnits::Store(Unit unit) {
    PlayerPrefs::SetString(ProfileKeys::SpeedUnit, Name(unit));
}

bool SpeedUnits::TrueSpeed() {
    return Current().trueSpeed;
}

void SpeedUnits::StoreTrueSpeed(bool on) {
    PlayerPrefs::SetInt(ProfileKeys::TrueSpeed, on ? 1 : 0);
}

const char* SpeedUnits::Name(Unit unit) {
    return unit == Unit::Kmh ? "km/h" : "mph";
}

float SpeedUnits::Convert(float mph, Unit unit) {
    // Mph keeps its fraction, so 412.5 stays 412.5, while 100 mph becomes 160.93 and then 161
    // km/h.
    if (unit == Unit::Mph) return mph;
    // nearbyint rounds halves to even in the default rounding mode, as the car rounds its mph.
    return std::nearbyint(mph * kKmPerMile);
}

std::string SpeedUnits::Number(float mph) {
    return HudText::Number(Convert(mph, Stored()));
}

std::string SpeedUnits::Text(float mph) {
    return Number(mph) + " " + Name(Stored());
}

}  // namespace paddock
