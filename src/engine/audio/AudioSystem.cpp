/*
 * Drives the sound device from the engine's frame hooks and owns it, while the audio classes reach
 * it through a global install. BeginFrame advances the device; EndFrame hands it the listener,
 * settles the loop gain, then syncs the enabled sources' voices.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/ClipSynth.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

namespace paddock {

AudioSystem::AudioSystem(std::unique_ptr<IAudioDevice> device) : device_(std::move(device)) {
    ClipSynth::RegisterLoader();
    IAudioDevice::Install(device_.get());
    AudioMixer::SetLoopGain(1);
}

AudioSystem::~AudioSystem() {
    // Another system may have installed its own device since; clearing that one would take it from
    // the audio classes.
    if (IAudioDevice::installed() == device_.get()) IAudioDevice::Install(nullptr);
    AudioMixer::SetLoopGain(1);
}

void AudioSystem::BeginFrame(Scene&) {
    // Sound runs on real time: a paused game (time scale 0) is silenced, not frozen.
    if (device_) device_->Advance(Time::unscaledDeltaTime());
}

void AudioSystem::StageLoops() {
    const AudioListener* ear = AudioListener::current();
    // With no listener, loop levels are measured from the world origin.
    const Vector3 at = ear ? ear->transform()->position() : Vector3::zero();
    levels_.clear();
    for (const AudioSource* s : AudioSource::enabledSources()) {
        if (float level = s->LoopLevel(at); level > 0) levels_.push_back(level);
    }
    const float target = GainStage::TargetGain(levels_);
    AudioMixer::SetLoopGain(stage_.Advance(target, Time::unscaledDeltaTime()));
}

void AudioSystem::EndFrame(Scene&) {
    // Without a device no loops are staged, so this system leaves the loop gain at the
    // constructor's 1.
    if (!device_) return;
    if (AudioListener* ear = AudioListener::current()) {
        device_->SetListenerPose(ear->transform()->position(), ear->transform()->rotation());
    }
    device_->SetListenerGain(AudioListener::volume());
    StageLoops();
    for (AudioSource* s : AudioSource::enabledSources()) s->SyncVoices();
}

}  // namespace paddock
