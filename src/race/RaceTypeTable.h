#pragma once
// Every race type in one table: its names (as the log and the report spell it, as --race-type
// takes it, as the track list shows it) and the rules it gives the race manager, the racers'
// referee, the ranking and the HUD. A new race type is one entry here, in the order of
// RaceManager::RaceType, plus the code of any rule no entry has had before.
//
// The profile stores a race type as its value plus one ("RaceType" 1 is a circuit race); 0 says
// that none was chosen.
#include <span>
#include <string>
#include <string_view>

#include "race/RaceManager.h"

namespace paddock {

class RaceTypeTable {
  public:
    using RaceType = RaceManager::RaceType;

    /// How the race's lap count follows from the one chosen in the menu.
    enum class Laps {
        AsChosen,
        One,             ///< a single lap, whatever was chosen
        OnePerKnockout,  ///< one fewer than the racers, who are at least two
    };

    /// The set of player lines the HUD writes.
    enum class HudPanel {
        Laps,         ///< lap of total, lap and race clocks, last and best lap, standings
        TimeTrial,    ///< lap without a total, current and total clocks, last and best lap
        Checkpoints,  ///< checkpoints passed of all, the time left, standings
    };

    struct Entry {
        RaceType type;
        const char* name;         ///< as RaceType spells it: the log, the report ("SpeedTrap")
        const char* cliName;      ///< as --race-type takes it ("speedtrap")
        const char* displayName;  ///< on the menu's track list ("Speed Trap")

        // Race manager.
        Laps laps;
        bool playerAlone;   ///< the grid holds the player's car only
        bool rollingStart;  ///< no countdown: the player's car starts at the start point and
                            ///< its first crossing of the line gives the start signal

        // Racers' referee.
        /// Checkpoints that count, by a part of their name; null: none does.
        const char* checkpointNames;
        /// The lap clock starts at the race's initial checkpoint time, runs down, knocks the
        /// racer out at zero and carries over from lap to lap.
        bool clockCountsDown;
        /// The last racer still in is knocked out whenever the second to last completes a lap.
        bool knockoutOnLap;
        bool endlessLaps;       ///< laps are counted without end: nobody finishes
        bool ghostOfBestLap;    ///< each lap ends with a ghost car of the best lap so far
        bool keepsBestLap;      ///< the player's laps can set the track's best time
        bool scoresSpeedTraps;  ///< a speed trap adds the car's speed to its score

        // Ranking.
        bool rankedBySpeed;  ///< ordered by the speed-trap score, finishers too

        // HUD.
        HudPanel hud;
        bool standingsShowSpeeds;  ///< the standings lines and results carry the scores
    };

    static std::span<const Entry> All();
    static int Count();
    /// The entry of `type`, or null for a value outside the table.
    static const Entry* Find(RaceType type);
    /// The entry of `type`; a value outside the table races by the rules of a circuit race.
    static const Entry& Of(RaceType type);
    /// The entry stored as `stored` (its value plus one), or null.
    static const Entry* FromStored(int stored);
    static int Stored(RaceType type);
    static const Entry* FromCliName(std::string_view name);
    /// The CLI names for messages: "circuit, lapknockout, timetrial, speedtrap or checkpoints".
    static std::string CliChoices();
};

}  // namespace paddock
