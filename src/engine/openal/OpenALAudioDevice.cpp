#include "engine/openal/OpenALAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "platform/Debug.h"
#include "platform/Mathf.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/GainStage.h"

namespace paddock {

namespace {
// The handles are kept untyped in the members; these two give them their OpenAL types back.
ALCdevice* Dev(void* d) {
    return static_cast<ALCdevice*>(d);
}
ALCcontext* Ctx(void* c) {
    return static_cast<ALCcontext*>(c);
}

// Where a positioned loop (an engine, a skid, a nitro hiss) starts in its clip. Any point of a
// loop sounds the same, but a grid of cars whose engines all start at the beginning of one clip
// plays it in phase: the copies add up to one engine many times too loud, and the mix clips. Spread
// by the golden ratio, they add up as separate engines do.
int LoopStart(uint32_t voice, int samples) {
    const double spread = std::fmod(voice * 0.6180339887498949, 1.0);
    return std::clamp(static_cast<int>(spread * samples), 0, std::max(samples - 1, 0));
}
}  // namespace

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::OpenDefault() {
    std::unique_ptr<OpenALAudioDevice> d(new OpenALAudioDevice());
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        Debug::LogWarning(
            "Audio: no sound device could be opened; the game runs without sound "
            "(set ALSOFT_DRIVERS=null to silence OpenAL's own messages)");
        return d;
    }
    d->device_ = dev;
    // OpenAL Soft's limiter on the output: a crowd of loud voices is turned down for the moment
    // it would clip, instead of being cut off at full scale.
    const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    if (!d->CreateContext(attributes)) {
        Debug::LogWarning("Audio: the sound device refused a context; the game runs without sound");
        alcCloseDevice(dev);
        d->device_ = nullptr;
        return d;
    }
    ALCint rate = 0;
    alcGetIntegerv(dev, ALC_FREQUENCY, 1, &rate);
    d->sampleRate_ = rate;
    return d;
}

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::OpenLoopback(int sampleRate, int channels,
                                                                   std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::unique_ptr<OpenALAudioDevice>();
    };
    if (channels != 1 && channels != 2) return fail("loopback channels must be 1 or 2");
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        return fail("OpenAL has no ALC_SOFT_loopback extension (OpenAL Soft is needed)");
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    if (!openLoopback || !formatSupported || !alcGetProcAddress(nullptr, "alcRenderSamplesSOFT")) {
        return fail("OpenAL announces ALC_SOFT_loopback but lacks its functions");
    }
    ALCdevice* dev = openLoopback(nullptr);
    if (!dev) return fail("alcLoopbackOpenDeviceSOFT failed");
    ALCenum layout = channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    if (!formatSupported(dev, sampleRate, layout, ALC_FLOAT_SOFT)) {
        alcCloseDevice(dev);
        return fail("the loopback device cannot render " + std::to_string(channels) +
                    " float channels at " + std::to_string(sampleRate) + " Hz");
    }
    std::unique_ptr<OpenALAudioDevice> d(new OpenALAudioDevice());
    d->device_ = dev;
    d->loopback_ = true;
    d->sampleRate_ = sampleRate;
    d->channels_ = channels;
    // Mixed as the sound card mixes, limiter included (it leaves levels under full scale as they
    // are), but without HRTF, so levels and panning are exactly what was asked for.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 layout,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_TRUE,
                                 0};
    if (!d->CreateContext(attributes)) return fail("the loopback device refused a context");
    return d;
}

// Needs device_ to be set; null attributes ask for the defaults. The context is made current
// before the al calls, which act on whichever context is current.
bool OpenALAudioDevice::CreateContext(const int* attributes) {
    ALCcontext* ctx = alcCreateContext(Dev(device_), attributes);
    if (!ctx) return false;
    context_ = ctx;
    MakeCurrent();
    // Attenuation is ours (it blends with 2D); OpenAL only pans by direction.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32");
    // The format is looked up by name at run time; 0 and -1 both count as not found, and BufferFor
    // then converts samples to 16 bits.
    if (floatBuffers_) floatFormat_ = alGetEnumValue("AL_FORMAT_MONO_FLOAT32");
    floatBuffers_ = floatBuffers_ && floatFormat_ != 0 && floatFormat_ != -1;
    alListenerf(AL_GAIN, 1.0f);
    return true;
}

// The current context is shared by the process, and another device object may have switched it.
// Methods therefore call this before their al calls; Apply and BufferFor rely on their caller
// having done so.
void OpenALAudioDevice::MakeCurrent() const {
    if (context_ && alcGetCurrentContext() != Ctx(context_)) alcMakeContextCurrent(Ctx(context_));
}

OpenALAudioDevice::~OpenALAudioDevice() {
    // Takes itself out first, so the installed pointer does not outlive the object.
    if (IAudioDevice::installed() == this) IAudioDevice::Install(nullptr);
    if (context_) {
        MakeCurrent();
        // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
        // uses. The context is released before it is destroyed, and the device is closed last.
        for (auto& [id, v] : voices_) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        if (!freeSources_.empty()) {
            alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
        }
        for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Ctx(context_));
    }
    if (device_) alcCloseDevice(Dev(device_));
}

// Mixes the next `frames` frames and returns them interleaved: 480 frames in stereo are 960
// floats. The result is empty if this is not a loopback device or `frames` is not positive.
std::vector<float> OpenALAudioDevice::Render(int frames) {
    std::vector<float> out;
    if (!loopback_ || !context_ || frames <= 0) return out;
    static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    out.resize(static_cast<size_t>(frames) * channels_);
    MakeCurrent();
    render(Dev(device_), out.data(), frames);
    return out;
}

// Gives the clip's buffer, uploading its samples on first use, or 0 if OpenAL refuses. The cache
// is keyed by address, which a new clip may reuse after an old one dies, so the weak pointer has
// to confirm that it is the same clip.
unsigned OpenALAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        if (it->second.clip.lock() == clip) return it->second.buffer;
        // The address now belongs to another clip; the old one is gone and nothing plays it.
        alDeleteBuffers(1, &it->second.buffer);
        buffers_.erase(it);
    }
    // Clips made in code come and go; drop buffers whose clip has died.
    for (auto b = buffers_.begin(); b != buffers_.end();) {
        if (b->second.clip.expired()) {
            alDeleteBuffers(1, &b->second.buffer);
            b = buffers_.erase(b);
        } else {
            ++b;
        }
    }
    ALuint buffer = 0;
    // Clears any older error, so that the check below speaks for this call alone.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto bytes = static_cast<ALsizei>(clip->samples.size() * sizeof(float));
    if (floatBuffers_) {
        alBufferData(buffer, floatFormat_, clip->samples.data(), bytes, clip->frequency);
    } else {
        std::vector<int16_t> pcm(clip->samples.size());
        for (size_t i = 0; i < pcm.size(); ++i) {
            // Clamped because a sample of 1.2 would become 39320, too large for 16 bits; 1.0 gives
            // 32767 and -1.0 gives -32767.
            pcm[i] = static_cast<int16_t>(
                std::lround(Mathf::Clamp(clip->samples[i], -1.0f, 1.0f) * 32767.0f));
        }
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency);
    }
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Debug::LogError("Audio: OpenAL refused the samples of clip '" + clip->name + "'");
        return 0;
    }
    // Stored only after the upload worked, so a refused clip is tried afresh next time.
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
}

void OpenALAudioDevice::Apply(unsigned source, const VoiceParams& p) const {
    // Where the voice is, seen from the listener (x right, y up, z forward).
    Vector3 rel = Quaternion::Inverse(listenerRotation_) * (p.position - listenerPosition_);
    float distance = rel.magnitude();
    float blend = Mathf::Clamp01(p.spatialBlend);
    // The same attenuation the mixer's gain staging reckons with.
    float gain = p.gain * GainStage::Attenuation(distance, blend, p.minDistance, p.maxDistance);
    // A 2D voice sits straight ahead; a 3D one in its direction; a blend in between.
    Vector3 ahead{0, 0, 1};
    Vector3 dir = ahead;
    if (distance > 1e-4f && blend > 0) {
        dir = Vector3::LerpUnclamped(ahead, rel / distance, blend);
        dir = dir.magnitude() > 1e-4f ? dir.normalized() : ahead;
    }
    alSourcef(source, AL_GAIN, Mathf::Clamp01(gain));
    alSourcef(source, AL_PITCH, p.pitch);
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // OpenAL looks down -Z.
    alSource3f(source, AL_POSITION, dir.x, dir.y, -dir.z);
}

IAudioDevice::VoiceId OpenALAudioDevice::StartVoice(const std::shared_ptr<const AudioClip>& clip,
                                                    const VoiceParams& params) {
    if (!context_ || !clip || clip->samples.empty() || clip->frequency <= 0) return 0;
    MakeCurrent();
    ALuint buffer = BufferFor(clip);
    if (!buffer) return 0;
    ALuint source = 0;
    if (!freeSources_.empty()) {
        source = freeSources_.back();
        freeSources_.pop_back();
    } else {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            if (!warnedNoSource_) {
                Debug::LogWarning(
                    "Audio: OpenAL has no free source; further sounds are dropped "
                    "while " +
                    std::to_string(voices_.size()) + " play");
                warnedNoSource_ = true;
            }
            return 0;
        }
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, params);
    VoiceId id = nextId_++;
    if (params.loop && params.spatialBlend > 0) {
        alSourcei(source, AL_SAMPLE_OFFSET, static_cast<ALint>(LoopStart(id, clip->sampleCount())));
    }
    alSourcePlay(source);
    voices_[id] = {source, clip, params};
    return id;
}

void OpenALAudioDevice::UpdateVoice(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    MakeCurrent();
    // Kept because SetListenerPose needs the latest parameters to place the voice again.
    it->second.params = params;
    Apply(it->second.source, params);
}

void OpenALAudioDevice::StopVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    MakeCurrent();
    alSourceStop(it->second.source);
    // Detaches the buffer; a pooled source still holding it would keep BufferFor from deleting it.
    alSourcei(it->second.source, AL_BUFFER, 0);
    freeSources_.push_back(it->second.source);
    voices_.erase(it);
    warnedNoSource_ = false;
}

// A voice that ran out is still in voices_, so the answer comes from the source's state.
bool OpenALAudioDevice::IsVoicePlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenALAudioDevice::VoiceTime(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0.0f;
    MakeCurrent();
    ALfloat seconds = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALAudioDevice::SetListenerPose(Vector3 position, Quaternion rotation) {
    // An unmoved listener costs nothing; otherwise all voices would be sent to OpenAL again.
    if (position == listenerPosition_ && rotation == listenerRotation_) return;
    listenerPosition_ = position;
    listenerRotation_ = rotation;
    if (!context_) return;
    MakeCurrent();
    // Voices are placed relative to the ear, so a moved ear moves them all.
    for (auto& [id, v] : voices_) Apply(v.source, v.params);
}

void OpenALAudioDevice::SetListenerGain(float gain) {
    if (!context_) return;
    MakeCurrent();
    // Scales the whole mix inside OpenAL, so the voices need not be applied again.
    alListenerf(AL_GAIN, Mathf::Clamp01(gain));
}

}  // namespace paddock
