/*
 * Pins down how CommandLine::Parse reads a list of arguments: the fields it fills in, the
 * combinations it refuses and the reason it leaves in err. Accepted lines are checked with ASSERT
 * before the result is used, because a refused line yields nothing to read from. Refused lines sit
 * in tables of arguments and a piece of the expected message, so most wording around that piece
 * can change freely. Some checks also hold the usage text to the options and race types that Parse
 * accepts.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "race/RaceTypeTable.h"

namespace paddock {
namespace {

TEST(CommandLine, ParsesTheRaceRunnerOptions) {
    std::string err;
    // Switches without a value stand between options that take one, so a switch that swallowed its
    // neighbour would show up in the fields below.
    auto c = CommandLine::Parse(
        {"--headless", "--scene", "speedway", "--race-type", "timetrial", "--laps", "3",
         "--opponents", "0", "--seed", "7", "--autopilot", "--until-finish", "--report", "r.json"},
        err);
    ASSERT_TRUE(c) << err;
    EXPECT_TRUE(c->headless && c->autopilot && c->untilFinish);
    EXPECT_EQ(c->scene, "speedway");
    EXPECT_EQ(c->raceType, "timetrial");
    EXPECT_EQ(c->laps, 3);
    // Zero opponents is a real choice and must be accepted, unlike zero laps.
    EXPECT_EQ(c->opponents, 0);
    EXPECT_EQ(c->seed, 7u);
    EXPECT_EQ(c->report, "r.json");
}

TEST(CommandLine, TakesEveryRaceTypeByItsCliNameAndListsThemAll) {
    // The names come from the table itself, so a race type added there is tried here, and looked
    // for in the usage text, without a change to this loop.
    for (const RaceTypeTable::Entry& e : RaceTypeTable::All()) {
        std::string err;
        auto c = CommandLine::Parse({"--race-type", e.cliName}, err);
        ASSERT_TRUE(c) << e.cliName << ": " << err;
        EXPECT_EQ(c->raceType, e.cliName);
        EXPECT_NE(CommandLine::Usage().find(e.cliName), std::string::npos) << e.cliName;
    }
    std::string err;
    EXPECT_FALSE(CommandLine::Parse({"--race-type", "Circuit"}, err)) << "names are lower case";
    // The whole message is compared, so a change to the names or to their order has to be made
    // here too.
    EXPECT_EQ(err, "--race-type must be circuit, lapknockout, timetrial, speedtrap or checkpoints");
}

TEST(CommandLine, RejectsOddValuesWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // The rows cover both ends of a bad number: 0 laps is below the lowest count of 1, -1
    // opponents is below 0, and 3x shows that digits followed by anything else are refused rather
    // than read as 3.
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
        // The reason only has to occur somewhere in the message; npos would mean it does not.
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

TEST(CommandLine, WindowSizeAndFullscreenForOneRun) {
    struct Good {
        std::vector<std::string> args;
        int width, height;
        bool fullscreen;
    };
    // Without --window both sizes stay 0, which tells "not given" from any real size, since the
    // smallest accepted is 320x200. Headless runs may set a size, here along with a screenshot,
    // but may not ask for fullscreen, as the second table shows.
    for (const Good& c :
         {Good{{}, 0, 0, false}, Good{{"--window", "1024x768"}, 1024, 768, false},
          Good{{"--window", "2560x1080", "--fullscreen"}, 2560, 1080, true},
          Good{{"--fullscreen"}, 0, 0, true}, Good{{"--window", "320x200"}, 320, 200, false},
          Good{{"--headless", "--window", "800x600", "--screenshot", "a.png"}, 800, 600, false}}) {
        std::string err;
        auto cl = CommandLine::Parse(c.args, err);
        ASSERT_TRUE(cl) << err;
        EXPECT_EQ(cl->windowWidth, c.width);
        EXPECT_EQ(cl->windowHeight, c.height);
        EXPECT_EQ(cl->fullscreen, c.fullscreen);
    }
    // The first two rows below add the example size and the rejected value to this text, which
    // pins down the end of the message once; the others check the shared part only.
    const std::string sizeReason = "--window needs a size WIDTHxHEIGHT from 320x200 to 16384x16384";
    struct Bad {
        std::vector<std::string> args;
        std::string reason;
    };
    // The limits are tested one step outside: 319 is just under the least width and 16385 just
    // over the greatest. A capital X, a trailing space and a sign are refused as well, and
    // 99999999999 is more than a 32-bit integer holds.
    for (const Bad& c :
         {Bad{{"--window", "0x0"}, sizeReason + ", such as 1280x720, not '0x0'"},
          Bad{{"--window", "abc"}, sizeReason + ", such as 1280x720, not 'abc'"},
          Bad{{"--window", "1280"}, sizeReason}, Bad{{"--window", "1280x"}, sizeReason},
          Bad{{"--window", "x720"}, sizeReason}, Bad{{"--window", "1280X720"}, sizeReason},
          Bad{{"--window", "1280x720 "}, sizeReason}, Bad{{"--window", "-1280x720"}, sizeReason},
          Bad{{"--window", "319x200"}, sizeReason}, Bad{{"--window", "16385x720"}, sizeReason},
          Bad{{"--window", "99999999999x720"}, sizeReason},
          Bad{{"--window"}, "--window needs a value"},
          Bad{{"--window", ""}, "--window needs a value, not an empty one"},
          Bad{{"--fullscreen", "--headless"},
              "--fullscreen needs a window on screen; it cannot go with --headless"}}) {
        // Most rows start with the same option, so the trace shows the value when there is one and
        // the option itself otherwise.
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
        std::string err;
        EXPECT_FALSE(CommandLine::Parse(c.args, err));
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
    EXPECT_NE(CommandLine::Usage().find("--window WxH"), std::string::npos);
    EXPECT_NE(CommandLine::Usage().find("--fullscreen"), std::string::npos);
}

TEST(CommandLine, ReplayAndProfileCopyOptionsGoOnlyWhereTheyMeanSomething) {
    std::string err;
    auto c = CommandLine::Parse(
        {"--replay", "r.pdkreplay", "--replay-speed", "0.25", "--report", "r.json"}, err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->replay, "r.pdkreplay");
    // 0.25 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(c->replaySpeed, 0.25);
    // --force is accepted here because there is an import for it to act on; alone it is refused in
    // the table below.
    c = CommandLine::Parse({"--import-profile", "me.pp", "--force"}, err);
    ASSERT_TRUE(c) << err;
    EXPECT_TRUE(c->force);

    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Three kinds of refusal are mixed here: options that contradict each other, options that lack
    // the one they depend on (--ghost-out without --replay, --ghost-lap without --ghost-replay),
    // and values out of range. --ghost-lap 0 comes with its --ghost-replay so that the number, not
    // the missing partner, is what gets refused.
    for (const Case& c : {
             // A replay brings its own race.
             Case{{"--replay", "r", "--seed", "2"}, "cannot go with --seed"},
             Case{{"--replay", "r", "--autopilot"}, "cannot go with --autopilot"},
             Case{{"--replay", "r", "--record-replay", "s"}, "cannot go with --record-replay"},
             Case{{"--record-replay", "s", "--scene", "speedway"}, "records a race"},
             Case{{"--ghost-replay", "r", "--replay", "s"}, "cannot go with --replay"},
             Case{{"--ghost-replay", "r", "--record-replay", "s"}, "cannot go with --replay"},
             Case{{"--ghost-out", "g"}, "give --replay FILE too"},
             Case{{"--ghost-lap", "2"}, "--ghost-lap goes with --ghost-replay"},
             Case{{"--ghost-replay", "r", "--ghost-lap", "0"}, "--ghost-lap needs a whole number"},
             Case{{"--ghost-replay", "r", "--drivers"}, "goes alone"},
             Case{{"--replay-speed", "100"}, "--replay-speed needs a number from 0.0625 to 64"},
             Case{{"--replay-speed", "fast"}, "--replay-speed needs a number"},
             Case{{"--export-profile", "a", "--import-profile", "b"}, "cannot go together"},
             Case{{"--import-profile", "a", "--until-finish"}, "only copies the profile"},
             Case{{"--force"}, "--force goes only with --import-profile"},
         }) {
        EXPECT_FALSE(CommandLine::Parse(c.args, err)) << c.reason;
        // err is shared by the rows, so each refusal has to write its own reason; text left from
        // the row before would be compared instead.
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

// "--opt=value" is the same as "--opt value", for every option that takes a value.
TEST(CommandLine, TakesAValueAfterAnEqualsSignAsWell) {
    std::string err;
    // --report=a=b.json splits into --report and a=b.json, so a value may hold equals signs of its
    // own.
    auto c = CommandLine::Parse({"--scene=speedway", "--laps=3", "--report=a=b.json", "--headless",
                                 "--log-level=debug", "--window=800x600", "--replay-speed=2"},
                                err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->scene, "speedway");
    EXPECT_EQ(c->laps, 3);
    EXPECT_EQ(c->report, "a=b.json") << "only the first '=' splits";
    EXPECT_EQ(c->logLevel, "debug");
    EXPECT_EQ(c->windowWidth, 800);
    EXPECT_EQ(c->replaySpeed, 2);
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // The joined form must fail for the same reasons as the spaced one: nothing after the sign
    // counts as an empty value. It adds one refusal of its own, a value given to a plain switch.
    // An unknown option is reported by its name alone, without the part after the sign.
    for (const Case& b : {Case{{"--laps=x"}, "--laps needs a whole number from 1 to 1000, not 'x'"},
                          Case{{"--profile="}, "--profile needs a value, not an empty one"},
                          Case{{"--headless=yes"}, "--headless takes no value"},
                          Case{{"--force=yes"}, "--force takes no value"},
                          Case{{"--replay-speed=fast"}, "--replay-speed needs a number"},
                          Case{{"--fly=high"}, "unknown option '--fly'"},
                          Case{{"--log-level=loud"},
                               "--log-level must be error, warning, info or debug, not 'loud'"},
                          Case{{"--log-level"}, "--log-level needs a value"}}) {
        SCOPED_TRACE(b.args[0]);
        EXPECT_FALSE(CommandLine::Parse(b.args, err));
        EXPECT_NE(err.find(b.reason), std::string::npos) << err;
    }
}

TEST(CommandLine, VersionAndLogLevels) {
    std::string err;
    auto c = CommandLine::Parse({"--version"}, err);
    ASSERT_TRUE(c) << err;
    EXPECT_TRUE(c->version);
    // An empty level means none was asked for, which keeps it apart from the four names.
    EXPECT_TRUE(c->logLevel.empty());
    // The first pair spells out its type and the other rows take theirs from it. Each name goes
    // through both LevelFromName and Parse, so the two have to agree on the names.
    for (auto [name, level] : {std::pair{"error", LogLevel::Error},
                               {"warning", LogLevel::Warning},
                               {"info", LogLevel::Info},
                               {"debug", LogLevel::Debug}}) {
        EXPECT_EQ(CommandLine::LevelFromName(name), level) << name;
        ASSERT_TRUE(CommandLine::Parse({"--log-level", name}, err)) << err;
    }
    // Level names are matched by case: info is known, Info is not.
    EXPECT_FALSE(CommandLine::LevelFromName("Info"));
    EXPECT_NE(CommandLine::Usage().find("--log-level LEVEL"), std::string::npos);
    EXPECT_NE(CommandLine::Usage().find("--version"), std::string::npos);
}

}  // namespace
}  // namespace paddock

namespace paddock {
namespace {

// The suite is named CommandLineTest here, so a test filter of CommandLine.* does not pick this
// test up.
TEST(CommandLineTest, DriverCommandsTakeTheirNamesAndGoAlone) {
    std::string err;
    // --rename-driver takes two values, the old name and then the new one; with only one it is
    // refused below as lacking a value.
    auto c = CommandLine::Parse({"--rename-driver", "Ann", "Anna"}, err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->renameFrom, "Ann");
    EXPECT_EQ(c->renameTo, "Anna");
    EXPECT_TRUE(c->DriverCommand());
    // Deleting a driver is another command that accepts --force, and the name may follow an equals
    // sign.
    c = CommandLine::Parse({"--delete-driver=Ann", "--force"}, err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->deleteDriver, "Ann");
    EXPECT_TRUE(c->force);
    c = CommandLine::Parse({"--driver", "Bo", "--headless", "--frames", "3"}, err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->driver, "Bo");
    // --driver only names the driver for a run and goes with other run options, so it does not
    // count as a driver command.
    EXPECT_FALSE(c->DriverCommand());

    // A driver command is refused next to a second one as well as next to a race option. --driver
    // is refused together with --profile.
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--rename-driver", "Ann"}, "--rename-driver needs a value"},
        {{"--driver", "Bo", "--profile", "p.sqlite"}, "--driver and --profile cannot go together"},
        {{"--drivers", "--new-driver", "X"}, "goes alone"},
        {{"--new-driver", "X", "--scene", "speedway"}, "goes alone"},
        {{"--drivers=yes"}, "--drivers takes no value"},
    };
    for (const auto& [args, message] : refused) {
        SCOPED_TRACE(args.front());
        EXPECT_FALSE(CommandLine::Parse(args, err));
        EXPECT_NE(err.find(message), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace paddock
