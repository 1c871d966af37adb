#pragma once
// A running engine with the recording sound device, for the audio tests: scenes are run frame
// by frame at 1/60 s and the device says what was heard.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "platform/PlayerPrefs.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"

namespace paddock::test {

class AudioTestScene : public ::testing::Test {
  protected:
    AudioTestScene() : engine(Options()) {
        PlayerPrefs::DeleteAll();
        ResetVolumes();
        device = EngineAssembly::Assemble(engine, {.physics = false, .input = false}).recording;
    }
    ~AudioTestScene() override {
        PlayerPrefs::DeleteAll();
        ResetVolumes();
    }

  public:
    /// The master and both groups at full, as a new run starts.
    static void ResetVolumes() {
        AudioListener::SetVolume(1);
        AudioMixer::SetVolume(AudioMixer::Group::Music, 1);
        AudioMixer::SetVolume(AudioMixer::Group::Effects, 1);
    }
    static EngineOptions Options() {
        EngineOptions o;
        o.contentRoot = AUDIO_FIXTURES;
        return o;
    }

    /// A clip of exactly `seconds` (a whole number of 1/60 s frames keeps the timing exact).
    static std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
        const int rate = 48000;
        std::vector<float> s(static_cast<size_t>(std::lround(seconds * rate)), 0.25f);
        return AudioClip::Create(name, std::move(s), rate);
    }
    static int Frames(float seconds) { return static_cast<int>(std::lround(seconds * 60)); }

  protected:
    Engine engine;
    RecordingAudioDevice* device = nullptr;
};

}  // namespace paddock::test
