// The profile's layout version in SQLite's user_version: today's profiles are stamped, later
// layouts come through migration steps that run once, and a profile of a newer game is left
// alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RawExec.h"
#include "TempDir.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Debug.h"

namespace paddock {
namespace {

namespace fs = std::filesystem;
using test::RawExec;
using test::TempDir;

// Reads through a read-only connection of its own, so looking at the version can neither create
// the file nor change it. The result stays -1 when the open, the prepare or the step fails, which
// no test can take for the 0 of an unstamped profile.
int UserVersion(const std::string& path) {
    sqlite3* db = nullptr;
    int version = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            version = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    // sqlite3_open_v2 can hand back a handle even when it fails, so the close stands outside the
    // success branch; closing a null handle does nothing.
    sqlite3_close(db);
    return version;
}

// Scans only the top level of the test's folder. One name containing ".corrupt-" is enough to
// fail, wherever in the name it stands.
bool NothingMovedAside(const TempDir& dir) {
    for (const auto& e : fs::directory_iterator(dir.path())) {
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) return false;
    }
    return true;
}

// A profile as every game so far has left it: the prefs table and no version.
void UnversionedProfile(const std::string& path, int money) {
    // The money goes in as an integer literal, so 25 is stored as a number that a migration step
    // can multiply.
    const std::string sql =
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
        "WITHOUT ROWID;"
        "INSERT INTO prefs VALUES ('Currency', 'int', " +
        std::to_string(money) + "), ('PlayerName', 'string', 'Max');";
    RawExec(path, sql.c_str());
}

// A later layout's step, for the tests: money kept in cents.
const std::vector<SqliteStore::Migration> kCents = {
    {"money in cents", "UPDATE prefs SET value = value * 100 WHERE key = 'Currency'"},
};

// Switches debug printing off for the length of each test and on again afterwards, because the
// setting is static and would carry over into other tests.
class SqliteStoreVersionTest : public ::testing::Test {
  protected:
    void SetUp() override { Debug::SetPrintEnabled(false); }
    void TearDown() override { Debug::SetPrintEnabled(true); }

    TempDir dir_;
    // Built from dir_, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    const std::string path_ = dir_.File("profile.sqlite");
};

TEST_F(SqliteStoreVersionTest, TodaysProfilesAreStampedWithTheFirstVersionAndKeepTheirValues) {
    UnversionedProfile(path_, 250000);
    // Checks the starting point: without it, a profile that was already stamped would let the
    // later check pass for nothing.
    ASSERT_EQ(UserVersion(path_), 0);
    {
        SqliteStore store(path_);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("Currency"), 250000);
        EXPECT_EQ(store.GetString("PlayerName"), "Max");
    }
    // The store's scope has ended by now, so the version is read from a profile that the store has
    // let go of.
    EXPECT_EQ(UserVersion(path_), SqliteStore::kFirstVersion);

    const std::string fresh = dir_.File("fresh.sqlite");
    { SqliteStore store(fresh); }
    EXPECT_EQ(UserVersion(fresh), SqliteStore::kFirstVersion);
}

TEST_F(SqliteStoreVersionTest, AMigrationStepRunsOnceAndFreshProfilesGetEveryStep) {
    UnversionedProfile(path_, 25);
    {
        LogCapture log;
        SqliteStore store(path_, kCents);
        // The first version is 1 and kCents holds one step, so 1 + 1 = 2.
        EXPECT_EQ(store.version(), 2);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("Currency"), 2500) << "the values read are the migrated ones";
        EXPECT_TRUE(log.ContainsSubstring("updated from format 1 to 2"));
        store.SetInt("TRACK1PLAYED", 1);
    }
    EXPECT_EQ(UserVersion(path_), 2);
    {
        // Opening with the same steps again must find version 2 and run nothing. A second run
        // would turn 2500 into 250000.
        SqliteStore store(path_, kCents);
        EXPECT_EQ(store.GetInt("Currency"), 2500) << "not run a second time";
        EXPECT_EQ(store.GetInt("TRACK1PLAYED"), 1);
    }

    const std::string fresh = dir_.File("fresh.sqlite");
    {
        SqliteStore store(fresh, kCents);
        EXPECT_TRUE(store.IsPersistent());
        // Written after the fresh profile reached version 2, so the next opening must read 7 and
        // not 700.
        store.SetInt("Currency", 7);
    }
    EXPECT_EQ(UserVersion(fresh), 2);
    SqliteStore store(fresh, kCents);
    EXPECT_EQ(store.GetInt("Currency"), 7);
}

TEST_F(SqliteStoreVersionTest, AFailingStepLeavesTheProfileAsItWas) {
    { SqliteStore store(path_); }  // a profile of today, in the log journal
    // Gives the first step a row to change: it would make 2500 of this 25, so a step that was kept
    // would show in the bytes.
    RawExec(path_, "INSERT INTO prefs VALUES ('Currency', 'int', 25)");
    // Taken after the last write of the setup, so that any difference later comes from the failed
    // migration.
    const std::string before = TempDir::ReadBytes(path_);
    const std::vector<SqliteStore::Migration> steps = {
        {"money in cents", "UPDATE prefs SET value = value * 100 WHERE key = 'Currency'"},
        {"a broken step", "UPDATE no_such_table SET value = 0"},
    };
    {
        SqliteStore store(path_, steps);
        EXPECT_FALSE(store.IsPersistent());
        // rfind with position 0 matches only at the start, so this tests for a prefix.
        EXPECT_EQ(store.SavingProblem().rfind("Saving is off: ", 0), 0u);
        EXPECT_NE(store.SavingProblem().find("a broken step"), std::string::npos)
            << store.SavingProblem();
    }
    EXPECT_EQ(TempDir::ReadBytes(path_), before);
    EXPECT_EQ(UserVersion(path_), 1) << "the first step went back with the second";
    EXPECT_TRUE(NothingMovedAside(dir_));
}

TEST_F(SqliteStoreVersionTest, AProfileOfANewerGameIsRefusedAndLeftUntouched) {
    // A profile that a game with the cents step wrote, opened by one without it.
    { SqliteStore store(path_, kCents); }
    RawExec(path_, "INSERT INTO prefs VALUES ('Currency', 'int', 2500)");
    const std::string before = TempDir::ReadBytes(path_);
    {
        LogCapture log;
        SqliteStore store(path_);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("Currency")) << "its values may mean something else now";
        EXPECT_TRUE(log.ContainsSubstring("was written by a newer version of the game"));
        EXPECT_EQ(store.SavingProblem(),
                  "Saving is off: the profile is from a newer version of the game.");
        // The write goes to a store that is not persistent; the comparison of bytes below shows
        // that it does not reach the file.
        store.SetInt("Currency", 0);
    }
    EXPECT_EQ(TempDir::ReadBytes(path_), before);
    EXPECT_TRUE(NothingMovedAside(dir_));
    // Opened with the step list that wrote it, the profile gives its value back, so the refusal
    // cost the player nothing.
    SqliteStore store(path_, kCents);
    EXPECT_EQ(store.GetInt("Currency"), 2500);
}

}  // namespace
}  // namespace paddock
