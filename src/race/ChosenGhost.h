#pragma once
// The ghost the player chose to race in place of the track's saved one: a lap of a saved
// replay. The time trials on its track race it from the line until the choice is cleared.
//
// Taking a lap out of a replay means playing the replay again, which the game does outside
// the running race (see app/ReplayGhost); `fromReplay` is how the menu asks for it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "race/GhostRecording.h"

namespace paddock {

class ChosenGhost {
  public:
    struct Choice {
        std::string track;   ///< the scene the replay was recorded on
        std::string replay;  ///< the replay's file name, as the player knows it
        int lap = 0;         ///< from 1
        GhostRecording::Lap ghost;
    };

    static void Set(Choice choice);
    static void Clear();
    /// The choice, whatever its track; null when there is none.
    static const Choice* Current();
    /// The chosen lap when it was driven on `track`.
    static const GhostRecording::Lap* For(const std::string& track);
    /// Whether a time trial raced the chosen lap since it was set.
    static bool Raced();
    static void MarkRaced();

    /// A replay saved in the player's replays folder, offered as a ghost.
    struct Offer {
        std::string file;   ///< its path
        std::string name;   ///< its file name
        std::string track;  ///< the scene it was recorded on
    };
    /// The replays saved in the player's data folder, by name; set by the game at start.
    static inline std::function<std::vector<Offer>()> savedReplays;

    /// Lap `lap` of the replay file (0: its best), or null with the reason. Set by the game at
    /// start; empty where no replay can be played (a test's engine).
    static inline std::function<std::optional<Choice>(const std::string& file, int lap,
                                                      std::string& error)>
        fromReplay;
};

}  // namespace paddock
