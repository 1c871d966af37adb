#pragma once
// The sound device on OpenAL Soft. Each voice is one OpenAL source playing the clip's buffer;
// distance attenuation and the 2D/3D blend are worked out here, so OpenAL only pans and mixes.
// A positioned loop starts at a spread point of its clip, so that copies of it (a grid of
// engines) do not sound in phase; OpenAL Soft's output limiter keeps the mix under full scale.
// Without a sound card the device logs once and stays silent.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/IAudioDevice.h"

namespace paddock {

class OpenALAudioDevice : public IAudioDevice {
  public:
    /// The system's default output. Never null: on failure it is a silent device.
    static std::unique_ptr<OpenALAudioDevice> OpenDefault();
    /// A device that mixes into memory (ALC_SOFT_loopback) at `sampleRate` with 1 or 2 float
    /// channels. Null with `error` filled when the extension or the format is missing.
    static std::unique_ptr<OpenALAudioDevice> OpenLoopback(int sampleRate, int channels,
                                                           std::string* error);
    ~OpenALAudioDevice() override;

    /// No device could be opened: every call does nothing.
    bool silent() const { return context_ == nullptr; }
    bool loopback() const { return loopback_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    /// Loopback only: mixes the next `frames` sample frames (interleaved channels).
    std::vector<float> Render(int frames);

    VoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip,
                       const VoiceParams& params) override;
    void UpdateVoice(VoiceId voice, const VoiceParams& params) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    float VoiceTime(VoiceId voice) const override;
    void SetListenerPose(Vector3 position, Quaternion rotation) override;
    void SetListenerGain(float gain) override;

  private:
    OpenALAudioDevice() = default;
    bool CreateContext(const int* attributes);
    void MakeCurrent() const;
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Apply(unsigned source, const VoiceParams& params) const;

    struct Voice {
        unsigned source;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer's data alive while playing
        VoiceParams params;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer;
    };

    // ALCdevice* and ALCcontext*, untyped so that users of this header need no OpenAL headers.
    void* device_ = nullptr;
    void* context_ = nullptr;
    bool loopback_ = false;
    bool floatBuffers_ = false;
    int floatFormat_ = 0;
    int sampleRate_ = 0;
    int channels_ = 2;
    std::map<VoiceId, Voice> voices_;
    std::vector<unsigned> freeSources_;
    std::map<const AudioClip*, Buffer> buffers_;
    VoiceId nextId_ = 1;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_ = Quaternion::identity();
    bool warnedNoSource_ = false;
};

}  // namespace paddock
