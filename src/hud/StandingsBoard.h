#pragma once
// The race screen's standings, one row per ranking slot: the in-race list on the race panel and
// the results table after the finish.
#include <cstdint>
#include <string>
#include <vector>

#include "hud/SpeedUnits.h"
#include "platform/ComponentLookup.h"

namespace paddock {

class RaceUI;
class Statistics;

class StandingsBoard {
  public:
    explicit StandingsBoard(RaceUI& ui) : ui_(ui) {}

    /// The in-race lines, "3.  Name", with "   [412.5 mph]" (in the chosen unit) after it when
    /// `withSpeeds`; written while more than one racer is ranked.
    void WriteRaceLines(bool withSpeeds);
    /// The results table: place, name (with " [412.5 mph]" when `withSpeeds`) and the race
    /// time, "Knocked Out" or "Running...".
    void WriteResults(bool withSpeeds);

  private:
    /// The statistics of the racer in slot `i`, kept while the car and the scene's tree stand.
    const Statistics* StatsOf(size_t i, const GameObject* racer);

    RaceUI& ui_;
    // What each in-race line was last made from: the line is built again only when one of
    // these, or the line's text itself, is no longer the same.
    struct Line {
        int rank = 0;
        std::string name;
        bool withSpeeds = false;
        uint32_t speedBits = 0;  // the speed record's bits: 0 and -0 print differently
        SpeedUnits::Unit unit = SpeedUnits::Unit::Mph;
        std::string text;
    };
    std::vector<Line> lines_;
    std::vector<ComponentLookup<Statistics>> slotStats_;  ///< per standings slot
};

}  // namespace paddock
