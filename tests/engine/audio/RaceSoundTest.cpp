// A race on the built speedway as the player hears it: the whole grid of eighteen cars, the
// race scene's sound service and music, mixed by OpenAL Soft into memory. The recording holds
// the countdown beeps, the start tone and the checkpoint chimes when the race shows them, never
// leaves full scale, carries no offset, and keeps the music under the cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/openal/OpenALAudioDevice.h"
#include "hud/RaceUI.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/Text.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace paddock::test {
namespace {

constexpr int kRate = 48000;
constexpr float kFrame = 0.02f;     // (s) one frame, one physics step
constexpr int kFrameSamples = 960;  // kRate × kFrame
constexpr double kPi = 3.141592653589793;

// The power of `hz` in the mono mix over [from, from + count), Hann-windowed.
double Tone(const std::vector<float>& mono, long from, long count, double hz) {
    if (from < 0 || from + count > static_cast<long>(mono.size())) return 0;
    const double w = 2 * kPi * hz / kRate;
    double re = 0, im = 0;
    for (long i = 0; i < count; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * kPi * i / (count - 1));
        const double s = mono[from + i] * hann;
        re += s * std::cos(w * i);
        im -= s * std::sin(w * i);
    }
    return (re * re + im * im) / (count * count);
}

struct Heard {
    const char* sound;
    double hz;  // the tone it opens with
    int frame;  // when the race played it
};

class RaceSound : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1);
        AudioListener::SetVolume(1);
        Resources::ClearCache();
        RaceManager::playerAutopilot = true;
    }
    void TearDown() override {
        engine_.reset();
        RaceManager::playerAutopilot = false;
        PlayerPrefs::DeleteAll();
        AudioMixer::SetVolume(AudioMixer::Group::Music, 1);
        AudioMixer::SetVolume(AudioMixer::Group::Effects, 1);
        Resources::ClearCache();
    }
    OpenALAudioDevice* Load() {
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        o.fixedFrameTime = kFrame;
        o.seed = 5;
        engine_ = std::make_unique<Engine>(o);
        EngineAssembly::Systems built =
            EngineAssembly::Assemble(*engine_, {.sound = EngineAssembly::Sound::Loopback,
                                                .loopbackRate = kRate,
                                                .loopbackChannels = 2,
                                                .input = false});
        if (!built.openal) ADD_FAILURE() << "no OpenAL loopback device: " << built.error;
        if (!engine_->LoadSceneNow("speedway")) return nullptr;
        return built.openal;
    }
    // One frame of the game, then the sound of that frame.
    void Frame(OpenALAudioDevice* al) {
        engine_->RunFrames(1);
        std::vector<float> out = al->Render(kFrameSamples);
        stereo_.insert(stereo_.end(), out.begin(), out.end());
    }
    std::vector<float> Mono() const {
        std::vector<float> m(stereo_.size() / 2);
        for (size_t i = 0; i < m.size(); ++i) m[i] = 0.5f * (stereo_[2 * i] + stereo_[2 * i + 1]);
        return m;
    }
    int frames() const { return static_cast<int>(stereo_.size() / 2 / kFrameSamples); }

    std::unique_ptr<Engine> engine_;
    std::vector<float> stereo_;
};

TEST_F(RaceSound, AFullGridIsHeardWithItsCuesAndNeverClips) {
    PlayerPrefs::SetString("PlayerCar", "Apex");
    PlayerPrefs::SetInt("Opponents", 17);
    PlayerPrefs::SetInt("Laps", 1);
    PlayerPrefs::SetInt("RaceType", 5);  // checkpoints: countdown, start and checkpoint sounds
    OpenALAudioDevice* al = Load();
    ASSERT_TRUE(al);
    RaceManager* race = RaceManager::instance.get();
    ASSERT_TRUE(race && RaceUI::instance && RaceUI::instance->countdown);

    std::vector<Heard> expected;
    std::string shown;
    Statistics* player = nullptr;
    int checkpoints = 0;
    for (int i = 0; i < 60 / kFrame && checkpoints < 2; ++i) {
        Frame(al);
        if (!player) {
            if (GameObject* p = GameObject::FindWithTag("Player"))
                player = p->GetComponent<Statistics>();
        }
        const std::string text = RaceUI::instance->countdown->text;
        if (text != shown) {
            if (text == "3" || text == "2" || text == "1")
                expected.push_back({"countdown", 880, frames() - 1});
            if (text == "READY TO GO GREEEN!") expected.push_back({"start", 1760, frames() - 1});
            shown = text;
        }
        if (player && player->checkpoint > checkpoints) {
            checkpoints = player->checkpoint;
            expected.push_back({"checkpoint", 1318.5, frames() - 1});
        }
    }
    for (int i = 0; i < 25; ++i) Frame(al);  // the last cue plays out
    ASSERT_TRUE(race->raceStarted);
    ASSERT_EQ(checkpoints, 2) << "the player passed two checkpoints in a minute";
    ASSERT_EQ(expected.size(), 6u) << "three beeps, the start, two checkpoints";

    const std::vector<float> mono = Mono();
    // Each cue opens with its tone in the 40 ms after the frame that played it, far above what
    // the same band held in the 40 ms before: on time, and clear of the engines and the music.
    for (const Heard& h : expected) {
        SCOPED_TRACE(testing::Message() << h.sound << " at " << h.frame * kFrame << " s");
        const long at = static_cast<long>(h.frame) * kFrameSamples;
        EXPECT_GT(Tone(mono, at, 1920, h.hz), 100 * Tone(mono, at - 1920, 1920, h.hz));
    }

    // Never past full scale, and with room to spare: the loudest moments (the start, a crash
    // among skids) stay under the output limiter, which is there for what nobody foresaw.
    double peak = 0, sum[2] = {0, 0};
    for (size_t i = 0; i < stereo_.size(); ++i) {
        peak = std::max(peak, static_cast<double>(std::fabs(stereo_[i])));
        sum[i % 2] += stereo_[i];
    }
    const double n = stereo_.size() / 2.0;
    EXPECT_LE(peak, 1.0);
    EXPECT_LT(peak, 0.95) << "the mix leans on the limiter";
    EXPECT_LT(std::fabs(sum[0] / n), 0.005) << "an offset on the left";
    EXPECT_LT(std::fabs(sum[1] / n), 0.005) << "an offset on the right";

    // The race's music sits under the cars: each group alone for a second.
    auto rmsOfNextSecond = [&] {
        const size_t from = stereo_.size();
        for (int i = 0; i < 1 / kFrame; ++i) Frame(al);
        double squares = 0;
        for (size_t i = from; i < stereo_.size(); ++i) squares += double(stereo_[i]) * stereo_[i];
        return std::sqrt(squares / (stereo_.size() - from));
    };
    AudioMixer::SetVolume(AudioMixer::Group::Effects, 0);
    const double music = rmsOfNextSecond();
    AudioMixer::SetVolume(AudioMixer::Group::Effects, 1);
    AudioMixer::SetVolume(AudioMixer::Group::Music, 0);
    const double cars = rmsOfNextSecond();
    EXPECT_GT(music, 0.005) << "the music plays";
    EXPECT_LT(music, 0.5 * cars) << "music " << music << ", cars " << cars;
}

}  // namespace
}  // namespace paddock::test
