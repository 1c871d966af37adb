#pragma once
// The headless race: stores the race preferences the menu would store, loads the track, runs
// the race (the computer drives the player's car with --autopilot), walks the post-race panels
// through their buttons and reports the results table, the money and the standings as the
// screen shows them, on standard output and as JSON.
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace paddock {

class Engine;
class Statistics;

class RaceRunner {
  public:
    RaceRunner(Engine& engine, const CommandLine& options);

    /// Whether the options ask for a race run rather than a plain scene run.
    static bool Wanted(const CommandLine& options);
    /// The stored "RaceType" value for a --race-type name, or 0 for an unknown one.
    static int RaceTypeValue(const std::string& name);

    /// Runs each frame of the race in place of one at the engine's fixed frame time (a replay's
    /// recorded frames, paced by the wall clock); false once no more frames will run.
    void SetFrameRunner(std::function<bool()> run) { frameRunner_ = std::move(run); }

    /// The race runs --frames frames whether or not it is over by then, and the post-race
    /// panels after them: a replay saved in the window ends where its player saved it.
    void RunToFrameLimit() { toFrameLimit_ = true; }

    /// Runs the whole race; the process exit code (0 when the race ran to its end).
    int Run(std::ostream& out);

    /// (s) game time allowed for a race of `laps` laps before the run is given up.
    static float TimeBound(int laps);

  private:
    enum class Outcome { Ended, Frames, TimedOut, NoRace };

    /// Races `wanted` opponents, or as many as the loaded track has cars and grid slots for
    /// (with a message), and stores the number used.
    void UseOpponents(int wanted);
    Outcome RunRace();
    bool Done() const;
    void WalkPostRace();
    void Report(std::ostream& out, Outcome outcome);
    void ReadResults();
    void ReadFinance();
    void ReadStandings();
    /// The player's laps into the report, and their chart as a PNG file; false when the chart
    /// cannot be written.
    bool WriteTelemetry();
    bool Press(const std::string& button);
    /// One frame; false when the game is quitting and no more frames run.
    bool Frame();

    Engine& engine_;
    CommandLine options_;
    std::function<bool()> frameRunner_;
    nlohmann::ordered_json report_;
    std::vector<std::string> lapTimes_;
    bool ghostSeen_ = false;
    bool ghostAtStart_ = false;  // a ghost drove the first lap: the track's saved one
    bool postRaceWalked_ = false;
    bool toFrameLimit_ = false;
    float raceSeconds_ = 0;
    int lapsWanted_ = 0;
    // The racers as last found: asked every frame, looked up again only when the scene changed.
    mutable std::vector<Statistics*> racers_;
    mutable uint64_t racersStamp_ = ~0ull;
};

}  // namespace paddock
