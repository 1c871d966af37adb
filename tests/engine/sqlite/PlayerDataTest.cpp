/*
 * Runs money operations and an unlock of PlayerData against a real profile file set as the store
 * of PlayerPrefs. Each money case sets the stored and the in-memory amount separately, makes one
 * call, then checks the amount in memory, the reset log line and, through a second store opened
 * once the first is closed, the amount on disk. The amount in memory and the store in PlayerPrefs
 * are global, so each test sets both before its call and the fixture takes the store out
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "TempDir.h"
#include "career/PlayerData.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"

namespace paddock {
namespace {

constexpr const char* kReset = "Player data has been reset.";

// Keeping stored and before apart lets a case make them disagree: with 250000 stored and 0 in
// memory, adding 10300 must give 260300, not 10300.
struct MoneyCase {
    const char* name;
    // Empty means the key is absent, which is not the same as a stored 0.
    std::optional<int> stored;  // "Currency" in the profile before the call
    int before;                 // PlayerData::currency before the call
    std::function<void()> call;
    int expected;
    bool logsReset;
};

// A deduction from a positive amount may end below 0 (100 - 150 = -50), but at 0 or below it
// leaves the amount as it is.
const MoneyCase kMoneyCases[] = {
    {"load without a key resets to 0 and stores it", std::nullopt, 75,
     [] { PlayerData::LoadCurrency(); }, 0, true},
    {"load reads the stored money", -120, 75, [] { PlayerData::LoadCurrency(); }, -120, false},
    {"add a prize", 100, 100, [] { PlayerData::AddCurrency(2500); }, 2600, false},
    {"add a negative race total goes below 0", 100, 100, [] { PlayerData::AddCurrency(-300); },
     -200, false},
    {"deduct a price", 100, 100, [] { PlayerData::DeductCurrency(30); }, 70, false},
    {"deduct more than there is goes below 0", 100, 100, [] { PlayerData::DeductCurrency(150); },
     -50, false},
    {"deduct at 0 changes nothing but stores", std::nullopt, 0,
     [] { PlayerData::DeductCurrency(50); }, 0, false},
    {"deduct below 0 changes nothing but stores", -200, -200,
     [] { PlayerData::DeductCurrency(50); }, -200, false},
    {"clear resets to 0", 900, 900, [] { PlayerData::ClearData(); }, 0, true},
    {"add past the top stops at the limit", std::numeric_limits<int>::max() - 5, 0,
     [] { PlayerData::AddCurrency(10); }, std::numeric_limits<int>::max(), false},
    // A scene that never loaded the money (a race started without the menu) still adds to
    // what the profile holds.
    {"add starts from the stored money", 250000, 0, [] { PlayerData::AddCurrency(10300); }, 260300,
     false},
    {"deduct starts from the stored money", 40000, 0, [] { PlayerData::DeductCurrency(30000); },
     10000, false},
    {"without stored money the amount in memory stands", std::nullopt, 700,
     [] { PlayerData::AddCurrency(50); }, 750, false},
};

class PlayerDataTest : public ::testing::Test {
  protected:
    void SetUp() override { Debug::SetPrintEnabled(false); }
    void TearDown() override {
        PlayerPrefs::SetStore(nullptr);
        Debug::SetPrintEnabled(true);
    }
};

TEST_F(PlayerDataTest, MoneyOperationsKeepTheProfileInStep) {
    for (const MoneyCase& c : kMoneyCases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a case without a stored amount does not find the one
        // before it.
        test::TempDir dir;
        const std::string path = dir.File("profile.sqlite");
        {
            SqliteStore store(path);
            PlayerPrefs::SetStore(&store);
            if (c.stored) PlayerPrefs::SetInt("Currency", *c.stored);
            PlayerData::currency = c.before;

            // Capturing starts after the setup, so only lines logged by the call are counted.
            LogCapture log;
            c.call();
            EXPECT_EQ(PlayerData::currency, c.expected);
            EXPECT_EQ(log.Count(kReset), c.logsReset ? 1 : 0);
            PlayerPrefs::SetStore(nullptr);
        }
        SqliteStore disk(path);
        EXPECT_EQ(disk.GetInt("Currency"), c.expected) << "stored after the change";
    }
}

TEST_F(PlayerDataTest, UnlockWritesTheFlag) {
    test::TempDir dir;
    SqliteStore store(dir.File("profile.sqlite"));
    PlayerPrefs::SetStore(&store);
    // An amount in memory with none stored: the checks below would show it if Unlock charged for
    // the item or stored the money.
    PlayerData::currency = 10;
    PlayerData::Unlock("F1 Car 2");
    EXPECT_EQ(PlayerPrefs::GetInt("F1 Car 2"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Currency"));
    EXPECT_EQ(PlayerData::currency, 10);
}

}  // namespace
}  // namespace paddock
