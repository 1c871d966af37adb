#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/audio/GainStage.h"

namespace paddock {

namespace {
std::vector<AudioSource*>& Registry() {
    // Never destroyed: template sources are torn down during static destruction.
    static auto* sources = new std::vector<AudioSource*>;
    return *sources;
}
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

const std::vector<AudioSource*>& AudioSource::enabledSources() {
    return Registry();
}

IAudioDevice* AudioSource::Device() const {
    if (deviceGeneration_ != IAudioDevice::generation()) {
        main_ = 0;
        oneShots_.clear();
        deviceGeneration_ = IAudioDevice::generation();
    }
    return IAudioDevice::installed();
}

IAudioDevice::VoiceParams AudioSource::Params(float volumeScale, bool oneShot) const {
    return ParamsWithGain(mute ? 0.0f : Mathf::Clamp01(Finite(volume, 0) * Finite(volumeScale, 0)),
                          oneShot);
}

bool AudioSource::StagedLoop() const {
    return loop && output == AudioMixer::Group::Effects;
}

IAudioDevice::VoiceParams AudioSource::ParamsWithGain(float gain, bool oneShot) const {
    IAudioDevice::VoiceParams p;
    p.gain = gain * AudioMixer::volume(output);
    if (!oneShot && StagedLoop()) p.gain *= AudioMixer::loopGain();
    // Backends play forwards only; a silly rate would stall or alias.
    p.pitch = Mathf::Clamp(Finite(pitch, 1), 0.01f, 8.0f);
    p.loop = oneShot ? false : loop;
    p.spatialBlend = Mathf::Clamp01(Finite(spatialBlend, 0));
    p.minDistance = std::max(0.0f, Finite(minDistance, 1));
    p.maxDistance = std::max(p.minDistance, Finite(maxDistance, 500));
    p.position = gameObject() ? transform()->position() : Vector3::zero();
    return p;
}

void AudioSource::Play() {
    IAudioDevice* d = Device();
    if (!d) return;
    if (main_) {
        d->StopVoice(main_);
        main_ = 0;
    }
    if (!clip || clip->samples.empty() || !isActiveAndEnabled()) return;
    main_ = d->StartVoice(clip, Params(1, false));
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    IAudioDevice* d = Device();
    if (!d || !oneShot || oneShot->samples.empty() || !isActiveAndEnabled()) return;
    IAudioDevice::VoiceParams p = Params(volumeScale, true);
    if (IAudioDevice::VoiceId v = d->StartVoice(oneShot, p)) oneShots_.push_back({v, volumeScale});
}

void AudioSource::StopAll() {
    IAudioDevice* d = Device();
    if (d) {
        if (main_) d->StopVoice(main_);
        for (const OneShot& o : oneShots_) d->StopVoice(o.voice);
    }
    main_ = 0;
    oneShots_.clear();
}

void AudioSource::Stop() {
    StopAll();
}

bool AudioSource::isPlaying() const {
    IAudioDevice* d = Device();
    if (!d) return false;
    if (main_ && d->IsVoicePlaying(main_)) return true;
    for (const OneShot& o : oneShots_) {
        if (d->IsVoicePlaying(o.voice)) return true;
    }
    return false;
}

float AudioSource::time() const {
    IAudioDevice* d = Device();
    return d && main_ ? d->VoiceTime(main_) : 0.0f;
}

void AudioSource::SyncVoices() {
    IAudioDevice* d = Device();
    // Written values read back as heard, like any clamped audio property.
    volume = Mathf::Clamp01(Finite(volume, 0));
    if (!d) return;
    // The volume is within 0..1 now, so the main clip's gain (volume × 1, kept within 0..1)
    // is the volume itself.
    if (main_ && !d->UpdateVoiceIfPlaying(main_, ParamsWithGain(mute ? 0.0f : volume, false))) {
        d->StopVoice(main_);
        main_ = 0;
    }
    if (oneShots_.empty()) return;  // as for most sources in most frames
    std::erase_if(oneShots_, [&](const OneShot& o) {
        IAudioDevice::VoiceParams p = Params(o.volumeScale, true);
        if (d->UpdateVoiceIfPlaying(o.voice, p)) return false;
        d->StopVoice(o.voice);
        return true;
    });
}

float AudioSource::LoopLevel(Vector3 listener) const {
    if (!main_ || mute || !clip || !StagedLoop() || deviceGeneration_ != IAudioDevice::generation())
        return 0.0f;
    const Vector3 at = gameObject() ? transform()->position() : Vector3::zero();
    const float minD = std::max(0.0f, Finite(minDistance, 1));
    const float maxD = std::max(minD, Finite(maxDistance, 500));
    return Mathf::Clamp01(Finite(volume, 0)) * clip->peak() *
           GainStage::Attenuation((at - listener).magnitude(), Finite(spatialBlend, 0), minD, maxD);
}

void AudioSource::OnEnable() {
    Registry().push_back(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    StopAll();
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// A source torn down without OnDisable (never enabled, or removed by a loader) still lets
// go of its voices and its place in the list.
AudioSource::~AudioSource() {
    OnDisable();
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vector3 position,
                                  float volume) {
    if (!clip) return;
    GameObject* go = GameObject::Create("One shot audio");
    if (!go) return;
    go->transform()->SetPosition(position);
    AudioSource* source = go->AddComponent<AudioSource>();
    source->clip = clip;
    source->spatialBlend = 1;
    source->volume = volume;
    source->Play();
    // The object lives for the clip's length in game time; a stopped clock must not keep it
    // forever, so the scale is floored as the clip still plays in real time.
    Object::Destroy(go, clip->length() * std::max(Time::timeScale(), 0.01f));
}

PADDOCK_REGISTER_COMPONENT(AudioSource)

}  // namespace paddock
