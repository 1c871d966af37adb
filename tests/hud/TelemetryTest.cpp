// The telemetry's samples at the marks of a lap, its best and last lap, and the chart drawn from
// them: the traces lie in their plots, in the colour of their lap.
#include <gtest/gtest.h>

#include "hud/PixelCanvas.h"
#include "hud/Telemetry.h"
#include "hud/TelemetryChart.h"

namespace paddock::test {

namespace {

Telemetry::Reading At(float speed, float throttle = 1, float brake = 0, int gear = 3) {
    Telemetry::Reading r;
    r.speed = speed;
    r.throttle = throttle;
    r.brake = brake;
    r.gear = gear;
    return r;
}

// A lap of `length` m driven at `speed` in frames of `frame` m, from `start` m along the route.
void DriveLap(Telemetry& t, int number, float start, float length, float speed, float frame,
              float time, float lapTime) {
    t.BeginLap(number, start, time);
    for (float d = 0; d <= length; d += frame) t.Record(start + d, At(speed));
    t.EndLap(time + lapTime, true);
}

int Count(const PixelCanvas& c, const TelemetryChart::Area& a, PixelCanvas::Rgb colour) {
    int n = 0;
    for (int y = a.y; y < a.y + a.h; ++y) {
        for (int x = a.x; x < a.x + a.w; ++x) n += c.Get(x, y) == colour;
    }
    return n;
}

}  // namespace

TEST(Telemetry, SamplesEveryStepWithValuesBetweenTheReadings) {
    Telemetry t(10);
    // The lap starts 500 m along the route: distances count from there.
    t.BeginLap(1, 500, 0);
    t.Record(500, At(0, 0, 1, 1));
    t.Record(504, At(40, 0.5f, 0.5f, 1));
    t.Record(525, At(80, 1, 0, 2));  // passes 10 and 20 in one frame
    const auto& s = t.laps().back().samples;
    ASSERT_EQ(s.size(), 3u);
    const float distances[] = {0, 10, 20};
    // Between 504 m (40 mph) and 525 m (80 mph): 10 m is 6/21 of the way, 20 m 16/21.
    const float speeds[] = {0, 40 + 40 * 6.0f / 21, 40 + 40 * 16.0f / 21};
    const int gears[] = {1, 1, 2};  // the nearer reading's gear
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(s[i].distance, distances[i]);
        EXPECT_NEAR(s[i].reading.speed, speeds[i], 1e-4);
        EXPECT_EQ(s[i].reading.gear, gears[i]);
    }
    EXPECT_NEAR(s[1].reading.brake, 0.5f - 0.5f * 6 / 21, 1e-5);
    EXPECT_NEAR(s[2].reading.throttle, 0.5f + 0.5f * 16 / 21, 1e-5);
}

TEST(Telemetry, ACarRollingBackSamplesNoMarkTwice) {
    Telemetry t(10);
    t.BeginLap(1, 0, 0);
    for (float d : {0.f, 12.f, 5.f, -3.f, 8.f, 15.f, 21.f}) t.Record(d, At(d));
    const auto& s = t.laps().back().samples;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_FLOAT_EQ(s[1].distance, 10);
    EXPECT_FLOAT_EQ(s[2].distance, 20);
    // 20 m lies between the furthest point, 15 m, and 21 m.
    EXPECT_NEAR(s[2].reading.speed, 20, 1e-4);
}

TEST(Telemetry, BestAndLastLapAreCompleteOnes) {
    Telemetry t(10);
    EXPECT_EQ(t.BestLap(), nullptr);
    EXPECT_EQ(t.LastLap(), nullptr);
    DriveLap(t, 1, 0, 1000, 50, 1.3f, 0, 62);
    DriveLap(t, 2, 1000, 1000, 60, 1.3f, 62, 58.5f);
    DriveLap(t, 3, 2000, 1000, 55, 1.3f, 120.5f, 60);
    // A fourth lap cut short (a knockout) is kept, but is neither the best nor the last.
    t.BeginLap(4, 3000, 180.5f);
    t.Record(3000, At(10));
    t.Record(3100, At(10));
    t.EndLap(185, false);
    ASSERT_EQ(t.laps().size(), 4u);
    ASSERT_NE(t.BestLap(), nullptr);
    EXPECT_EQ(t.BestLap()->number, 2);
    EXPECT_FLOAT_EQ(t.BestLap()->time, 58.5f);
    EXPECT_EQ(t.LastLap()->number, 3);
    EXPECT_FALSE(t.laps()[3].complete);
    EXPECT_EQ(t.laps()[0].samples.size(), 100u);  // 0 to 990 m; 1000 m is not reached at 1.3 m
    // Opening a lap over an open one cuts that one short.
    t.BeginLap(5, 4000, 190);
    t.BeginLap(6, 4100, 195);
    EXPECT_FALSE(t.laps()[4].complete);
    EXPECT_FLOAT_EQ(t.laps()[4].time, 5);
}

TEST(TelemetryChart, TracesLieInTheirPlotsInTheColourOfTheirLap) {
    Telemetry t(10);
    // Lap 1 the best; lap 2 slower, brakes and changes gear half way.
    DriveLap(t, 1, 0, 800, 120, 2, 0, 40);
    t.BeginLap(2, 800, 40);
    for (float d = 0; d <= 800; d += 2) {
        const bool second = d > 400;
        t.Record(800 + d, At(second ? 60 : 90, second ? 0 : 1, second ? 1 : 0, second ? 2 : 4));
    }
    t.EndLap(90, true);
    const int w = 1200, h = 800;
    const PixelCanvas c = TelemetryChart::Draw(t, w, h);
    ASSERT_EQ(c.width(), w);
    ASSERT_EQ(c.height(), h);
    using C = TelemetryChart;
    for (int tr = 0; tr < C::TraceCount; ++tr) {
        SCOPED_TRACE(tr);
        const C::Area a = C::PlotArea(static_cast<C::Trace>(tr), w, h);
        EXPECT_GT(Count(c, a, C::kBest), a.w / 2) << "the best lap's trace";
        EXPECT_GT(Count(c, a, C::kLast), a.w / 2) << "the last lap's trace";
    }
    // The speed scale is 150 mph: the best lap's 120 mph sits at 4/5 of the plot's height.
    const C::Area speed = C::PlotArea(C::Speed, w, h);
    const int row =
        speed.y + speed.h - 1 - static_cast<int>(0.8f * static_cast<float>(speed.h - 1));
    int onRow = 0;
    for (int y = row - 1; y <= row + 1; ++y) {
        for (int x = speed.x; x < speed.x + speed.w; ++x) onRow += c.Get(x, y) == C::kBest;
    }
    EXPECT_GT(onRow, speed.w * 9 / 10);
    // The last lap's brake: nothing in the first half of its plot's bottom row, full in the
    // second half's top.
    const C::Area brake = C::PlotArea(C::Brake, w, h);
    EXPECT_EQ(c.Get(brake.x + brake.w * 3 / 10, brake.y + 1), C::kBackground);
    EXPECT_EQ(c.Get(brake.x + brake.w * 3 / 4, brake.y), C::kLast);
}

TEST(TelemetryChart, WithoutACompleteLapTheFrameSaysSo) {
    Telemetry t;
    t.BeginLap(1, 0, 0);
    t.Record(0, At(50));
    t.Record(300, At(50));
    const PixelCanvas c = TelemetryChart::Draw(t, 600, 400);
    int best = 0, lit = 0;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            best += c.Get(x, y) == TelemetryChart::kBest;
            lit += !(c.Get(x, y) == TelemetryChart::kBackground);
        }
    }
    EXPECT_EQ(best, 0);
    EXPECT_GT(lit, 200);  // the title and the message
}

TEST(PixelCanvas, LinesAndTextStayInsideThePicture) {
    PixelCanvas c(40, 20);
    const PixelCanvas::Rgb red{255, 0, 0};
    c.Line(-100, 10, 100, 10, red, 3);  // clipped, not a fault
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(c.Get(x, 9), red);
        EXPECT_EQ(c.Get(x, 11), red);
    }
    EXPECT_EQ(c.Get(0, 8), (PixelCanvas::Rgb{0, 0, 0}));
    c.Line(0, 0, 0, 1e30f, red);  // far off the picture: bounded work, no fault
    c.Text(-3, -3, "ABC 123 xyz", red, 2);
    EXPECT_EQ(PixelCanvas::TextWidth("AB", 2), 24);
    PixelCanvas empty(-5, 0);
    empty.Set(0, 0, red);
    EXPECT_TRUE(empty.rgba().empty());
}

}  // namespace paddock::test
