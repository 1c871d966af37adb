#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "race/RaceTypeTable.h"

namespace paddock {
namespace {

TEST(CommandLine, ParsesTheRaceRunnerOptions) {
    std::string err;
    auto c = CommandLine::Parse(
        {"--headless", "--scene", "speedway", "--race-type", "timetrial", "--laps", "3",
         "--opponents", "0", "--seed", "7", "--autopilot", "--until-finish", "--report", "r.json"},
        err);
    ASSERT_TRUE(c) << err;
    EXPECT_TRUE(c->headless && c->autopilot && c->untilFinish);
    EXPECT_EQ(c->scene, "speedway");
    EXPECT_EQ(c->raceType, "timetrial");
    EXPECT_EQ(c->laps, 3);
    EXPECT_EQ(c->opponents, 0);
    EXPECT_EQ(c->seed, 7u);
    EXPECT_EQ(c->report, "r.json");
}

TEST(CommandLine, TakesEveryRaceTypeByItsCliNameAndListsThemAll) {
    for (const RaceTypeTable::Entry& e : RaceTypeTable::All()) {
        std::string err;
        auto c = CommandLine::Parse({"--race-type", e.cliName}, err);
        ASSERT_TRUE(c) << e.cliName << ": " << err;
        EXPECT_EQ(c->raceType, e.cliName);
        EXPECT_NE(CommandLine::Usage().find(e.cliName), std::string::npos) << e.cliName;
    }
    std::string err;
    EXPECT_FALSE(CommandLine::Parse({"--race-type", "Circuit"}, err)) << "names are lower case";
    EXPECT_EQ(err, "--race-type must be circuit, lapknockout, timetrial, speedtrap or checkpoints");
}

TEST(CommandLine, RejectsOddValuesWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    for (const Case& c : {Case{{"--laps", "0"}, "--laps needs a whole number from 1"},
                          Case{{"--laps", "3x"}, "--laps needs a whole number"},
                          Case{{"--opponents", "-1"}, "--opponents needs a whole number from 0"},
                          Case{{"--race-type", "drag"}, "--race-type must be"},
                          Case{{"--scene"}, "--scene needs a value"},
                          // An empty value would quietly mean the default.
                          Case{{"--profile", ""}, "--profile needs a value, not an empty one"},
                          Case{{"--content", ""}, "--content needs a value, not an empty one"},
                          Case{{"--scene", ""}, "--scene needs a value, not an empty one"},
                          Case{{"--report", ""}, "--report needs a value, not an empty one"},
                          Case{{"--fly"}, "unknown option '--fly'"}}) {
        std::string err;
        EXPECT_FALSE(CommandLine::Parse(c.args, err));
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace paddock
