#pragma once
// The telemetry chart of a race: the speed over the lap distance of the best and the last lap,
// with their throttle, brake and gear beneath, drawn into a picture of our own.
#include "hud/PixelCanvas.h"
#include "hud/Telemetry.h"

namespace paddock {

class TelemetryChart {
  public:
    enum Trace { Speed = 0, Throttle = 1, Brake = 2, Gear = 3, TraceCount = 4 };
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };

    static constexpr PixelCanvas::Rgb kBackground{18, 20, 26};
    static constexpr PixelCanvas::Rgb kBest{60, 200, 255};
    static constexpr PixelCanvas::Rgb kLast{255, 150, 40};

    /// The chart of `t` at `width` × `height` (at least 320 × 240); without a complete lap it
    /// says so on an empty frame.
    static PixelCanvas Draw(const Telemetry& t, int width = 1200, int height = 800);
    /// Where the plot of `trace` sits in a chart of that size.
    static Area PlotArea(Trace trace, int width, int height);
};

}  // namespace paddock
