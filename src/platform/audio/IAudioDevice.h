#pragma once
// What the audio classes need from a sound backend: voices (one playing clip each) and the
// listener. Backends (OpenAL, the recording device of headless runs) implement it and are
// installed here; with no device installed everything is silent and nothing fails.
#include <cstdint>
#include <memory>

#include "platform/Quaternion.h"
#include "platform/Vector3.h"

namespace paddock {

struct AudioClip;

class IAudioDevice {
  public:
    /// 0 is never a voice.
    using VoiceId = uint32_t;

    /// How a voice sounds; sent when it starts and again whenever its source changes.
    struct VoiceParams {
        float gain = 1;   ///< 0..1, the source's volume (× a one-shot's scale) × its group's
        float pitch = 1;  ///< playback-rate factor, > 0
        bool loop = false;
        float spatialBlend = 0;   ///< 0 fully 2D (no panning, no attenuation) .. 1 fully 3D
        float minDistance = 1;    ///< (m) full volume inside; gain falls as minDistance / distance
        float maxDistance = 500;  ///< (m) attenuation stops falling here
        Vector3 position;         ///< world position of the source
    };

    IAudioDevice() = default;
    virtual ~IAudioDevice();
    IAudioDevice(const IAudioDevice&) = delete;
    IAudioDevice& operator=(const IAudioDevice&) = delete;

    /// Starts `clip` from its beginning; returns 0 when it cannot play.
    virtual VoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip,
                               const VoiceParams& params) = 0;
    virtual void UpdateVoice(VoiceId voice, const VoiceParams& params) = 0;
    /// UpdateVoice while the voice plays; false, with nothing sent, once it has ended. Every
    /// source does this every frame, so a backend may answer it with one look-up.
    virtual bool UpdateVoiceIfPlaying(VoiceId voice, const VoiceParams& params) {
        if (!IsVoicePlaying(voice)) return false;
        UpdateVoice(voice, params);
        return true;
    }
    /// Stops a voice and frees it; the id is dead afterwards (also for finished voices).
    virtual void StopVoice(VoiceId voice) = 0;
    /// False once a non-looping voice has reached its clip's end.
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;
    /// (s) position inside the clip.
    virtual float VoiceTime(VoiceId voice) const = 0;

    /// The ear: world position and rotation (forward +Z, up +Y).
    virtual void SetListenerPose(Vector3 position, Quaternion rotation) = 0;
    /// Global gain over every voice.
    virtual void SetListenerGain(float gain) = 0;
    /// Called once a frame with the real time that passed; devices that mix on their own
    /// ignore it.
    virtual void Advance(float /*seconds*/) {}

    /// The device every audio class talks to; null means silence. Not owned.
    static void Install(IAudioDevice* device);
    static IAudioDevice* installed() { return installed_; }
    /// Changes on every Install, so voices started on an earlier device are forgotten.
    static uint64_t generation() { return generation_; }

  private:
    // Read by every source several times a frame.
    static inline IAudioDevice* installed_ = nullptr;
    static inline uint64_t generation_ = 1;
};

}  // namespace paddock
