// The live delta by mini-sector, the gaps from passing times and the minimap's projection and
// markers, on synthetic laps; then the same parts in a race on the built speedway.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RaceScreenFixture.h"
#include "hud/LapDelta.h"
#include "hud/LiveTiming.h"
#include "hud/Minimap.h"
#include "hud/MinimapProjection.h"
#include "hud/PassingTimes.h"
#include "platform/ui/VectorShape.h"
#include "race/ProgressTracker.h"

namespace paddock::test {
namespace {

// A lap of `length` metres sampled every 1/60 s; `timeAt(d)` is when the car is at d.
void DriveLap(LapDelta& delta, float length, const std::function<float(float)>& timeAt) {
    delta.StartLap(length);
    const float lapTime = timeAt(length);
    for (float t = 1.0f / 60; t < lapTime; t += 1.0f / 60) {
        // Invert timeAt by bisection: the distance reached at clock t.
        float lo = 0, hi = length;
        for (int i = 0; i < 40; ++i) {
            const float mid = (lo + hi) / 2;
            (timeAt(mid) < t ? lo : hi) = mid;
        }
        delta.Sample(lo, t);
    }
    delta.FinishLap(lapTime);
}

TEST(LapDeltaTest, AgainstItselfIsZeroEverywhereAndASecondSlowerLapEndsAtPlusOne) {
    const float length = 1000;
    // Uneven pace: slow corners at a third and two thirds of the lap.
    auto base = [](float d) {
        return d / 40.0f + 2.0f * std::sin(d / 1000.0f * 6.2831853f * 1.5f) * 0.3f + d * 0.001f;
    };
    struct Case {
        const char* name;
        std::function<float(float)> lap;
        float lineDelta;
        std::string lineText;
    };
    const Case cases[] = {
        {"the same lap", base, 0.0f, "+0.00"},
        {"1 s slower, lost evenly", [&](float d) { return base(d) + d / length; }, 1.0f, "+1.00"},
        {"1 s slower, all in the last sector",
         [&](float d) { return base(d) + (d > 950 ? (d - 950) / 50 : 0); }, 1.0f, "+1.00"},
        {"0.18 s faster", [&](float d) { return base(d) - 0.18f * d / length; }, -0.18f,
         "\xE2\x88\x92"
         "0.18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LapDelta delta;
        DriveLap(delta, length, base);
        ASSERT_TRUE(delta.hasReference());
        const std::vector<float> best = delta.reference();
        DriveLap(delta, length, c.lap);
        // The lap against the best as it stood (a faster lap replaces it at the line).
        float d = 0;
        for (int k = 0; k < LapDelta::kSectors; ++k) {
            const float boundary = length * (k + 1) / LapDelta::kSectors;
            d = delta.current()[k] - best[k];
            // Each boundary's delta is the pace difference there, to a frame's interpolation.
            EXPECT_NEAR(d, c.lap(boundary) - base(boundary), 0.005f) << "sector " << k + 1;
            if (c.lineDelta == 0) {
                EXPECT_EQ(LapDelta::Format(d), "+0.00") << k;
            }
            float shown = 0;
            if (c.lineDelta >= 0) {
                ASSERT_TRUE(delta.DeltaAt(k, shown));
                EXPECT_EQ(shown, d);
            }
        }
        EXPECT_NEAR(d, c.lineDelta, 1e-4f);
        EXPECT_EQ(LapDelta::Format(d), c.lineText);
        // A slower lap does not replace the best; a faster one does.
        EXPECT_NEAR(delta.reference().back(), std::min(base(length), c.lap(length)), 1e-4f);
    }
}

TEST(LapDeltaTest, FormatsSignedHundredthsAndTrends) {
    struct Case {
        float delta;
        const char* text;
        LapDelta::Trend trend;
    } cases[] = {
        {0.42f, "+0.42", LapDelta::Trend::Slower},
        {-0.18f,
         "\xE2\x88\x92"
         "0.18",
         LapDelta::Trend::Faster},
        {0.004f, "+0.00", LapDelta::Trend::Even},
        {-0.004f, "+0.00", LapDelta::Trend::Even},
        {12.345f, "+12.35", LapDelta::Trend::Slower},
        {-61.5f,
         "\xE2\x88\x92"
         "61.50",
         LapDelta::Trend::Faster},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LapDelta::Format(c.delta), c.text) << c.delta;
        EXPECT_EQ(LapDelta::TrendOf(c.delta), c.trend) << c.delta;
    }
}

TEST(LapDeltaTest, NoDeltaWithoutReferenceOrBoundaryAndRespawnsRecordNothing) {
    LapDelta delta;
    float d = 0;
    delta.StartLap(1000);
    delta.Sample(120, 3);
    EXPECT_EQ(delta.lastBoundary(), 1);  // boundaries at 50 and 100 m
    EXPECT_FALSE(delta.DeltaAt(0, d)) << "no reference lap yet";
    delta.Sample(60, 4);  // put back behind
    delta.Sample(149, 5);
    EXPECT_EQ(delta.lastBoundary(), 1);
    delta.SetReference({1, 2, 3});  // not a lap of 20 sectors
    EXPECT_FALSE(delta.hasReference());
    // A lap that missed boundaries (a cut) never becomes the reference.
    delta.FinishLap(20);
    EXPECT_FALSE(delta.hasReference());
}

TEST(PassingTimesTest, GapsAtTheLastSharedBoundary) {
    PassingTimes p(100);
    int a = 0, b = 0, c = 0;  // leader, player, follower
    // Constant speeds of 50, 45 and 40 m/s from the same place.
    for (int f = 0; f <= 600; ++f) {
        const float t = f / 60.0f;
        p.Record(&a, 50 * t, t);
        p.Record(&b, 45 * t, t);
        p.Record(&c, 40 * t, t);
    }
    float gap = 0;
    ASSERT_TRUE(p.GapAhead(&b, &a, gap));
    // At 400 m (the player's last boundary): 400/45 - 400/50 s.
    EXPECT_NEAR(gap, 400.0f / 45 - 400.0f / 50, 0.002f);
    ASSERT_TRUE(p.GapBehind(&b, &c, gap));
    EXPECT_NEAR(gap, 400.0f / 40 - 400.0f / 45, 0.002f);
    EXPECT_FALSE(p.GapAhead(&a, &b, gap)) << "the leader has nobody ahead at its boundary";
    int d = 0;
    EXPECT_FALSE(p.GapBehind(&b, &d, gap)) << "a racer never seen";
}

TEST(MinimapProjectionTest, TheRouteFillsTheMapAndTurnsWithTheCar) {
    // A 200 x 100 m oval-ish route around (50, 0, 20).
    const std::vector<Vector3> route = {{-50, 0, -30}, {150, 0, -30}, {150, 0, 70}, {-50, 0, 70}};
    const std::vector<Vector3> outline = MinimapProjection::Outline(route, 4);
    ASSERT_EQ(outline.size(), 16u);
    EXPECT_NEAR(outline[0].x, -50, 1e-4f);  // through the waypoints
    EXPECT_NEAR(outline[8].z, 70, 1e-4f);

    MinimapProjection north;
    north.Fit(outline, 1.0f, false);
    float x0 = 1, x1 = 0, y0 = 1, y1 = 0;
    for (const Vector3& p : outline) {
        const Vector2 m = north.ToMap(p, 123);  // the heading does not turn a north-up map
        x0 = std::min(x0, m.x), x1 = std::max(x1, m.x), y0 = std::min(y0, m.y),
        y1 = std::max(y1, m.y);
    }
    EXPECT_NEAR(x0, 0.08f, 1e-3f);
    EXPECT_NEAR(x1, 0.92f, 1e-3f);  // the long side spans the map within its margins
    EXPECT_GT(y0, 0.08f);
    EXPECT_LT(y1, 0.92f);
    EXPECT_NEAR((y0 + y1) / 2, 0.5f, 1e-3f);
    // East is right, north is up.
    EXPECT_GT(north.ToMap({150, 0, 20}, 0).x, north.ToMap({-50, 0, 20}, 0).x);
    EXPECT_GT(north.ToMap({50, 0, 70}, 0).y, north.ToMap({50, 0, -30}, 0).y);

    MinimapProjection turning;
    turning.Fit(outline, 1.0f, true);
    for (float heading : {0.0f, 90.0f, 200.0f, -45.0f}) {
        SCOPED_TRACE(heading);
        // A point ahead of a car with this heading lies straight up from the centre.
        const float h = heading * 0.01745329f;
        const Vector2 centre = turning.ToMap({50, 0, 20}, heading);
        const Vector2 ahead =
            turning.ToMap({50 + 30 * std::sin(h), 0, 20 + 30 * std::cos(h)}, heading);
        EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
        EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
        EXPECT_GT(ahead.y, centre.y);
        for (const Vector3& p : outline) {
            const Vector2 m = turning.ToMap(p, heading);
            EXPECT_TRUE(m.x >= 0.08f - 1e-3f && m.x <= 0.92f + 1e-3f && m.y >= 0.08f - 1e-3f &&
                        m.y <= 0.92f + 1e-3f);
        }
    }
}

// The farthest vertex from the marker's centre, as an angle clockwise from up.
float TipDirection(const VectorShape& s, Vector2 at) {
    float best = -1, angle = 0;
    for (const VectorShape::Vertex& v : s.triangles()) {
        if (v.c.r != Minimap::kPlayerColour.r && v.c.r != Minimap::kRacerColour.r) continue;
        const float dx = v.p.x - at.x, dy = v.p.y - at.y;
        const float r = std::hypot(dx, dy);
        if (r > best + 1e-6f) best = r, angle = std::atan2(dx, dy);
    }
    return angle;
}

TEST(MinimapMarkerTest, ThePlayersArrowPointsItsWayAndTheOthersAreDiscs) {
    const Vector2 at{0.5f, 0.5f};
    VectorShape arrow, disc;
    Minimap::AddMarker(arrow, at, 0.7f, true, 1.0f);
    Minimap::AddMarker(disc, at, 0.7f, false, 1.0f);
    // The arrow: few triangles, one tip in the heading's direction, in the player's colour.
    EXPECT_LE(arrow.triangles().size(), 9u);
    EXPECT_NEAR(TipDirection(arrow, at), 0.7f, 1e-3f);
    bool playerColour = false;
    for (const auto& v : arrow.triangles()) playerColour |= v.c.g == Minimap::kPlayerColour.g;
    EXPECT_TRUE(playerColour);
    // The disc: every rim point at one radius, whatever the heading.
    float r0 = -1;
    for (const auto& v : disc.triangles()) {
        if (v.c.r != Minimap::kRacerColour.r) continue;
        const float r = std::hypot(v.p.x - at.x, v.p.y - at.y);
        if (r < 1e-6f) continue;
        if (r0 < 0) r0 = r;
        EXPECT_NEAR(r, r0, 1e-5f);
    }
    EXPECT_GT(disc.triangles().size(), arrow.triangles().size());
}

TEST(MinimapMarkerTest, NumbersAreSegmentFigures) {
    VectorShape one, eight, eighteen;
    Minimap::AddNumber(one, 1, {0, 0}, 0.1f, 1, Color::white());
    Minimap::AddNumber(eight, 8, {0, 0}, 0.1f, 1, Color::white());
    Minimap::AddNumber(eighteen, 18, {0, 0}, 0.1f, 1, Color::white());
    // Two segments a quad each, seven for an eight, and the figures side by side.
    EXPECT_EQ(one.triangles().size(), 2u * 6);
    EXPECT_EQ(eight.triangles().size(), 7u * 6);
    EXPECT_EQ(eighteen.triangles().size(), 9u * 6);
}

class LiveTimingRace : public RaceScreen {
    void SetUp() override {
        RaceScreen::SetUp();
        LiveTiming::ForgetSessionBests();
    }
};

TEST_F(LiveTimingRace, ARaceShowsTheMapTheGapsAndTheDeltaOnTheSecondLap) {
    Load(1, 5, 3);
    RaceUI& ui = Ui();
    ASSERT_TRUE(ui.minimap && ui.delta && ui.deltaArrow && ui.gapAhead && ui.gapBehind);
    Statistics* player = Player();
    // Into the second lap, past a few boundaries.
    int frames = 0;
    while ((player->lap < 2 || ui.liveTiming().delta().lastBoundary() < 4) && frames < 60 * 300) {
        Frames(30);
        frames += 30;
    }
    ASSERT_EQ(player->lap, 2) << "the autopilot finishes a lap";
    const LapDelta& d = ui.liveTiming().delta();
    ASSERT_TRUE(d.hasReference()) << "the first lap is the best so far";
    EXPECT_GT(d.reference().back(), 10.0f);
    float delta = 0;
    ASSERT_TRUE(d.DeltaAt(d.lastBoundary(), delta));
    EXPECT_EQ(ui.delta->text, LapDelta::Format(delta));
    EXPECT_FALSE(ui.deltaArrow->triangles().empty());
    // The map holds the track and a marker per racer; the player's sits where the car is.
    EXPECT_GT(ui.minimap->triangles().size(), 200u);
    const int rank = player->rank;
    if (rank > 1) {
        EXPECT_EQ(ui.gapAhead->text.rfind("Ahead ", 0), 0u) << ui.gapAhead->text;
    }
    if (rank < 6) {
        EXPECT_EQ(ui.gapBehind->text.rfind("Behind ", 0), 0u) << ui.gapBehind->text;
    }
    EXPECT_EQ(ui.gapAhead->text.find("--"), std::string::npos) << ui.gapAhead->text;
}

}  // namespace
}  // namespace paddock::test
