/*
 * Keeps the group volumes and the loop gain as process-wide values, limited to 0..1 when set.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/Mathf.h"

namespace paddock {

namespace {
float g_volumes[2] = {1.0f, 1.0f};
float g_loopGain = 1.0f;

int Index(AudioMixer::Group group) {
    return group == AudioMixer::Group::Music ? 1 : 0;
}
}  // namespace

float AudioMixer::volume(Group group) {
    return g_volumes[Index(group)];
}

void AudioMixer::SetVolume(Group group, float volume) {
    // NaN or infinity silences the group; 1.5 becomes 1.
    g_volumes[Index(group)] = std::isfinite(volume) ? Mathf::Clamp01(volume) : 0.0f;
}

float AudioMixer::loopGain() {
    return g_loopGain;
}

void AudioMixer::SetLoopGain(float gain) {
    // Here a non-finite gain falls back to 1, leaving loops unreduced.
    g_loopGain = std::isfinite(gain) ? Mathf::Clamp01(gain) : 1.0f;
}

}  // namespace paddock
