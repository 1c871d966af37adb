/*
 * Keeps the rules of each race type in one constant array and finds entries in it by enum value,
 * by stored number or by command-line name. The first two use the number as an index, so an
 * entry's position must equal its enum value, which is checked at compile time. Results point into
 * the static array: callers never own them and may keep them for the whole run. Of answers with an
 * entry for any value, so ranking and lap code can read a rule without a null check.
 */
#include "race/RaceTypeTable.h"

#include <iterator>

namespace paddock {

namespace {

using Laps = RaceTypeTable::Laps;
using HudPanel = RaceTypeTable::HudPanel;
using RaceType = RaceManager::RaceType;

// In the order of RaceManager::RaceType: entry i is the type of value i, stored as i + 1.
constexpr RaceTypeTable::Entry kRaceTypes[] = {
    {.type = RaceType::Circuit,
     .name = "Circuit",
     .cliName = "circuit",
     .displayName = "Circuit",
     .laps = Laps::AsChosen,
     .playerAlone = false,
     .rollingStart = false,
     .checkpointNames = nullptr,
     .clockCountsDown = false,
     .knockoutOnLap = false,
     .endlessLaps = false,
     .ghostOfBestLap = false,
     .keepsBestLap = true,
     .scoresSpeedTraps = false,
     .rankedBySpeed = false,
     .hud = HudPanel::Laps,
     .standingsShowSpeeds = false},
    {.type = RaceType::LapKnockout,
     .name = "LapKnockout",
     .cliName = "lapknockout",
     .displayName = "Lap KO",
     .laps = Laps::OnePerKnockout,
     .playerAlone = false,
     .rollingStart = false,
     .checkpointNames = nullptr,
     .clockCountsDown = false,
     .knockoutOnLap = true,
     .endlessLaps = false,
     .ghostOfBestLap = false,
     .keepsBestLap = true,
     .scoresSpeedTraps = false,
     .rankedBySpeed = false,
     .hud = HudPanel::Laps,
     .standingsShowSpeeds = false},
    {.type = RaceType::TimeTrial,
     .name = "TimeTrial",
     .cliName = "timetrial",
     .displayName = "Time Trial",
     .laps = Laps::AsChosen,
     .playerAlone = true,
     .rollingStart = true,
     .checkpointNames = nullptr,
     .clockCountsDown = false,
     .knockoutOnLap = false,
     .endlessLaps = true,
     .ghostOfBestLap = true,
     .keepsBestLap = true,
     .scoresSpeedTraps = false,
     .rankedBySpeed = false,
     .hud = HudPanel::TimeTrial,
     .standingsShowSpeeds = false},
    {.type = RaceType::SpeedTrap,
     .name = "SpeedTrap",
     .cliName = "speedtrap",
     .displayName = "Speed Trap",
     .laps = Laps::AsChosen,
     .playerAlone = false,
     .rollingStart = false,
     .checkpointNames = "SpeedTrap",
     .clockCountsDown = false,
     .knockoutOnLap = false,
     .endlessLaps = false,
     .ghostOfBestLap = false,
     .keepsBestLap = true,
     .scoresSpeedTraps = true,
     .rankedBySpeed = true,
     .hud = HudPanel::Laps,
     .standingsShowSpeeds = true},
    {.type = RaceType::Checkpoints,
     .name = "Checkpoints",
     .cliName = "checkpoints",
     .displayName = "Checkpoint",
     .laps = Laps::One,
     .playerAlone = false,
     .rollingStart = false,
     .checkpointNames = "TimeCheckpoint",
     .clockCountsDown = true,
     .knockoutOnLap = false,
     .endlessLaps = false,
     .ghostOfBestLap = false,
     .keepsBestLap = false,
     .scoresSpeedTraps = false,
     .rankedBySpeed = false,
     .hud = HudPanel::Checkpoints,
     .standingsShowSpeeds = false},
};

// Evaluated by the static_assert below. With TimeTrial and SpeedTrap swapped, index 2 would hold
// value 3 and the build would stop.
constexpr bool InEnumOrder() {
    for (size_t i = 0; i < std::size(kRaceTypes); ++i) {
        if (static_cast<size_t>(kRaceTypes[i].type) != i) return false;
    }
    return true;
}
static_assert(InEnumOrder(), "race type entry i must be the type of value i");

}  // namespace

std::span<const RaceTypeTable::Entry> RaceTypeTable::All() {
    return kRaceTypes;
}

int RaceTypeTable::Count() {
    return static_cast<int>(std::size(kRaceTypes));
}

const RaceTypeTable::Entry* RaceTypeTable::Find(RaceType type) {
    const int value = static_cast<int>(type);
    // The range test comes before the index: a negative value cast to size_t would become a huge
    // one. With five entries, 0 to 4 find an entry, while -1 and 5 give null.
    return value >= 0 && value < Count() ? &kRaceTypes[static_cast<size_t>(value)] : nullptr;
}

const RaceTypeTable::Entry& RaceTypeTable::Of(RaceType type) {
    // A scene may hold any number in its race type field; such a race has always been run as
    // a circuit race.
    const Entry* entry = Find(type);
    return entry ? *entry : kRaceTypes[static_cast<size_t>(RaceType::Circuit)];
}

const RaceTypeTable::Entry* RaceTypeTable::FromStored(int stored) {
    // Stored 4 reads index 3, the speed trap entry; 0, meaning none chosen, and 6 both give null.
    return stored >= 1 && stored <= Count() ? &kRaceTypes[static_cast<size_t>(stored - 1)]
                                            : nullptr;
}

int RaceTypeTable::Stored(RaceType type) {
    // Undoes FromStored's shift without a range check, so a value of 5 becomes 6, which FromStored
    // answers with null.
    return static_cast<int>(type) + 1;
}

const RaceTypeTable::Entry* RaceTypeTable::FromCliName(std::string_view name) {
    for (const Entry& e : kRaceTypes) {
        // Compares the characters, not the pointers, and case counts: "speedtrap" matches,
        // "SpeedTrap" does not.
        if (name == e.cliName) return &e;
    }
    return nullptr;
}

std::string RaceTypeTable::CliChoices() {
    std::string text;
    for (size_t i = 0; i < std::size(kRaceTypes); ++i) {
        // No separator precedes the first name. With five entries, i from 1 to 3 adds a comma and
        // i = 4, the last, adds " or ".
        if (i > 0) text += i + 1 == std::size(kRaceTypes) ? " or " : ", ";
        text += kRaceTypes[i].cliName;
    }
    return text;
}

}  // namespace paddock
