// Several drivers in one data folder: real profile files made, chosen, renamed and deleted.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Debug.h"
#include "platform/DriverProfiles.h"

namespace paddock {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using Names = std::vector<std::string>;

// Each test works in a temporary folder of its own. Printing is a global switch, so TearDown turns
// it on again for the tests that follow.
class DriverProfilesTest : public ::testing::Test {
  protected:
    void SetUp() override { Debug::SetPrintEnabled(false); }
    void TearDown() override { Debug::SetPrintEnabled(true); }
    // A driver who has raced: money in the file and a change still in the log.
    void Play(const std::string& name, int money) {
        SqliteStore store(drivers_.PathOf(name));
        ASSERT_TRUE(store.IsPersistent()) << store.SavingProblem();
        store.SetInt("Currency", money);
        store.Flush();
    }
    // Opens the file afresh, so the answer is what reached the disk. An absent "Currency" gives
    // -1, which tells a driver who never raced from one with no money left.
    int Money(const std::string& name) {
        SqliteStore store(drivers_.PathOf(name));
        return store.GetInt("Currency").value_or(-1);
    }

    TempDir dir_;
    // Built from dir_, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    DriverProfiles drivers_{dir_.path() / "paddock"};
};

TEST_F(DriverProfilesTest, CreatedDriversAreListedAndEachKeepsItsOwnProfile) {
    EXPECT_EQ(drivers_.List(), Names{});
    EXPECT_EQ(drivers_.MostRecent(), "profile") << "a fresh installation's name";
    std::string error;
    ASSERT_TRUE(drivers_.Create("Ann", error)) << error;
    ASSERT_TRUE(drivers_.Create("Bo Li-2_x", error)) << error;
    EXPECT_FALSE(drivers_.Create("Ann", error));
    EXPECT_EQ(error, "there is a driver named 'Ann' already");
    Play("Ann", 500);
    Play("Bo Li-2_x", 900);
    // Neither a damaged file moved aside nor the store's side files are drivers.
    TempDir::WriteBytes(drivers_.PathOf("Ann") + ".corrupt-20240101-000000", "x");
    TempDir::WriteBytes((drivers_.folder() / "notes.txt").string(), "x");
    EXPECT_EQ(drivers_.List(), (Names{"Ann", "Bo Li-2_x"}));
    EXPECT_EQ(Money("Ann"), 500);
    EXPECT_EQ(Money("Bo Li-2_x"), 900);

    // Each reason is only a fragment that the error must contain. The last name has 33 letters,
    // one more than the 32 allowed.
    const struct {
        std::string name;
        const char* reason;
    } bad[] = {{"", "needs a name"},         {"   ", "needs a name"},
               {"../up", "letters, digits"}, {"a/b", "letters, digits"},
               {"x.sqlite", "letters"},      {std::string(33, 'a'), "at most 32"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(drivers_.Create(b.name, error));
        EXPECT_NE(error.find(b.reason), std::string::npos) << error;
    }
    // Still the two drivers from above: a refused name leaves no profile behind.
    EXPECT_EQ(drivers_.List().size(), 2u);
}

TEST_F(DriverProfilesTest, TheDriverChosenLastIsTheOneTheGameStartsWith) {
    std::string error;
    for (const char* n : {"Ann", "Bo", "Cy"}) ASSERT_TRUE(drivers_.Create(n, error));
    // All three files get the same write time, an hour back, so the order in which they were made
    // cannot decide the answer; only Choose can.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* n : {"Ann", "Bo", "Cy"}) fs::last_write_time(drivers_.PathOf(n), past);
    ASSERT_TRUE(drivers_.Choose("Bo", error)) << error;
    EXPECT_EQ(drivers_.MostRecent(), "Bo");
    ASSERT_TRUE(drivers_.Choose("Ann", error));
    EXPECT_EQ(drivers_.MostRecent(), "Ann");
    EXPECT_FALSE(drivers_.Choose("Nobody", error));
    EXPECT_EQ(error, "there is no driver named 'Nobody'");
}

TEST_F(DriverProfilesTest, RenameMovesTheWholeProfileAndRefusesToOverwrite) {
    std::string error;
    // No Create is needed here: opening a store at the driver's path already makes the profile
    // file.
    Play("Ann", 500);
    Play("Bo", 900);
    EXPECT_FALSE(drivers_.Rename("Ann", "Bo", error));
    EXPECT_EQ(error, "there is a driver named 'Bo' already");
    EXPECT_FALSE(drivers_.Rename("Nobody", "Cy", error));
    EXPECT_FALSE(drivers_.Rename("Ann", "bad/name", error));
    EXPECT_EQ(Money("Ann"), 500) << "a refused rename moves nothing";
    EXPECT_EQ(Money("Bo"), 900);

    ASSERT_TRUE(drivers_.Rename("Ann", "Anna", error)) << error;
    EXPECT_EQ(drivers_.List(), (Names{"Anna", "Bo"}));
    // SQLite finds a write-ahead log by the database's file name, so a log left here would lie
    // beside the next profile called "Ann".
    EXPECT_FALSE(fs::exists(drivers_.PathOf("Ann") + "-wal"));
    EXPECT_EQ(Money("Anna"), 500) << "the career went with the name";
}

TEST_F(DriverProfilesTest, DeleteRemovesOnlyThatDriver) {
    std::string error;
    Play("Ann", 500);
    Play("Bo", 900);
    EXPECT_FALSE(drivers_.Delete("Nobody", error));
    ASSERT_TRUE(drivers_.Delete("Ann", error)) << error;
    EXPECT_EQ(drivers_.List(), Names{"Bo"});
    // The empty suffix checks the profile itself, the other two SQLite's write-ahead log and its
    // shared memory file.
    for (const char* side : {"", "-wal", "-shm"})
        EXPECT_FALSE(fs::exists(drivers_.PathOf("Ann") + side)) << side;
    EXPECT_EQ(Money("Bo"), 900);
    // A new driver of the old name starts from nothing.
    ASSERT_TRUE(drivers_.Create("Ann", error));
    // Money gives -1 for a missing key, so the 500 of the deleted driver did not come back.
    EXPECT_EQ(Money("Ann"), -1);
}

}  // namespace
}  // namespace paddock
