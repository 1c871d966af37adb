#pragma once
// The fixture track (a 100 m loop with a 12-slot grid, checkpoints, speed traps, a finish line
// and an off-road zone) in a real Bullet world, one physics step per frame. "FarFixture" is the
// same track far from the world's origin, its grid laid out as the track builder does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "hud/RaceUI.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/RankManager.h"
#include "race/Statistics.h"

namespace paddock::test {

class RaceFixture : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        PlayerPrefs::DeleteAll();
        Input::Reset();
        Time::SetTimeScale(1);
        RaceManager::playerAutopilot = false;
    }
    void TearDown() override {
        engine_.reset();
        PlayerPrefs::DeleteAll();
        Input::Reset();
        Time::SetTimeScale(1);
    }

    /// Loads the fixture track; `tweak` changes the race manager after it woke (and loaded the
    /// stored race preferences) and before the race is set up in the first frame.
    RaceManager& Load(const std::function<void(RaceManager&)>& tweak = {},
                      bool runFirstFrame = true) {
        EngineOptions o;
        o.contentRoot = TEST_CONTENT;
        o.fixedFrameTime = kStep;
        o.seed = seed_;
        engine_ = std::make_unique<Engine>(o);
        EngineAssembly::Assemble(*engine_, {.sound = EngineAssembly::Sound::None, .input = false});
        EXPECT_TRUE(engine_->LoadSceneNow(scene_));
        RaceManager* race = RaceManager::instance.get();
        EXPECT_NE(race, nullptr);
        if (tweak) tweak(*race);
        if (runFirstFrame) engine_->RunFrames(1);
        return *race;
    }
    void Frames(int n) { engine_->RunFrames(n); }
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }

    static GameObject* Obj(const std::string& name) { return GameObject::Find(name); }
    static Collider* ColliderOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<Collider>() : nullptr;
    }
    static std::vector<Statistics*> Racers() {
        return Scene::active()->FindObjectsOfType<Statistics>();
    }
    static Statistics* Player() {
        GameObject* p = GameObject::FindWithTag("Player");
        return p ? p->GetComponent<Statistics>() : nullptr;
    }
    static Statistics* Tagged(const std::string& tag) {
        GameObject* p = GameObject::FindWithTag(tag);
        return p ? p->GetComponent<Statistics>() : nullptr;
    }
    static std::string Countdown() { return RaceUI::instance->countdown->text; }
    static std::string Info() { return RaceUI::instance->raceInfo->text; }
    /// Presses and releases a key over the next frame.
    void PressKey(KeyCode key) {
        Input::ProcessFrame({InputEvent::Key(key, true)}, kStep);
        Frames(1);
        Input::ProcessFrame({InputEvent::Key(key, false)}, kStep);
    }
    /// Marks every route node of the racer's lap as passed, as driving the lap does.
    static void PassAllNodes(Statistics& s) {
        s.passednodes.assign(s.passednodes.size(), true);
        s.passedAllNodes = true;
    }
    /// One valid crossing of the finish line.
    static void CrossLine(Statistics& s) {
        PassAllNodes(s);
        s.OnTriggerEnter(ColliderOf("FinishLine"));
    }

    uint64_t seed_ = 7;
    std::string scene_ = "RaceFixture";
    std::unique_ptr<Engine> engine_;
};

}  // namespace paddock::test
