#pragma once
// The options of the paddock executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Debug.h"

namespace paddock {

struct CommandLine {
    std::string scene;             // --scene NAME (default: the first scene of the build list)
    std::string profile;           // --profile PATH (default: the user's data directory)
    std::string content;           // --content DIR (default: the built-in content folder)
    std::string screenshot;        // --screenshot FILE
    std::string report;            // --report FILE
    std::string telemetry;         // --telemetry FILE (default: beside the report)
    std::string input;             // --input FILE (scripted input)
    std::string raceType;          // --race-type TYPE (a CLI name of the race type table)
    std::optional<int> laps;       // --laps N
    std::optional<int> opponents;  // --opponents N
    uint64_t seed = 1;             // --seed N
    bool seedGiven = false;        // --seed was on the command line
    int frames = -1;               // --frames N
    bool headless = false;         // --headless
    bool autopilot = false;        // --autopilot
    bool untilFinish = false;      // --until-finish
    bool dump = false;             // --dump
    bool fps = false;              // --fps
    int windowWidth = 0;           // --window WxH (0: the stored size); this run only
    int windowHeight = 0;
    bool fullscreen = false;    // --fullscreen; this run only
    bool help = false;          // --help
    std::string recordReplay;   // --record-replay FILE: the race is saved as a replay
    std::string replay;         // --replay FILE: plays a replay back instead of a new race
    double replaySpeed = 1;     // --replay-speed X: the window's starting speed
    std::string exportProfile;  // --export-profile FILE
    std::string importProfile;  // --import-profile FILE
    bool force = false;         // --force: an import may replace a profile that holds keys
                                // (or a driver be deleted)
    // Drivers: a profile file each in the data folder (platform/DriverProfiles).
    std::string driver;        // --driver NAME: plays as that driver (default: the one used last)
    bool listDrivers = false;  // --drivers
    std::string newDriver;     // --new-driver NAME
    std::string renameFrom, renameTo;  // --rename-driver OLD NEW
    std::string deleteDriver;          // --delete-driver NAME (with --force)
    /// One of the driver commands, which run and stop.
    bool DriverCommand() const {
        return listDrivers || !newDriver.empty() || !renameFrom.empty() || !deleteDriver.empty();
    }
    bool version = false;  // --version
    std::string logLevel;  // --log-level LEVEL: the log file's (default: info)
    // A lap of a saved replay raced as a time trial's ghost.
    std::string ghostReplay;      // --ghost-replay FILE: the time trial against it
    std::string ghostOut;         // --ghost-out FILE, with --replay: the lap's poses as a ghost
    std::optional<int> ghostLap;  // --ghost-lap N: that lap (default: the best)

    /// Parses argv; on a bad option returns nothing and sets `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static std::string Usage();
    /// The level a --log-level name stands for.
    static std::optional<LogLevel> LevelFromName(const std::string& name);
};

}  // namespace paddock
