// Whole headless races on the built speedway through the runner, one for every race type, with
// the post-race flow walked through its buttons; the run that cannot end; determinism.
#include <numeric>
#include <vector>

#include "RunnerFixture.h"

namespace paddock::test {
namespace {

// The authored points for positions 1 to 4 (the race screen's championship table).
int PointsForTop(int racers) {
    static const int reward[] = {30, 24, 20, 17, 15, 13, 11, 9, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
    return std::accumulate(reward, reward + racers, 0);
}

struct RaceCase {
    const char* type;
    const char* name;  // as the race manager spells it
    int laps;          // as raced: knockouts race one lap per opponent, checkpoints one
};

class RunnerRace : public Runner, public ::testing::WithParamInterface<RaceCase> {};

// The full grid of a Grand Prix: the player and seventeen computer drivers, three laps.
constexpr int kRacers = 18;

TEST_P(RunnerRace, RunsToTheEndAndWalksThePostRacePanels) {
    const RaceCase& c = GetParam();
    // The autopilot drives at the computer drivers' own pace from the back of the grid, so on
    // some seeds it is knocked out or misses a checkpoint's clock; this seed sees it through
    // every race type to the panels this test walks.
    RunResult r = Run(std::string("--scene speedway --race-type ") + c.type +
                      " --laps 3 --opponents 17 --autopilot --seed 2 --until-finish");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_TRUE(r.report.is_object()) << r.out;
    const nlohmann::json& rep = r.report;
    EXPECT_EQ(rep["raceType"], c.name);
    EXPECT_EQ(rep["laps"], c.laps);
    EXPECT_EQ(rep["outcome"], "ended");
    EXPECT_NE(r.out.find(std::string(c.name) + " race on speedway"), std::string::npos) << r.out;

    if (std::string(c.type) == "timetrial") {
        EXPECT_EQ(rep["racers"], 1);
        ASSERT_EQ(rep["timeTrial"]["lapTimes"].size(), 3u);
        for (const auto& t : rep["timeTrial"]["lapTimes"])
            EXPECT_EQ(t.get<std::string>().size(), 8u) << t;
        EXPECT_EQ(rep["timeTrial"]["ghostReplayed"], true);
        EXPECT_NE(r.out.find("Ghost replayed: yes"), std::string::npos);
        EXPECT_FALSE(rep.contains("finance"))
            << "a time trial never finishes, so it settles nothing";
        return;
    }

    ASSERT_EQ(rep["racers"], kRacers);
    EXPECT_EQ(rep["completed"], true);
    ASSERT_EQ(rep["results"].size(), static_cast<size_t>(kRacers));
    int finished = 0, out = 0;
    for (size_t i = 0; i < static_cast<size_t>(kRacers); ++i) {
        const auto& row = rep["results"][i];
        EXPECT_EQ(row["pos"], std::to_string(i + 1)) << "the table lists the racers in order";
        const std::string time = row["time"];
        EXPECT_NE(time, "Running...") << "--until-finish waits for every racer";
        (time == "Knocked Out" ? out : finished) += 1;
        const std::string name = row["name"];
        if (time == "Knocked Out") {
            EXPECT_NE(name.find("(K.O)"), std::string::npos) << name;
        }
        if (std::string(c.type) == "speedtrap") {
            EXPECT_NE(name.find(" mph]"), std::string::npos) << name;
        }
    }
    if (std::string(c.type) == "lapknockout") {
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(out, kRacers - 1);
    }

    EXPECT_EQ(rep["postRace"],
              nlohmann::json({"Results", "Finance", "PlayerStands", "TeamStands"}));
    const auto& f = rep["finance"];
    EXPECT_EQ(f["money"], f["totalAmount"]) << "a fresh profile starts with no money";
    EXPECT_EQ(f["Total"], std::to_string(f["totalAmount"].get<int>()) + "$");
    EXPECT_EQ(f["RaceRevenue"].get<std::string>().front(), '+');
    EXPECT_EQ(f["Repair"].get<std::string>().front(), '-');
    EXPECT_NE(r.out.find("Prize money"), std::string::npos);

    // Every racer of the race scored its position's points, once.
    int points = 0;
    for (const auto& d : rep["driverStandings"])
        points += std::stoi(d["points"].get<std::string>());
    EXPECT_EQ(points, PointsForTop(kRacers));
    int teams = 0;
    for (const auto& t : rep["teamStandings"]) teams += std::stoi(t["points"].get<std::string>());
    EXPECT_EQ(teams, PointsForTop(kRacers)) << "team totals are the sums of their drivers";
    EXPECT_EQ(rep["driverStandings"].size(), 18u);
    EXPECT_EQ(rep["teamStandings"].size(), 9u);
}

void PrintTo(const RaceCase& c, std::ostream* os) {
    *os << c.type;
}

INSTANTIATE_TEST_SUITE_P(RaceTypes, RunnerRace,
                         ::testing::Values(RaceCase{"circuit", "Circuit", 3},
                                           RaceCase{"lapknockout", "LapKnockout", 17},
                                           RaceCase{"timetrial", "TimeTrial", 3},
                                           RaceCase{"speedtrap", "SpeedTrap", 3},
                                           RaceCase{"checkpoints", "Checkpoints", 1}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(Runner, APlayerKnockedOutByTheClockGetsATableButNoMoneyOrPoints) {
    // Nobody drives the player's car once the run-up hands it over, so its clock runs out.
    RunResult r =
        Run("--scene speedway --race-type checkpoints --opponents 3 --seed 4 --until-finish");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const nlohmann::json& rep = r.report;
    ASSERT_EQ(rep["completed"], false) << r.out;
    bool playerOut = false;
    for (const auto& row : rep["results"]) {
        EXPECT_NE(row["time"], "Running...");
        playerOut = playerOut || (row["time"] == "Knocked Out" && row["name"] == "You(K.O)");
    }
    EXPECT_TRUE(playerOut) << r.out;
    EXPECT_FALSE(rep.contains("finance"));
    EXPECT_NE(r.out.find("The player did not finish"), std::string::npos);
}

TEST_F(Runner, TheSameSeedGivesTheSameRace) {
    const std::string args =
        "--scene speedway --race-type circuit --laps 1 --opponents 3 --autopilot --seed 9 "
        "--until-finish";
    RunResult a = Run(args, "a.db");
    RunResult b = Run(args, "b.db");
    ASSERT_EQ(a.exitCode, 0) << a.out;
    EXPECT_EQ(a.report["results"], b.report["results"]);
    EXPECT_EQ(a.report["finance"], b.report["finance"]);
}

TEST_F(Runner, ARaceThatCannotEndStopsAtItsTimeBoundWithAClearMessage) {
    // Nobody drives the player's car without --autopilot, so the player never finishes.
    RunResult r = Run("--scene speedway --race-type circuit --laps 1 --opponents 0 --until-finish");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("did not end within"), std::string::npos) << r.out;
    ASSERT_TRUE(r.report.is_object());
    EXPECT_EQ(r.report["outcome"], "timed out");
    EXPECT_GT(r.report["raceSeconds"].get<double>(), 400.0);
}

}  // namespace
}  // namespace paddock::test
