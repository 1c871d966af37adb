/*
 * Owns the sound device, makes it the installed one and drives it in two steps per frame:
 * BeginFrame advances its clock, then EndFrame passes on the listener, the volume and the sources.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/ClipSynth.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace paddock {

AudioSystem::AudioSystem(std::unique_ptr<IAudioDevice> device) : device_(std::move(device)) {
    ClipSynth::RegisterLoader();
    IAudioDevice::Install(device_.get());
}

AudioSystem::~AudioSystem() {
    // Uninstalls only its own device, so one installed later stays; this runs before device_ frees
    // the object.
    if (IAudioDevice::installed() == device_.get()) IAudioDevice::Install(nullptr);
}

void AudioSystem::BeginFrame(Scene&) {
    // Sound runs on real time: a paused game (time scale 0) is silenced, not frozen.
    if (device_) device_->Advance(Time::unscaledDeltaTime());
}

void AudioSystem::EndFrame(Scene&) {
    if (!device_) return;
    if (AudioListener* ear = AudioListener::current()) {
        device_->SetListenerPose(ear->transform()->position(), ear->transform()->rotation());
    }
    device_->SetListenerGain(AudioListener::volume());
    for (AudioSource* s : AudioSource::enabledSources()) s->SyncVoices();
}

}  // namespace paddock
