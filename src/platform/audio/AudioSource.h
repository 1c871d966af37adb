#pragma once
// Plays clips from its object's position: one main clip (Play/Stop, may loop) and any number
// of overlapping one-shots. The audio system sends the fields to the device every frame, so
// a change of volume or pitch is heard from the next frame on; volume is kept within 0..1. A
// source sounds at its volume times the volume of its mixer group (effects unless set).
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/IAudioDevice.h"

namespace paddock {

class AudioSource : public Component {
  public:
    static void Reflect(TypeBuilder<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("loop", &AudioSource::loop)
            .Field("spatialBlend", &AudioSource::spatialBlend)
            .Field("minDistance", &AudioSource::minDistance)
            .Field("maxDistance", &AudioSource::maxDistance)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Field("mute", &AudioSource::mute)
            .Field("output", &AudioSource::output);
    }

    std::shared_ptr<AudioClip> clip;
    float volume = 1;  ///< 0..1
    float pitch = 1;   ///< playback-rate factor
    bool loop = false;
    float spatialBlend = 0;   ///< 0 fully 2D .. 1 fully 3D
    float minDistance = 1;    ///< (m)
    float maxDistance = 500;  ///< (m)
    bool playOnAwake = true;  ///< start `clip` when enabled
    bool mute = false;
    AudioMixer::Group output = AudioMixer::Group::Effects;

    /// (Re)starts `clip` from its beginning.
    void Play();
    /// Stops the main clip and every one-shot.
    void Stop();
    /// Plays `oneShot` once on top of whatever this source plays; volume × `volumeScale`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// True while the main clip or a one-shot is sounding.
    bool isPlaying() const;
    /// (s) position of the main clip.
    float time() const;

    /// Plays `clip` once at `position` from a temporary object "One shot audio", fully 3D,
    /// which is destroyed when the clip ends.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vector3 position,
                                float volume = 1.0f);

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;

    // Audio system side.
    /// Every enabled source of the running scene.
    static const std::vector<AudioSource*>& enabledSources();
    /// Sends the current fields and position to the device and frees finished voices.
    void SyncVoices();
    /// How loud its looping main clip of the effects group is heard at `listener`: the clip's
    /// peak × volume × distance attenuation, before any mixer volume; 0 for anything else
    /// (not playing, muted, music, one-shots).
    float LoopLevel(Vector3 listener) const;

  private:
    struct OneShot {
        IAudioDevice::VoiceId voice;
        float volumeScale;
    };
    /// For the main clip, or for a one-shot (never looping, never staged).
    IAudioDevice::VoiceParams Params(float volumeScale, bool oneShot) const;
    /// The same with the source's own gain worked out already; the group's (and, for a staged
    /// loop, the mixer's loop gain) is applied here.
    IAudioDevice::VoiceParams ParamsWithGain(float gain, bool oneShot) const;
    /// Its main clip is one of the effects' loops the mixer stages.
    bool StagedLoop() const;
    /// The installed device, after forgetting voices that belong to an earlier one.
    IAudioDevice* Device() const;
    void StopAll();

    mutable IAudioDevice::VoiceId main_ = 0;
    mutable std::vector<OneShot> oneShots_;
    mutable uint64_t deviceGeneration_ = 0;
};

}  // namespace paddock
