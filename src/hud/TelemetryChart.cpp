/*
 * Turns recorded telemetry into one picture: four plots stacked over a shared distance axis, with
 * a legend above. Draw picks the best and the last complete lap, scans both for the longest
 * distance, top speed and top gear, and only then plots, since the two curves can be compared only
 * on one scale. PlotArea decides where a plot lies; Draw asks it once per trace and again for the
 * axis labels. Nothing is kept between calls.
 */
#include "hud/TelemetryChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace paddock {

namespace {

constexpr PixelCanvas::Rgb kFrame{70, 74, 86};
constexpr PixelCanvas::Rgb kGrid{38, 41, 50};
constexpr PixelCanvas::Rgb kLabel{200, 204, 214};
constexpr PixelCanvas::Rgb kTitle{255, 210, 80};

// Pixels around the plots: the left margin holds names and scale figures, the top the title and
// legend, the bottom the distance axis; kGap separates two plots.
constexpr int kLeft = 90, kRight = 24, kTop = 64, kBottom = 44, kGap = 14;
// Shares of the plots' height: the speed gets the most room.
constexpr float kShare[TelemetryChart::TraceCount] = {0.4f, 0.2f, 0.2f, 0.2f};
const char* const kNames[TelemetryChart::TraceCount] = {"SPEED", "THROTTLE", "BRAKE", "GEAR"};

// Minutes, seconds and hundredths. Rounding happens once, on the whole count of hundredths, so a
// carry reaches the minutes: 59.999 s becomes 6000 and prints 1:00.00, not 0:60.00. A negative
// time prints as zero.
std::string Seconds(float s) {
    const int hundredths = static_cast<int>(std::lround(std::max(0.0f, s) * 100.0f));
    char b[32];
    std::snprintf(b, sizeof b, "%d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
    return b;
}

float Value(const Telemetry::Sample& s, TelemetryChart::Trace trace) {
    switch (trace) {
        case TelemetryChart::Speed:
            return s.reading.speed;
        case TelemetryChart::Throttle:
            return s.reading.throttle;
        case TelemetryChart::Brake:
            return s.reading.brake;
        default:
            return static_cast<float>(s.reading.gear);
    }
}

}  // namespace

// Stacks the plots in enum order by adding up the heights and gaps before `trace`. At 1200 × 800
// the plots share 650 pixels: speed gets 260 from y 64, throttle 130 from y 338. The minimum size
// is not applied here, so pass the size the picture really has.
TelemetryChart::Area TelemetryChart::PlotArea(Trace trace, int width, int height) {
    const int plotsHeight = height - kTop - kBottom - kGap * (TraceCount - 1);
    int y = kTop;
    for (int i = 0; i < trace; ++i)
        y += static_cast<int>(static_cast<float>(plotsHeight) * kShare[i]) + kGap;
    return {kLeft, y, width - kLeft - kRight,
            static_cast<int>(static_cast<float>(plotsHeight) * kShare[trace])};
}

PixelCanvas TelemetryChart::Draw(const Telemetry& t, int width, int height) {
    // The margins and gaps are fixed, so a smaller picture would leave the plots little or no
    // room.
    width = std::max(width, 320);
    height = std::max(height, 240);
    PixelCanvas c(width, height, kBackground);
    const Telemetry::Lap* best = t.BestLap();
    const Telemetry::Lap* last = t.LastLap();
    c.Text(kLeft, 16, "TELEMETRY", kTitle, 3);
    if (!best) {
        const std::string none = "NO COMPLETE LAP";
        c.Text((width - PixelCanvas::TextWidth(none, 3)) / 2, height / 2 - 10, none, kLabel, 3);
        return c;
    }
    // The legend: the best lap, and the last one when it is another lap.
    int legend = kLeft + PixelCanvas::TextWidth("TELEMETRY", 3) + 40;
    auto key = [&](const Telemetry::Lap& lap, const char* what, PixelCanvas::Rgb colour) {
        const std::string label =
            std::string(what) + " LAP " + std::to_string(lap.number) + "  " + Seconds(lap.time);
        c.FillRect(legend, 24, 24, 6, colour);
        c.Text(legend + 32, 20, label, kLabel, 2);
        legend += 32 + PixelCanvas::TextWidth(label, 2) + 36;
    };
    // Both pointers lead into the same lap list, so equal addresses mean one and the same lap.
    const bool twoLaps = last && last != best;
    key(*best, twoLaps || !last ? "BEST" : "BEST AND LAST", kBest);
    if (twoLaps) key(*last, "LAST", kLast);

    float length = 0, topSpeed = 0;
    int topGear = 1;
    for (const Telemetry::Lap* lap : {best, last}) {
        if (!lap || lap->samples.empty()) continue;
        length = std::max(length, lap->samples.back().distance);
        for (const Telemetry::Sample& s : lap->samples) {
            topSpeed = std::max(topSpeed, s.reading.speed);
            topGear = std::max(topGear, s.reading.gear);
        }
    }
    // Keeps the divisor of the distances above zero when the laps hold no sample beyond the one at
    // 0.
    length = std::max(length, t.step());
    // Round scales: the speed to 50 mph, the distance grid every 100 m or 500 m.
    const float speedScale = std::max(50.0f, std::ceil(topSpeed / 50.0f) * 50.0f);
    const float gridStep = length > 3000 ? 500.0f : length > 600 ? 200.0f : 100.0f;

    for (int tr = 0; tr < TraceCount; ++tr) {
        const Trace trace = static_cast<Trace>(tr);
        const Area a = PlotArea(trace, width, height);
        const float top = trace == Speed  ? speedScale
                          : trace == Gear ? static_cast<float>(topGear)
                                          : 1.0f;
        for (float d = gridStep; d < length; d += gridStep) {
            // The lap's start falls on the plot's first column and `length` on its last, w - 1
            // further; the curves and axis labels use the same mapping, so they line up.
            const int x = a.x + static_cast<int>(d / length * static_cast<float>(a.w - 1));
            c.FillRect(x, a.y, 1, a.h, kGrid);
        }
        c.FillRect(a.x, a.y + a.h / 2, a.w, 1, kGrid);
        // The frame.
        c.FillRect(a.x - 1, a.y - 1, a.w + 2, 1, kFrame);
        c.FillRect(a.x - 1, a.y + a.h, a.w + 2, 1, kFrame);
        c.FillRect(a.x - 1, a.y - 1, 1, a.h + 2, kFrame);
        c.FillRect(a.x + a.w, a.y - 1, 1, a.h + 2, kFrame);
        c.Text(8, a.y + 2, kNames[tr], kLabel, 1);
        char scale[16];
        std::snprintf(scale, sizeof scale, "%d", static_cast<int>(top));
        c.Text(a.x - 6 - PixelCanvas::TextWidth(scale), a.y, scale, kLabel, 1);
        c.Text(a.x - 12, a.y + a.h - 7, "0", kLabel, 1);
        if (trace == Speed) c.Text(8, a.y + 14, "MPH", kLabel, 1);

        auto plot = [&](const Telemetry::Lap& lap, PixelCanvas::Rgb colour) {
            const Telemetry::Sample* prev = nullptr;
            for (const Telemetry::Sample& s : lap.samples) {
                if (prev) {
                    auto px = [&](float d) {
                        return static_cast<float>(a.x) + d / length * static_cast<float>(a.w - 1);
                    };
                    // Rows count downwards, so a larger value gives a smaller y: throttle 0.5 in a
                    // plot 130 high at y 338 lands at 467 - 64.5 = 402.5. Clamping keeps the curve
                    // inside its frame.
                    auto py = [&](float v) {
                        const float f = std::clamp(v / top, 0.0f, 1.0f);
                        return static_cast<float>(a.y + a.h - 1) - f * static_cast<float>(a.h - 1);
                    };
                    const float v0 = Value(*prev, trace), v1 = Value(s, trace);
                    if (trace == Gear) {
                        // A gear holds, then steps.
                        c.Line(px(prev->distance), py(v0), px(s.distance), py(v0), colour, 2);
                        c.Line(px(s.distance), py(v0), px(s.distance), py(v1), colour, 2);
                    } else {
                        c.Line(px(prev->distance), py(v0), px(s.distance), py(v1), colour, 2);
                    }
                }
                prev = &s;
            }
        };
        // The best lap on top.
        if (twoLaps) plot(*last, kLast);
        plot(*best, kBest);
    }
    // The distance axis under the last plot.
    const Area g = PlotArea(Gear, width, height);
    for (float d = 0; d <= length; d += gridStep) {
        const std::string label = std::to_string(static_cast<int>(d));
        const int x = g.x + static_cast<int>(d / length * static_cast<float>(g.w - 1));
        c.Text(x - PixelCanvas::TextWidth(label) / 2, g.y + g.h + 8, label, kLabel, 1);
    }
    const std::string axis = "LAP DISTANCE (M)";
    c.Text(g.x + g.w - PixelCanvas::TextWidth(axis, 2), height - 20, axis, kLabel, 2);
    return c;
}

}  // namespace paddock
