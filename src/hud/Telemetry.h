#pragma once
// The player's driving over each lap: speed, throttle, brake, gear and steering sampled at even
// steps of the distance driven in the lap, so that two laps line up mark by mark on a chart.
#include <vector>

namespace paddock {

class Telemetry {
  public:
    /// What the car shows at one moment.
    struct Reading {
        float speed = 0;     ///< (mph)
        float throttle = 0;  ///< 0..1
        float brake = 0;     ///< 0..1
        float steer = 0;     ///< -1 (left) .. 1 (right)
        int gear = 0;
    };
    /// A reading at a mark of the lap.
    struct Sample {
        float distance = 0;  ///< (m) from the start of the lap
        Reading reading;
    };
    struct Lap {
        int number = 0;         ///< the lap counter's value while it was driven
        float time = 0;         ///< (s) once complete
        bool complete = false;  ///< ended at the line (not cut short by a knockout or the end)
        std::vector<Sample> samples;
    };

    /// (m) between two samples.
    explicit Telemetry(float step = 10) : step_(step > 0 ? step : 10) {}

    float step() const { return step_; }

    /// Opens lap `number` at `routeDistance` (m, along the route, not wrapped) and `time` (s);
    /// a lap still open is ended there first, cut short.
    void BeginLap(int number, float routeDistance, float time);
    /// The car at `routeDistance`: every mark passed since the last call gets a sample, its
    /// values interpolated between the two readings; going backwards gives none.
    void Record(float routeDistance, const Reading& reading);
    /// Closes the open lap at `time`, complete when it ended at the line.
    void EndLap(float time, bool complete);
    bool lapOpen() const { return open_; }

    const std::vector<Lap>& laps() const { return laps_; }
    /// The fastest complete lap, or null.
    const Lap* BestLap() const;
    /// The complete lap driven last, or null.
    const Lap* LastLap() const;

  private:
    float step_;
    std::vector<Lap> laps_;
    bool open_ = false;
    float lapStart_ = 0;      // (m) route distance where the open lap began
    float lapStartTime_ = 0;  // (s)
    bool havePrevious_ = false;
    float previousDistance_ = 0;  // (m) in the lap
    Reading previous_;
    float nextMark_ = 0;  // (m) in the lap
};

}  // namespace paddock
