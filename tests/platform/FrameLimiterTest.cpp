// The frame loop's pacing, computed for given clock readings: the wait that keeps frames at the
// interval, the ceiling that holds when no cap is set, and no catching up after a slow frame.
#include <gtest/gtest.h>

#include "engine/core/FrameLimiter.h"

namespace paddock {
namespace {

TEST(FrameLimiter, IntervalFollowsTheCapAndNeverFallsBelowTheCeiling) {
    struct Case {
        int cap, refresh;
        double fps;
    };
    for (const Case& c :
         {Case{30, 60, 30}, Case{60, 0, 60}, Case{144, 60, 144}, Case{120, 360, 120},
          // No cap: the ceiling, or a faster display's own rate.
          Case{0, 0, 240}, Case{0, 60, 240}, Case{0, 360, 360},
          // A cap above the ceiling (an edited profile) is held to it.
          Case{1000, 60, 240}}) {
        SCOPED_TRACE(std::to_string(c.cap) + " cap, " + std::to_string(c.refresh) + " Hz");
        EXPECT_DOUBLE_EQ(FrameLimiter::Interval(c.cap, c.refresh), 1.0 / c.fps);
    }
}

TEST(FrameLimiter, WaitsOutTheRestOfEachFrameWithoutDrift) {
    FrameLimiter limiter;
    const double interval = 1.0 / 60;
    double now = 100.0;
    EXPECT_EQ(limiter.WaitBeforeNextFrame(now, interval), 0) << "the first frame sets the beat";
    // Frames of 5 ms: each waits the rest of its 1/60 s, and the frames start on the beat.
    for (int frame = 1; frame <= 600; ++frame) {
        now += 0.005;
        const double wait = limiter.WaitBeforeNextFrame(now, interval);
        EXPECT_NEAR(wait, interval - 0.005, 1e-9) << frame;
        now += wait;
    }
    EXPECT_NEAR(now, 100.0 + 600 * interval, 1e-6) << "ten seconds at 60 frames a second";
}

TEST(FrameLimiter, ASlowFrameRestartsTheBeatInsteadOfRushingTheNextOnes) {
    FrameLimiter limiter;
    const double interval = 1.0 / 60;
    double now = 0;
    limiter.WaitBeforeNextFrame(now, interval);
    now += 0.1;  // a frame of 100 ms (a scene load)
    EXPECT_EQ(limiter.WaitBeforeNextFrame(now, interval), 0);
    now += 0.004;
    EXPECT_NEAR(limiter.WaitBeforeNextFrame(now, interval), interval - 0.004, 1e-9)
        << "the next frame gets its full interval again";
    // A frame that takes exactly its interval needs no wait.
    FrameLimiter exact;
    exact.WaitBeforeNextFrame(0, interval);
    EXPECT_EQ(exact.WaitBeforeNextFrame(interval, interval), 0);
}

}  // namespace
}  // namespace paddock
