#pragma once
// Kills headless championship races with SIGKILL and checks what each one left in its profile.
//
// A race on a profile holding money and points settles in two stored steps: at the finish the
// money with the track's played flag, at the finance panel the drivers' points with the team
// totals. Whenever the game dies, its profile must pass SQLite's integrity check and hold one
// of three states: as before the race, after the finish, or after the award; never half a step.
// The kills come at three kinds of moment: anywhere in the run, in the settlement (after the
// game logs the player's finish), and right after the game has written its profile for the
// k-th time, which is where a step split over two writes would show.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SettlementSnapshot.h"

namespace paddock {

class RaceKiller {
  public:
    struct Options {
        std::string paddock;  ///< the game's executable
        std::string workDir;  ///< profiles and logs go here; must exist
        std::string scene = "solenne_bowl";
        int trackNumber = 1;  ///< the scene's number in the championship
        int laps = 1;
        int opponents = 2;
        uint64_t raceSeed = 3;  ///< the race itself, the same in every run
        uint64_t killSeed = 1;  ///< where the kills land
        int kills = 50;
        /// Called after every run with its number and a line about it (progress for the tool).
        std::function<void(int, const std::string&)> progress;
    };

    /// The uncut race: what it leaves is the state after the award.
    struct Reference {
        bool ran = false;
        std::string failure;  ///< why the race did not run to its end
        SettlementSnapshot end;
        int totalAmount = 0;       ///< the race's money, from the runner's report
        int reportedMoney = 0;     ///< the money the report shows after the finish
        double finishSeconds = 0;  ///< (s) from the start until the finish was logged
        double exitSeconds = 0;    ///< (s) from the start until the game exited
        int writes = 0;            ///< profile writes seen
    };

    struct Tally {
        int runs = 0;
        int before = 0;    ///< profile as before the race
        int finished = 0;  ///< money and played flag written, no points yet
        int awarded = 0;   ///< everything written
        int ranOut = 0;    ///< runs that ended before their kill
        std::vector<std::string> faults;
    };

    explicit RaceKiller(Options options);

    /// The profile every run starts from: money, points for every racer, the track not played.
    static SettlementSnapshot StartingProfile();

    /// Runs the race once to its end on a copy of the starting profile.
    Reference RunReference();
    /// The kills, after a reference run; a fault is any profile outside the three states.
    Tally RunKills(const Reference& reference);

  private:
    enum class Moment { Anytime, InSettlement, AfterWrite };
    struct Run {
        bool killed = false;
        int exitCode = -1;
        double finishSeconds = -1;
        double exitSeconds = 0;
        int writes = 0;
        std::string log;  ///< the game's standard error
    };

    /// One run of the game on `profile`, killed at the moment `moment` with `at` (seconds, or
    /// the number of writes for AfterWrite); `at` < 0 lets it run to its end.
    Run RunGame(const std::string& profile, const std::string& report, Moment moment, double at);
    std::string FreshProfile(const std::string& name) const;

    Options o_;
    std::string start_;  ///< the starting profile, copied for every run
};

}  // namespace paddock
