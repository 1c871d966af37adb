// The portable profile through the executable: a career profile after a race, exported and
// imported into a fresh profile, holds every key the same; an import over a profile that holds
// keys is refused without --force; a damaged export changes nothing.
#include "ReplayFixture.h"
#include "engine/sqlite/SqliteStore.h"

namespace paddock::test {
namespace {

class ProfileCopy : public PaddockRun {
  protected:
    std::vector<PreferenceEntry> Keys(const std::string& profile) const {
        SqliteStore s(File(profile));
        return s.Entries();
    }
};

TEST_F(ProfileCopy, ACareerAfterARaceComesBackWhole) {
    Ran r = Run("--headless --profile " + File("home.sqlite") +
                " --scene speedway --race-type circuit --laps 1 --opponents 3 --autopilot "
                "--until-finish");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    r = Run("--headless --profile " + File("home.sqlite") + " --export-profile " + File("me.pp"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    r = Run("--headless --profile " + File("fresh.sqlite") + " --import-profile " + File("me.pp"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto home = Keys("home.sqlite");
    EXPECT_GT(home.size(), 10u) << "a raced career holds money, points, the played track";
    EXPECT_TRUE(home == Keys("fresh.sqlite"));

    // Again over the imported profile, now not empty: refused unless forced.
    r = Run("--headless --profile " + File("fresh.sqlite") + " --import-profile " + File("me.pp"));
    EXPECT_EQ(r.exitCode, 8) << r.out;
    EXPECT_NE(r.out.find("give --force"), std::string::npos) << r.out;
    EXPECT_TRUE(home == Keys("fresh.sqlite"));

    std::string bad = Read(File("me.pp"));
    bad[bad.size() / 2] ^= 0x04;
    Write(File("bad.pp"), bad);
    r = Run("--headless --profile " + File("fresh.sqlite") + " --import-profile " + File("bad.pp") +
            " --force");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("damaged"), std::string::npos) << r.out;
    EXPECT_TRUE(home == Keys("fresh.sqlite"));

    r = Run("--headless --profile " + File("fresh.sqlite") + " --import-profile " + File("me.pp") +
            " --force");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(home == Keys("fresh.sqlite"));
}

}  // namespace
}  // namespace paddock::test
