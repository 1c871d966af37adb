/*
 * Works out one shared gain for a set of loops: sources are attenuated by distance, their levels
 * are added by power, and the sum sets a target that the stored gain follows from call to call.
 */
#include "platform/audio/GainStage.h"

#include <algorithm>
#include <cmath>

#include "platform/Mathf.h"

namespace paddock {

float GainStage::Attenuation(float distance, float spatialBlend, float minDistance,
                             float maxDistance) {
    float rolloff = 1.0f;
    if (distance > minDistance) {
        rolloff = minDistance > 0 ? minDistance / std::min(distance, maxDistance) : 0.0f;
    }
    return Mathf::Lerp(1.0f, rolloff, Mathf::Clamp01(spatialBlend));
}

float GainStage::CombinedLevel(const std::vector<float>& levels) {
    double power = 0;
    for (float l : levels) {
        if (std::isfinite(l) && l > 0) power += static_cast<double>(l) * l;
    }
    return static_cast<float>(std::sqrt(power));
}

float GainStage::TargetGain(const std::vector<float>& levels) {
    float loudest = 0;
    for (float l : levels) {
        if (std::isfinite(l)) loudest = std::max(loudest, l);
    }
    const float combined = CombinedLevel(levels);
    // Four loops at 0.3 combine to 0.6, so room 0.3 gives a gain of 0.5.
    const float room = std::max(kHeadroom, loudest);
    return combined <= room ? 1.0f : room / combined;
}

float GainStage::Advance(float target, float seconds) {
    target = std::isfinite(target) ? Mathf::Clamp01(target) : gain_;
    if (!std::isfinite(seconds) || seconds <= 0) return gain_;
    const float tau = target < gain_ ? kAttack : kRelease;
    // The exponential step makes the result independent of frame length; one kAttack of time
    // closes about 63% of the gap.
    gain_ += (target - gain_) * (1.0f - std::exp(-seconds / tau));
    return gain_;
}

}  // namespace paddock
