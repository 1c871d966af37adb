// A championship race run headless on a profile that already holds money and points: what it
// settles when it runs to its end, and what it leaves when it is killed at any moment.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "RaceKiller.h"

namespace paddock {
namespace {

class Settlement : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "paddock-settlement-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        options_.paddock = PADDOCK_EXE;
        options_.workDir = dir_;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string dir_;
    RaceKiller::Options options_;  // one lap of the first Grand Prix against two cars
};

TEST_F(Settlement, AHeadlessRaceAddsItsTotalToTheStoredMoneyAndAwardsThePoints) {
    RaceKiller killer(options_);
    const RaceKiller::Reference ref = killer.RunReference();
    ASSERT_TRUE(ref.ran) << ref.failure;
    const SettlementSnapshot start = RaceKiller::StartingProfile();
    ASSERT_NE(ref.totalAmount, 0);
    EXPECT_EQ(ref.end.currency, start.currency + ref.totalAmount)
        << "a race started without the menu adds to the money the profile holds";
    EXPECT_EQ(ref.reportedMoney, ref.end.currency);
    EXPECT_EQ(ref.end.played, 1);

    // The three racers scored the points of the first three places, once.
    int gained = 0;
    for (int n = 0; n < 18; ++n) {
        EXPECT_GE(ref.end.racerPoints[n], start.racerPoints[n]) << "racer " << n + 1;
        gained += ref.end.racerPoints[n] - start.racerPoints[n];
    }
    EXPECT_EQ(gained, 30 + 24 + 20);
    EXPECT_TRUE(ref.end.TeamsMatchDrivers()) << ref.end.Describe();
}

TEST_F(Settlement, AKilledRaceLeavesItsProfileBeforeAStepOrAfterIt) {
    options_.kills = 50;
    RaceKiller killer(options_);
    const RaceKiller::Reference ref = killer.RunReference();
    ASSERT_TRUE(ref.ran) << ref.failure;
    const RaceKiller::Tally t = killer.RunKills(ref);
    EXPECT_EQ(t.runs, 50);
    for (const std::string& f : t.faults) ADD_FAILURE() << f;
    // The kills after the logged finish land in the settlement, past its first step.
    EXPECT_GT(t.finished + t.awarded, 0);
    std::printf(
        "%d kills: %d before the race, %d after the finish, %d after the award, %d ran "
        "to the end\n",
        t.runs, t.before, t.finished, t.awarded, t.ranOut);
}

}  // namespace
}  // namespace paddock
