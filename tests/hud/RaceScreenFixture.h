#pragma once
// The built speedway with the shipped race screen, headless: a Bullet world and a recording
// sound device, the race preferences stored as the menu stores them. Clicks are counted as
// the voices of the scene's "Button" clip.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "hud/RaceUI.h"
#include "hud/SoundManager.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "race/RaceManager.h"
#include "race/RankManager.h"
#include "race/Statistics.h"

namespace paddock::test {

class RaceScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1);
        AudioListener::SetVolume(1);
        RaceManager::playerAutopilot = true;
    }
    void TearDown() override {
        engine_.reset();
        RaceManager::playerAutopilot = false;
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1);
    }

    /// Loads the speedway for a race of `type` (the stored value, 1 to 5) and runs its first
    /// frames, so the grid is filled and the HUD has found the player's car.
    void Load(int type, int opponents = 3, int laps = 2) {
        PlayerPrefs::SetInt("RaceType", type);
        PlayerPrefs::SetInt("Opponents", opponents);
        PlayerPrefs::SetInt("Laps", laps);
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        o.seed = 5;
        engine_ = std::make_unique<Engine>(o);
        audio_ = EngineAssembly::Assemble(*engine_, {.input = false}).recording;
        ASSERT_TRUE(engine_->LoadSceneNow("speedway"));
        ASSERT_TRUE(RaceUI::instance);
        Frames(2);
        ASSERT_NE(Player(), nullptr);
    }
    void Frames(int n) { engine_->RunFrames(n); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    static RaceUI& Ui() { return *RaceUI::instance; }
    static RaceManager& Race() { return *RaceManager::instance; }
    static Statistics* Player() {
        GameObject* p = GameObject::FindWithTag("Player");
        return p ? p->GetComponent<Statistics>() : nullptr;
    }
    static Statistics* Tagged(const std::string& tag) {
        GameObject* p = GameObject::FindWithTag(tag);
        return p ? p->GetComponent<Statistics>() : nullptr;
    }
    static std::string TextOf(const Ref<Text>& t) { return t ? t->text : "<none>"; }
    static bool Shown(const Ref<GameObject>& panel) { return panel && panel->activeSelf(); }
    int Clicks() const { return static_cast<int>(audio_->VoicesOf("Button").size()); }

    std::unique_ptr<Engine> engine_;
    RecordingAudioDevice* audio_ = nullptr;
};

}  // namespace paddock::test
