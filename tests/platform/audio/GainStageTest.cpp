// The gain staging of the effects' loops: how a crowd of engines is turned down to fit the
// headroom, and how the gain follows without jumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/GainStage.h"

namespace paddock::test {
namespace {

// An engine as the cars play it: its clip peaks at 0.45, full throttle is volume 0.8, and it
// is heard at full inside 5 m.
constexpr float kEnginePeak = 0.45f;
constexpr float kThrottle = 0.8f;
constexpr float kEngineMin = 5.0f;

float EngineLevel(float distance) {
    return kEnginePeak * kThrottle * GainStage::Attenuation(distance, 1, kEngineMin, 500);
}

TEST(GainStageTest, AttenuationFallsWithDistanceForPositionedSourcesOnly) {
    struct Case {
        float distance, blend, minDistance, maxDistance, gain;
    };
    for (const Case& c : {Case{2, 1, 5, 500, 1}, Case{5, 1, 5, 500, 1}, Case{20, 1, 5, 500, 0.25f},
                          Case{1000, 1, 5, 500, 0.01f},  // stops falling at maxDistance
                          Case{20, 0, 5, 500, 1},        // 2D: heard alike everywhere
                          Case{20, 0.5f, 5, 500, 0.625f}, Case{20, 1, 0, 500, 0}}) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " blend " << c.blend
                                        << " min " << c.minDistance);
        EXPECT_NEAR(GainStage::Attenuation(c.distance, c.blend, c.minDistance, c.maxDistance),
                    c.gain, 1e-6);
    }
}

TEST(GainStageTest, AGridIsTurnedDownByItsSizeAndNearness) {
    struct Case {
        const char* grid;
        int count;
        float distance;  // (m) of every car from the ear
        float gain;      // the group gain the stage aims at
    };
    const float h = GainStage::kHeadroom;
    const float near = kEnginePeak * kThrottle;  // one engine inside its full-volume distance
    ASSERT_GT(near, h) << "the cases below assume one engine at the ear passes the headroom";
    for (const Case& c : {
             Case{"one car at the ear", 1, 2, 1},
             Case{"four cars alongside", 4, 5, 1 / 2.0f},  // down to one car's level
             Case{"four cars 40 m off", 4, 40, 1},
             Case{"the grid round the ear", 18, 5, 1 / std::sqrt(18.0f)},
             Case{"the grid 10 m off", 18, 10, h / (std::sqrt(18.0f) * near / 2)},
             Case{"the grid across the field", 18, 60, 1},
         }) {
        SCOPED_TRACE(c.grid);
        const std::vector<float> levels(c.count, EngineLevel(c.distance));
        const float gain = GainStage::TargetGain(levels);
        EXPECT_NEAR(gain, c.gain, 1e-5);
        EXPECT_LE(gain * GainStage::CombinedLevel(levels), std::max(h, levels[0]) + 1e-6)
            << "fits the headroom";
    }
    // More cars never make the stage louder, and silence or nonsense is no crowd.
    float last = 1;
    for (int n = 1; n <= 18; ++n) {
        const float g = GainStage::TargetGain(std::vector<float>(n, EngineLevel(5)));
        EXPECT_LE(g, last) << n << " cars";
        last = g;
    }
    EXPECT_EQ(GainStage::TargetGain({}), 1);
    EXPECT_EQ(GainStage::CombinedLevel({-1, std::nanf(""), INFINITY, 0.3f}), 0.3f);
    EXPECT_EQ(GainStage::TargetGain({-1, std::nanf(""), INFINITY, 0.3f}), 1);
    // A loud loop beside quiet ones: the quiet ones hardly count.
    EXPECT_NEAR(GainStage::TargetGain({0.8f, 0.1f, 0.1f}), 0.8f / std::sqrt(0.66f), 1e-5);
}

TEST(GainStageTest, TheGainFollowsSmoothlyQuickerDownThanUp) {
    GainStage stage;
    EXPECT_EQ(stage.gain(), 1);
    // Down: within one attack time it covers 1 - 1/e of the way, by frame sizes alike.
    GainStage coarse, fine;
    for (int i = 0; i < 5; ++i) coarse.Advance(0.2f, 0.02f);
    for (int i = 0; i < 10; ++i) fine.Advance(0.2f, 0.01f);
    EXPECT_NEAR(coarse.gain(), 0.2f + 0.8f * std::exp(-1.0f), 1e-4);
    EXPECT_NEAR(fine.gain(), coarse.gain(), 1e-4);
    // Each frame's step is small: no jump a listener hears as a click or a pump.
    float before = stage.gain();
    for (int i = 0; i < 50; ++i) {
        const float g = stage.Advance(0.2f, 1 / 60.0f);
        EXPECT_LT(before - g, 0.15f);
        EXPECT_GE(g, 0.2f) << "never overshoots";
        before = g;
    }
    EXPECT_NEAR(stage.gain(), 0.2f, 0.01f);
    // Up again: slower, after a release time still on its way.
    for (int i = 0; i < 5; ++i) stage.Advance(1, 0.02f);
    EXPECT_GT(stage.gain(), 0.2f);
    EXPECT_LT(stage.gain(), 0.2f + 0.8f * (1 - std::exp(-1.0f)));
    for (int i = 0; i < 200; ++i) stage.Advance(1, 0.02f);
    EXPECT_NEAR(stage.gain(), 1, 1e-3);
    // A stopped clock or nonsense leaves it where it is.
    stage.Advance(0.2f, 0);
    stage.Advance(std::nanf(""), 0.02f);
    stage.Advance(0.2f, std::nanf(""));
    EXPECT_NEAR(stage.gain(), 1, 1e-3);
    stage.Advance(0.2f, 1);
    stage.Reset();
    EXPECT_EQ(stage.gain(), 1);
}

}  // namespace
}  // namespace paddock::test
