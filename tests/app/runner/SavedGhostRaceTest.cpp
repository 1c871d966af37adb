// A time trial raced twice on the same profile file, the game quitting in between: the second
// run races the first one's best lap from the start, and the track's lap records hold every lap
// with the best time as their first.
#include <string>

#include "RunnerFixture.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "race/GhostRecording.h"
#include "race/LapRecords.h"

namespace paddock::test {
namespace {

using SavedGhost = Runner;

TEST_F(SavedGhost, TheBestLapIsRacedAfterARestartAndTheRecordsKeepItsTime) {
    const std::string race =
        "--scene speedway --race-type timetrial --laps 3 --autopilot --until-finish";
    RunResult first = Run(race);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(first.report["timeTrial"]["savedGhostRaced"], false) << "no ghost was saved yet";
    EXPECT_EQ(first.out.find("Saved ghost raced"), std::string::npos);

    RunResult second = Run(race);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    EXPECT_EQ(second.report["timeTrial"]["savedGhostRaced"], true) << second.out;
    EXPECT_NE(second.out.find("Saved ghost raced from the start"), std::string::npos);

    SqliteStore store((dir_ / "profile.db").string());
    PlayerPrefs::SetStore(&store);
    const std::vector<LapRecords::Record> records = LapRecords::Load("speedway");
    ASSERT_EQ(records.size(), 6u) << "three laps a run";
    const float best = PlayerPrefs::GetFloat(ProfileKeys::BestTimeFloat("speedway"));
    EXPECT_EQ(records.front().time, best);
    EXPECT_EQ(records.front().raceType, "TimeTrial");
    EXPECT_FALSE(records.front().car.empty());
    const auto ghost = GhostRecording::Load("speedway");
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->lapTime, best) << "the ghost kept is the best lap's";
    EXPECT_GT(ghost->samples.size(), 1000u);
    PlayerPrefs::SetStore(nullptr);
}

}  // namespace
}  // namespace paddock::test
