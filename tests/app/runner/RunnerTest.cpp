// The headless runner's options and short runs: refused options, a track that does not exist,
// a field larger than the track can race, and a run cut after a number of frames, whose table
// shows the cars still running.
#include <set>

#include "RunnerFixture.h"

namespace paddock::test {
namespace {

TEST_F(Runner, AnUnknownRaceTypeIsRefusedWithTheChoices) {
    RunResult r = Run("--scene speedway --race-type drag --until-finish");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("circuit, lapknockout, timetrial, speedtrap or checkpoints"),
              std::string::npos)
        << r.out;
}

TEST_F(Runner, AMissingTrackIsAClearFailure) {
    RunResult r = Run("--scene nowhere --race-type circuit --until-finish");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("nowhere"), std::string::npos) << r.out;
    EXPECT_TRUE(r.report.is_null()) << "no report for a race that never ran";
}

TEST_F(Runner, ARunCutShortReportsTheCarsStillRunning) {
    RunResult r =
        Run("--scene speedway --race-type circuit --laps 3 --opponents 2 --autopilot --frames 120");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_TRUE(r.report.is_object()) << r.out;
    EXPECT_EQ(r.report["raceType"], "Circuit");
    EXPECT_EQ(r.report["laps"], 3);
    EXPECT_EQ(r.report["racers"], 3);
    EXPECT_EQ(r.report["outcome"], "frames");
    EXPECT_EQ(r.report["completed"], false);
    ASSERT_EQ(r.report["results"].size(), 3u);
    for (const auto& row : r.report["results"]) EXPECT_EQ(row["time"], "Running...");
    EXPECT_FALSE(r.report.contains("finance"));
    EXPECT_NE(r.out.find("Running..."), std::string::npos);
}

TEST_F(Runner, MoreOpponentsThanTheTrackHasCarsForAreCutWithAMessageAndOnlyThoseStored) {
    RunResult r = Run("--scene speedway --race-type circuit --laps 1 --opponents 20 --frames 5");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("--opponents 20 is more than this track can race (17 opponent cars, 20 "
                         "grid slots): racing with 17"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.report["racers"], 18);
    ASSERT_EQ(r.report["results"].size(), 18u);
    std::set<std::string> names;
    for (const auto& row : r.report["results"]) names.insert(row["name"].get<std::string>());
    EXPECT_EQ(names.size(), 18u) << "no car and no name twice";
    // The next race on this profile without the option races what was stored.
    RunResult again = Run("--scene speedway --race-type circuit --laps 1 --frames 5");
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(again.report["racers"], 18);
}

}  // namespace
}  // namespace paddock::test
