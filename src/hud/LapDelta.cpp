/*
 * Times a lap at evenly spaced distances and compares it with a reference lap. StartLap sets the
 * spacing and clears the times, Sample fills the boundaries before the line, and FinishLap fills
 * the last one and may make the lap the reference. DeltaAt subtracts the two lists; TrendOf and
 * Format round alike, so arrow and text agree.
 */
#include "hud/LapDelta.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace paddock {

void LapDelta::StartLap(float lapLength) {
    sectorLength_ = lapLength > 0 ? lapLength / static_cast<float>(sectors_) : 0;
    lastDistance_ = 0;
    lastTime_ = 0;
    last_ = -1;
    current_.assign(sectors_, -1.0f);
}

void LapDelta::Sample(float lapDistance, float lapTime) {
    if (sectorLength_ <= 0 || current_.empty()) return;
    // Equal distances are turned away too, which keeps the divisor below above zero.
    if (lapDistance <= lastDistance_) return;
    // Boundaries before the line only; the line is the lap counter's to call.
    while (last_ + 1 < sectors_ - 1) {
        // Boundary k lies k + 1 sectors into the lap, so with last_ at -1 the first is one sector
        // away. One long step may pass several.
        const float boundary = sectorLength_ * static_cast<float>(last_ + 2);
        if (lapDistance < boundary) break;
        // With a boundary at 100 m and samples of 90 m at 3 s and 110 m at 4 s, f is 0.5 and the
        // time 3.5 s.
        const float f = (boundary - lastDistance_) / (lapDistance - lastDistance_);
        current_[last_ + 1] = lastTime_ + (lapTime - lastTime_) * f;
        ++last_;
    }
    lastDistance_ = lapDistance;
    lastTime_ = lapTime;
}

void LapDelta::FinishLap(float lapTime) {
    if (current_.empty()) return;
    current_[sectors_ - 1] = lapTime;
    last_ = sectors_ - 1;
    bool complete = true;
    for (float t : current_) complete &= t >= 0;
    if (complete && (reference_.empty() || lapTime < reference_.back())) reference_ = current_;
}

void LapDelta::SetReference(std::vector<float> times) {
    if (static_cast<int>(times.size()) != sectors_) times.clear();
    reference_ = std::move(times);
}

bool LapDelta::DeltaAt(int k, float& delta) const {
    if (k < 0 || k >= sectors_ || reference_.empty() || current_.empty()) return false;
    if (current_[k] < 0 || reference_[k] < 0) return false;
    delta = current_[k] - reference_[k];
    return true;
}

LapDelta::Trend LapDelta::TrendOf(float delta) {
    const long hundredths = std::lround(delta * 100.0f);
    return hundredths > 0 ? Trend::Slower : hundredths < 0 ? Trend::Faster : Trend::Even;
}

std::string LapDelta::Format(float delta) {
    const long hundredths = std::lround(delta * 100.0f);
    char buf[32];
    // The sign is written apart from the digits because -5 / 100 is 0 and would lose it. It
    // follows the rounded value, so -0.004 prints as "+0.00".
    std::snprintf(buf, sizeof buf, "%s%ld.%02ld", hundredths < 0 ? "\xE2\x88\x92" : "+",
                  std::labs(hundredths) / 100, std::labs(hundredths) % 100);
    return buf;
}

}  // namespace paddock
