#pragma once
// A rough race pace along a centre line: as fast as the bends allow, with the accelerating and
// braking between them. It places the checkpoints a clock's worth apart and the speed traps
// where the cars are fastest; it is no lap-time model, so it errs on the slow side.
#include <vector>

#include "CentreLine.h"
#include "TrackSource.h"

namespace paddock::trackbuilder {

class RacePace {
  public:
    explicit RacePace(const CentreLine& line);

    /// Race-pace speed `s` metres along the line (m/s).
    float SpeedAt(float s) const;
    /// Seconds from `from` to `to` metres (to > from, any number of laps) at race pace;
    /// `standing` starts from rest at `from`.
    float Seconds(float from, float to, bool standing) const;
    /// Time checkpoints over a lap, in lap order: the first within reach of the start clock from
    /// a standing start at the finish line, each next within reach of `timeToAdd`, and the
    /// first of the next lap within reach of the last. A car at race pace uses at most
    /// kClockShare of each clock.
    std::vector<Marker> PlaceCheckpoints(float finishLine, float startClock, float timeToAdd) const;
    /// `count` speed traps where the pace peaks, spread over the lap.
    std::vector<Marker> PlaceSpeedTraps(int count) const;

    static constexpr float kClockShare = 0.6f;
    static constexpr float kTopSpeed = 62;     ///< m/s
    static constexpr float kSideGrip = 9;      ///< m/s^2 through the bends
    static constexpr float kAcceleration = 4;  ///< m/s^2
    static constexpr float kBraking = 8;       ///< m/s^2

  private:
    const CentreLine& line_;
    float step_ = 1;
    std::vector<float> speed_;  // every step_ metres from the start of the line
};

}  // namespace paddock::trackbuilder
