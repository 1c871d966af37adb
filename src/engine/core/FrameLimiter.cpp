#include "engine/core/FrameLimiter.h"

#include <algorithm>

namespace paddock {

double FrameLimiter::Interval(int cap, int refreshRate) {
    if (cap > 0) return 1.0 / std::min(cap, kCeiling);
    // A display faster than the ceiling is followed up to its own rate.
    return 1.0 / std::max(kCeiling, refreshRate);
}

double FrameLimiter::WaitBeforeNextFrame(double now, double interval) {
    if (frameStart_ < 0 || interval <= 0) {
        frameStart_ = now;
        return 0;
    }
    const double due = frameStart_ + interval;
    if (now >= due) {
        frameStart_ = now;
        return 0;
    }
    frameStart_ = due;
    return due - now;
}

}  // namespace paddock
