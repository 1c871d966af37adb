/*
 * Holds the global listener volume and the list of enabled listeners. Enabling appends and
 * disabling removes, so the front entry is the current one and the next takes over when it goes.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/Mathf.h"
#include "platform/audio/IAudioDevice.h"

namespace paddock {

namespace {
float g_volume = 1.0f;
}  // namespace

float AudioListener::volume() {
    return g_volume;
}

void AudioListener::SetVolume(float volume) {
    g_volume = Mathf::Clamp01(volume);
    // The value is stored even without a device, because IAudioDevice::Install passes it to the
    // next one.
    if (IAudioDevice* d = IAudioDevice::installed()) d->SetListenerGain(g_volume);
}

std::vector<AudioListener*>& AudioListener::enabledListeners() {
    static auto* listeners = new std::vector<AudioListener*>;  // outlives static destruction
    return *listeners;
}

AudioListener* AudioListener::current() {
    auto& l = enabledListeners();
    return l.empty() ? nullptr : l.front();
}

void AudioListener::OnEnable() {
    enabledListeners().push_back(this);
}

void AudioListener::OnDisable() {
    auto& l = enabledListeners();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

PADDOCK_REGISTER_COMPONENT(AudioListener)

}  // namespace paddock
