/*
 * Turns the argument list into a CommandLine in two stages. The loop in Parse reads one option at
 * a time, takes its value from the next argument or from the text after '=', and checks that value
 * on its own. Once the arguments are read, a chain of checks refuses options that contradict each
 * other, so what is refused there does not depend on their order. The first failure sets the error
 * text and returns nothing, so a caller never gets a half-filled result.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "platform/Debug.h"
#include "platform/render/DisplaySettings.h"
#include "race/RaceTypeTable.h"

namespace paddock {

namespace {
// The whole text must be the number: '12' passes, while '12x', ' 12', '+12' and an empty text
// fail, as does a number too large for long long.
bool ToInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// The match is exact, case included. Parse calls this only to check a name; the result keeps the
// text, not the level.
std::optional<LogLevel> CommandLine::LevelFromName(const std::string& name) {
    for (LogLevel l : {LogLevel::Error, LogLevel::Warning, LogLevel::Info, LogLevel::Debug}) {
        if (name == Debug::LevelName(l)) return l;
    }
    return std::nullopt;
}

// The race types come from the same table that Parse checks --race-type against, so the two agree.
// The other options are written out by hand and must be kept in step with the chain in Parse.
std::string CommandLine::Usage() {
    return "usage: paddock [options]\n"
           "  --scene NAME        scene to open (default: the first of the build list)\n"
           "  --headless          no window; fixed frame time of 1/60 s\n"
           "  --frames N          run N frames, then stop\n"
           "  --dump              print the scene's objects and fields (after the frames)\n"
           "  --profile PATH      profile store file (default: the user's data directory)\n"
           "  --content DIR       content folder (default: $PADDOCK_CONTENT, else the game's own)\n"
           "  --seed N            random seed (default 1; in the window each race from the\n"
           "                      menu draws its own unless --seed is given)\n"
           "  --autopilot         the computer drives the player's car\n"
           "  --race-type TYPE    " +
           RaceTypeTable::CliChoices() +
           "\n"
           "  --laps N            laps of the race\n"
           "  --opponents N       computer opponents\n"
           "  --until-finish      run until every racer has finished or is out\n"
           "  --report FILE       write the results as JSON\n"
           "  --telemetry FILE    write the player's telemetry chart as PNG (default: the\n"
           "                      report's name + .telemetry.png)\n"
           "  --input FILE        scripted input\n"
           "  --screenshot FILE   write a PNG after the frames\n"
           "  --fps               show the frame rate\n"
           "  --window WxH        window size for this run, e.g. 1280x720 (not stored)\n"
           "  --fullscreen        fullscreen for this run (not stored)\n"
           "  --record-replay FILE  save the race as a replay\n"
           "  --replay FILE       play a replay back (headless: as fast as it runs)\n"
           "  --replay-speed X    the window's replay speed at the start, 0.0625 to 64\n"
           "  --ghost-replay FILE  a time trial on the replay's track against one of its laps\n"
           "  --ghost-lap N       the replay's lap raced as the ghost (default: its best)\n"
           "  --ghost-out FILE    with --replay: write the poses of --ghost-lap as a ghost file\n"
           "  --export-profile FILE  write the whole profile to one file, then stop\n"
           "  --import-profile FILE  replace the profile by an exported one, then stop\n"
           "  --force             let --import-profile replace a profile that is not empty,\n"
           "                      or --delete-driver delete\n"
           "  --driver NAME       play as this driver (default: the driver who played last)\n"
           "  --drivers           list the drivers, then stop\n"
           "  --new-driver NAME   make a new driver, then stop\n"
           "  --rename-driver OLD NEW  rename a driver, then stop\n"
           "  --delete-driver NAME     delete a driver for good (with --force), then stop\n"
           "  --log-level LEVEL   the log file's level: error, warning, info (default), debug\n"
           "  --version           the game's version\n"
           "  --help              this text\n"
           "An option's value may also follow it after '=', as in --laps=3.\n";
}

// An option may be repeated, and the later value replaces the earlier: '--laps 3 --laps 5' gives
// 5. --help and --version only set a flag here, so a bad option elsewhere on the line still makes
// the parse fail.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine c;
    // The option being read, and its value when it came as "--opt=value".
    std::string a;
    std::optional<std::string> attached;
    // Takes the next value of the current option, moving i past an argument it uses. An attached
    // value is cleared once taken, which is how the end of the loop knows it was used. With two
    // values, '--rename-driver=Old New' gets Old from the attached text and New from the next
    // argument.
    auto value = [&](size_t& i, std::string& out) {
        if (attached) {
            out = *attached;
            attached.reset();
        } else if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        } else {
            out = args[++i];
        }
        // An empty name would quietly stand for the default (the user's own profile, the
        // built-in content, the first scene).
        if (out.empty()) {
            error = a + " needs a value, not an empty one";
            return false;
        }
        return true;
    };
    // Both limits are included. The callers that narrow the result to int rely on hi fitting in an
    // int; only --seed, which keeps 64 bits, passes a larger one.
    auto number = [&](size_t& i, long long lo, long long hi, long long& out) {
        std::string v;
        if (!value(i, v)) return false;
        if (!ToInt(v, out) || out < lo || out > hi) {
            error = a + " needs a whole number from " + std::to_string(lo) + " to " +
                    std::to_string(hi) + ", not '" + v + "'";
            return false;
        }
        return true;
    };
    // The options that set up a race, which a replay brings along.
    std::string raceOption;
    for (size_t i = 0; i < args.size(); ++i) {
        a = args[i];
        attached.reset();
        // Only the first '=' splits, so '--input=a=b' gives --input the value 'a=b'. After the
        // resize, a holds the bare name, which the comparisons below and the error texts use. An
        // argument that does not begin with '--' is left whole.
        if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a.resize(eq);
        }
        long long n = 0;
        static const char* kRaceOptions[] = {"--scene",        "--race-type", "--laps",
                                             "--opponents",    "--seed",      "--autopilot",
                                             "--until-finish", "--input",     "--frames"};
        // Keeps the first race option seen, for the checks after the loop to test and name. A new
        // option that shapes a race belongs in this list, or it would be accepted beside --replay,
        // a profile copy or a driver command.
        for (const char* o : kRaceOptions) {
            if (a == o && raceOption.empty()) raceOption = a;
        }
        if (a == "--record-replay") {
            if (!value(i, c.recordReplay)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(i, c.replay)) return std::nullopt;
        } else if (a == "--replay-speed") {
            std::string v;
            if (!value(i, v)) return std::nullopt;
            double x = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
            // The range test is negated rather than turned round: from_chars can read 'nan', for
            // which both comparisons are false, so this form refuses it. The pointer check refuses
            // trailing text such as '2x'.
            if (ec != std::errc() || p != v.data() + v.size() || !(x >= 0.0625 && x <= 64)) {
                error = "--replay-speed needs a number from 0.0625 to 64, not '" + v + "'";
                return std::nullopt;
            }
            c.replaySpeed = x;
        } else if (a == "--ghost-replay") {
            if (!value(i, c.ghostReplay)) return std::nullopt;
        } else if (a == "--ghost-lap") {
            if (!number(i, 1, 1000, n)) return std::nullopt;
            c.ghostLap = static_cast<int>(n);
        } else if (a == "--ghost-out") {
            if (!value(i, c.ghostOut)) return std::nullopt;
        } else if (a == "--export-profile") {
            if (!value(i, c.exportProfile)) return std::nullopt;
        } else if (a == "--import-profile") {
            if (!value(i, c.importProfile)) return std::nullopt;
        } else if (a == "--force") {
            c.force = true;
        } else if (a == "--driver") {
            if (!value(i, c.driver)) return std::nullopt;
        } else if (a == "--drivers") {
            c.listDrivers = true;
        } else if (a == "--new-driver") {
            if (!value(i, c.newDriver)) return std::nullopt;
        } else if (a == "--rename-driver") {
            // The second call runs only when the first succeeded. With one name missing the parse
            // fails, so renameFrom and renameTo are set together.
            if (!value(i, c.renameFrom) || !value(i, c.renameTo)) return std::nullopt;
        } else if (a == "--delete-driver") {
            if (!value(i, c.deleteDriver)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(i, c.scene)) return std::nullopt;
        } else if (a == "--profile") {
            if (!value(i, c.profile)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(i, c.content)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(i, c.screenshot)) return std::nullopt;
        } else if (a == "--report") {
            if (!value(i, c.report)) return std::nullopt;
        } else if (a == "--telemetry") {
            if (!value(i, c.telemetry)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(i, c.input)) return std::nullopt;
        } else if (a == "--race-type") {
            if (!value(i, c.raceType)) return std::nullopt;
            if (!RaceTypeTable::FromCliName(c.raceType)) {
                error = "--race-type must be " + RaceTypeTable::CliChoices();
                return std::nullopt;
            }
        } else if (a == "--laps") {
            if (!number(i, 1, 1000, n)) return std::nullopt;
            c.laps = static_cast<int>(n);
        } else if (a == "--opponents") {
            // Zero is a real choice: it sets the optional to 0, while leaving the option out keeps
            // it empty.
            if (!number(i, 0, 100, n)) return std::nullopt;
            c.opponents = static_cast<int>(n);
        } else if (a == "--seed") {
            // The top is INT64_MAX because the number is read as a signed long long, so the cast
            // to uint64_t keeps its value. seedGiven tells an explicit '--seed 1' from the
            // default, which is also 1.
            if (!number(i, 0, INT64_MAX, n)) return std::nullopt;
            c.seed = static_cast<uint64_t>(n);
            c.seedGiven = true;
        } else if (a == "--frames") {
            // 0 is accepted and differs from the default of -1, which marks the option as not
            // given.
            if (!number(i, 0, 100000000, n)) return std::nullopt;
            c.frames = static_cast<int>(n);
        } else if (a == "--window") {
            std::string v;
            if (!value(i, v)) return std::nullopt;
            auto size = DisplaySettings::ParseSize(v);
            if (!size) {
                error = "--window needs a size WIDTHxHEIGHT from " +
                        std::to_string(DisplaySettings::kMinWidth) + "x" +
                        std::to_string(DisplaySettings::kMinHeight) + " to " +
                        std::to_string(DisplaySettings::kMaxSide) + "x" +
                        std::to_string(DisplaySettings::kMaxSide) + ", such as 1280x720, not '" +
                        v + "'";
                return std::nullopt;
            }
            c.windowWidth = size->width;
            c.windowHeight = size->height;
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--autopilot") {
            c.autopilot = true;
        } else if (a == "--until-finish") {
            c.untilFinish = true;
        } else if (a == "--dump") {
            c.dump = true;
        } else if (a == "--fps") {
            c.fps = true;
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--log-level") {
            if (!value(i, c.logLevel)) return std::nullopt;
            if (!LevelFromName(c.logLevel)) {
                error =
                    "--log-level must be error, warning, info or debug, not '" + c.logLevel + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
        // A switch given "=value" would otherwise drop the value unseen.
        if (attached) {
            // '--headless=1' stops here: its branch never called value(), so the '1' is still
            // attached.
            error = a + " takes no value";
            return std::nullopt;
        }
    }
    // The message names only the first race option: '--replay r --laps 3 --seed 2' complains of
    // --laps. --replay-speed is not a race option and passes.
    if (!c.replay.empty() && !raceOption.empty()) {
        error = "--replay plays the race as it was recorded; it cannot go with " + raceOption;
        return std::nullopt;
    }
    // Together with the --ghost-out check below, this also keeps --ghost-out and --ghost-replay
    // apart, since --ghost-out requires --replay and --replay is refused here.
    if (!c.ghostReplay.empty() && (!c.replay.empty() || !c.recordReplay.empty())) {
        error = "--ghost-replay races a time trial; it cannot go with --replay or --record-replay";
        return std::nullopt;
    }
    if (!c.replay.empty() && !c.recordReplay.empty()) {
        error = "--replay cannot go with --record-replay";
        return std::nullopt;
    }
    // One of the three is enough. Other race options do not count: '--record-replay r --laps 3' is
    // refused.
    if (!c.recordReplay.empty() && !(c.untilFinish || !c.raceType.empty() || !c.report.empty())) {
        error = "--record-replay records a race: give --race-type, --until-finish or --report too";
        return std::nullopt;
    }
    if (!c.ghostOut.empty() && c.replay.empty()) {
        error = "--ghost-out takes a lap out of a replay: give --replay FILE too";
        return std::nullopt;
    }
    // ghostLap is an optional, so this asks whether the option was given. Either --ghost-replay or
    // --ghost-out satisfies it.
    if (c.ghostLap && c.ghostReplay.empty() && c.ghostOut.empty()) {
        error = "--ghost-lap goes with --ghost-replay";
        return std::nullopt;
    }
    if (!c.exportProfile.empty() && !c.importProfile.empty()) {
        error = "--export-profile and --import-profile cannot go together";
        return std::nullopt;
    }
    if ((!c.exportProfile.empty() || !c.importProfile.empty()) &&
        (!c.replay.empty() || !c.recordReplay.empty() || !c.ghostReplay.empty() ||
         !raceOption.empty())) {
        // The check above has already refused both at once, so exactly one of the two is set here,
        // and testing one is enough to name the right option.
        error = std::string(c.exportProfile.empty() ? "--import-profile" : "--export-profile") +
                " only copies the profile; it cannot go with a race or a replay";
        return std::nullopt;
    }
    if (c.force && c.importProfile.empty() && c.deleteDriver.empty()) {
        error = "--force goes only with --import-profile";
        return std::nullopt;
    }
    if (!c.driver.empty() && !c.profile.empty()) {
        error = "--driver and --profile cannot go together";
        return std::nullopt;
    }
    // Each command counts as 1, so '--drivers --new-driver X' gives 2 and is refused. renameFrom
    // stands for the whole rename. At exactly 1, the second half looks for options the command
    // cannot go with; --force is not among them, because --delete-driver takes it.
    const int driverCommands = int(c.listDrivers) + int(!c.newDriver.empty()) +
                               int(!c.renameFrom.empty()) + int(!c.deleteDriver.empty());
    if (driverCommands > 1 ||
        (driverCommands == 1 &&
         (!c.profile.empty() || !c.driver.empty() || !c.exportProfile.empty() ||
          !c.importProfile.empty() || !c.replay.empty() || !c.ghostReplay.empty() ||
          !raceOption.empty()))) {
        error =
            "a driver command (--drivers, --new-driver, --rename-driver, --delete-driver) "
            "goes alone";
        return std::nullopt;
    }
    if (c.fullscreen && c.headless) {
        error = "--fullscreen needs a window on screen; it cannot go with --headless";
        return std::nullopt;
    }
    // On success error is left as the caller passed it in, so the caller must test the returned
    // optional, not the text.
    return c;
}

}  // namespace paddock
