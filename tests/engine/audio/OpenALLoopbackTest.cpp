// The OpenAL backend, rendered through OpenAL Soft's loopback device: what comes out has the
// level, pitch, attenuation and panning the sources and their groups asked for, a crowd of loud
// voices stays under full scale, and copies of a positioned loop do not sound in phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "AudioTestScene.h"
#include "engine/openal/OpenALAudioDevice.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"

namespace paddock::test {
namespace {

constexpr int kRate = 48000;

// A clean sine: `amplitude`, `hz`, one second.
std::shared_ptr<AudioClip> Sine(float amplitude, float hz) {
    std::vector<float> s(kRate);
    for (int i = 0; i < kRate; ++i) s[i] = amplitude * std::sin(6.283185307f * hz * i / kRate);
    return AudioClip::Create("Sine", std::move(s), kRate);
}

struct Measure {
    double rms = 0;
    double hz = 0;
};
// Channel `ch` of interleaved `frames`, skipping the first 10 ms (voices ramp in).
Measure Analyse(const std::vector<float>& out, int channels, int ch) {
    size_t frames = out.size() / channels, skip = kRate / 100;
    double sum = 0;
    int crossings = 0;
    for (size_t i = skip; i < frames; ++i) {
        float s = out[i * channels + ch];
        sum += double(s) * s;
        if (i > skip && out[(i - 1) * channels + ch] < 0 && s >= 0) ++crossings;
    }
    double seconds = double(frames - skip) / kRate;
    return {std::sqrt(sum / (frames - skip)), crossings / seconds};
}

class OpenALLoopback : public ::testing::Test {
  protected:
    OpenALLoopback() : engine(AudioTestScene::Options()) { AudioTestScene::ResetVolumes(); }
    ~OpenALLoopback() override { AudioTestScene::ResetVolumes(); }

    // The engine's audio system on a loopback device.
    OpenALAudioDevice* Open(int channels) {
        EngineAssembly::Systems built =
            EngineAssembly::Assemble(engine, {.sound = EngineAssembly::Sound::Loopback,
                                              .loopbackRate = kRate,
                                              .loopbackChannels = channels,
                                              .physics = false,
                                              .input = false});
        // No skipping: without loopback rendering the OpenAL backend is untested.
        if (!built.openal)
            ADD_FAILURE() << "OpenAL loopback rendering is unavailable: " << built.error;
        return built.openal;
    }
    AudioSource* Source(Vector3 at) {
        GameObject* go = GameObject::Create("Speaker");
        go->transform()->SetPosition(at);
        AudioSource* s = go->AddComponent<AudioSource>();
        s->clip = Sine(0.8f, 440);
        s->loop = true;
        return s;
    }

    // OpenAL glides to new gains and positions; measure once it has arrived.
    static std::vector<float> Settled(OpenALAudioDevice* al) {
        al->Render(kRate / 10);
        return al->Render(kRate / 4);
    }

    Engine engine;
};

TEST_F(OpenALLoopback, LevelAndPitchAreWhatTheSourceAsks) {
    OpenALAudioDevice* al = Open(1);
    ASSERT_TRUE(al);
    engine.NewScene("Test");
    struct Case {
        float volume, pitch, listener;
    };
    for (Case c : {Case{1, 1, 1}, Case{0.5f, 1.5f, 0.5f}, Case{0.25f, 0.75f, 1}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pitch " << c.pitch
                                        << " listener " << c.listener);
        AudioSource* s = Source({});
        s->volume = c.volume;
        s->pitch = c.pitch;
        AudioListener::SetVolume(c.listener);
        s->Play();
        engine.RunFrames(1);
        Measure m = Analyse(Settled(al), 1, 0);
        EXPECT_NEAR(m.rms, 0.8 / std::sqrt(2.0) * c.volume * c.listener, 0.03 * m.rms + 1e-4);
        EXPECT_NEAR(m.hz, 440 * c.pitch, 0.01 * 440 * c.pitch + 3);
        Object::Destroy(s->gameObject());
        engine.RunFrames(1);
    }
    AudioListener::SetVolume(0);  // pause
    AudioSource* s = Source({});
    s->Play();
    engine.RunFrames(1);
    EXPECT_LT(Analyse(al->Render(kRate / 10), 1, 0).rms, 1e-6);
}

TEST_F(OpenALLoopback, TheMusicAndEffectsGroupsScaleTheirSources) {
    OpenALAudioDevice* al = Open(1);
    ASSERT_TRUE(al);
    engine.NewScene("Test");
    struct Case {
        AudioMixer::Group output;
        float music, effects, heard;
    };
    const Case cases[] = {
        {AudioMixer::Group::Effects, 1, 0.5f, 0.5f},
        {AudioMixer::Group::Effects, 0, 1, 1},
        {AudioMixer::Group::Music, 0.25f, 1, 0.25f},
        {AudioMixer::Group::Music, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " effects " << c.effects);
        AudioSource* s = Source({});
        s->output = c.output;
        s->Play();
        AudioMixer::SetVolume(AudioMixer::Group::Music, c.music);
        AudioMixer::SetVolume(AudioMixer::Group::Effects, c.effects);
        engine.RunFrames(1);
        EXPECT_NEAR(Analyse(Settled(al), 1, 0).rms, 0.8 / std::sqrt(2.0) * c.heard, 0.01);
        Object::Destroy(s->gameObject());
        engine.RunFrames(1);
    }
}

TEST_F(OpenALLoopback, ACrowdOfLoudVoicesIsLimitedNotClipped) {
    OpenALAudioDevice* al = Open(2);
    ASSERT_TRUE(al);
    engine.NewScene("Test");
    // Ten in step, eight times full scale together, from their very first sample.
    for (int i = 0; i < 10; ++i) Source({})->Play();
    engine.RunFrames(1);
    float peak = 0;
    for (float v : al->Render(kRate / 2)) peak = std::max(peak, std::abs(v));
    // Held at full scale, give or take the last bit of a float (a sound card's integer samples
    // are clamped there anyway).
    EXPECT_LE(peak, 1.0f + 1e-6f);
    EXPECT_GT(peak, 0.8f) << "turned down to the limit, not to silence";
}

TEST_F(OpenALLoopback, PositionedLoopsStartApartAndDoNotAddUpInPhase) {
    OpenALAudioDevice* al = Open(1);
    ASSERT_TRUE(al);
    engine.NewScene("Test");
    // A second of noise looped: copies that start at one point add up to N times one copy;
    // copies spread over the loop add up as separate sounds do, to about √N times.
    std::vector<float> hiss(kRate);
    uint32_t state = 12345;
    for (float& v : hiss) {
        state = state * 1664525u + 1013904223u;
        v = 0.02f * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
    auto clip = AudioClip::Create("Hiss", std::move(hiss), kRate);
    auto play = [&](int copies, float spatialBlend) {
        std::vector<AudioSource*> sources;
        for (int i = 0; i < copies; ++i) {
            AudioSource* s = Source({0, 0, 0.5f});
            s->clip = clip;
            s->spatialBlend = spatialBlend;
            s->Play();
            sources.push_back(s);
        }
        engine.RunFrames(1);
        const double rms = Analyse(Settled(al), 1, 0).rms;
        std::vector<float> times;
        for (AudioSource* s : sources) {
            times.push_back(s->time());
            Object::Destroy(s->gameObject());
        }
        engine.RunFrames(1);
        return std::make_pair(rms, times);
    };
    const double one = play(1, 1).first;
    auto [sixteen, times] = play(16, 1);
    EXPECT_GT(sixteen / one, 3.0);
    EXPECT_LT(sixteen / one, 6.0) << "16 in phase would be 16 times one";
    std::sort(times.begin(), times.end());
    EXPECT_GT(times.back() - times.front(), 0.5f) << "spread over the loop";

    // Music and other 2D loops start at their beginning.
    auto [flat, flatTimes] = play(4, 0);
    EXPECT_NEAR(flat / one, 4.0, 0.2);
    for (float t : flatTimes) EXPECT_NEAR(t, flatTimes.front(), 1e-4f);
}

TEST_F(OpenALLoopback, DistanceAttenuatesAndDirectionPans) {
    OpenALAudioDevice* al = Open(2);
    ASSERT_TRUE(al);
    engine.NewScene("Test");
    GameObject* ear = GameObject::Create("Camera");
    ear->AddComponent<AudioListener>();

    AudioSource* s = Source({0, 0, 1});
    s->spatialBlend = 1;
    s->minDistance = 1;
    s->Play();
    engine.RunFrames(1);
    auto near = Settled(al);
    double nearRms = Analyse(near, 2, 0).rms + Analyse(near, 2, 1).rms;

    s->transform()->SetPosition({0, 0, 4});  // 4 × minDistance away
    engine.RunFrames(1);
    auto far = Settled(al);
    double farRms = Analyse(far, 2, 0).rms + Analyse(far, 2, 1).rms;
    EXPECT_NEAR(farRms / nearRms, 0.25, 0.02);

    s->spatialBlend = 0;  // 2D: no attenuation
    engine.RunFrames(1);
    auto flat = Settled(al);
    EXPECT_NEAR((Analyse(flat, 2, 0).rms + Analyse(flat, 2, 1).rms) / nearRms, 1, 0.03);

    s->spatialBlend = 1;
    s->transform()->SetPosition({3, 0, 0});  // to the listener's right
    engine.RunFrames(1);
    auto right = Settled(al);
    EXPECT_GT(Analyse(right, 2, 1).rms, 2 * Analyse(right, 2, 0).rms);

    ear->transform()->SetRotation(Quaternion::Euler(0, 180, 0));  // turn round: now on the left
    engine.RunFrames(1);
    auto left = Settled(al);
    EXPECT_GT(Analyse(left, 2, 0).rms, 2 * Analyse(left, 2, 1).rms);
}

TEST_F(OpenALLoopback, AClipEndsAndItsVoiceIsFreed) {
    OpenALAudioDevice* al = Open(1);
    ASSERT_TRUE(al);
    engine.NewScene("Test");
    AudioSource* s = Source({});
    s->loop = false;
    s->clip = AudioClip::Create("Short", std::vector<float>(kRate / 10, 0.5f), kRate);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    al->Render(kRate / 20);
    EXPECT_NEAR(s->time(), 0.05f, 0.005f);
    al->Render(kRate / 10);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_LT(Analyse(al->Render(kRate / 10), 1, 0).rms, 1e-6);
}

TEST(OpenALDevice, WithoutASoundCardItStaysSilent) {
    // On these machines there is no sound card; with one, this only checks that it opens.
    auto dev = OpenALAudioDevice::OpenDefault();
    ASSERT_TRUE(dev);
    if (!dev->silent()) GTEST_SKIP() << "a real sound device is present";
    auto clip = AudioClip::Create("Beep", std::vector<float>(100, 0.5f), 8000);
    EXPECT_EQ(dev->StartVoice(clip, {}), 0u);
    EXPECT_FALSE(dev->IsVoicePlaying(1));
    dev->SetListenerGain(0.5f);
    dev->StopVoice(1);
}

}  // namespace
}  // namespace paddock::test
