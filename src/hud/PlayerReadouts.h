#pragma once
// The player's lines of the HUD: position, the lap or checkpoint counter, the clocks, the last
// and best lap and the wrong-way warning, in the set of lines the race type shows.
#include <cstdint>
#include <string>
#include <tuple>

#include "platform/ComponentLookup.h"
#include "platform/Kept.h"

namespace paddock {

class RaceUI;
class Statistics;

class PlayerReadouts {
  public:
    explicit PlayerReadouts(RaceUI& ui) : ui_(ui) {}

    // Each writes its lines from the player's statistics and answers whether the player's car
    // has them (before it does, nothing is written).
    /// "Lap 2/5", the lap and race clocks, the last and the best lap.
    bool WriteLaps();
    /// "Lap 2" without a total, the current and total clocks, the last and the best lap.
    bool WriteTimeTrial();
    /// "CP 4/12", the time left; no race clock and no lap records.
    bool WriteCheckpoints();

  private:
    const Statistics* Player();
    /// "Best " and the stored best time of this track, or dashes without one.
    const std::string& BestLine();

    RaceUI& ui_;
    ComponentLookup<Statistics> player_;  // asked every frame
    // The line, for the preferences' change count and the track it was made for.
    Kept<std::tuple<uint64_t, std::string>, std::string> best_;
};

}  // namespace paddock
