// A whole headless race on the built speedway with the shipped cars: the grid, the start,
// laps counted through the real finish-line trigger, the ranking and the player's finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "race/RaceManager.h"
#include "race/RankManager.h"
#include "race/Statistics.h"

namespace paddock::test {
namespace {

// Runs complete races without window, sound or input, stepping the engine frame by frame and
// reading the outcome from the race's own objects. Each test writes its choices to the
// preferences, then calls Load, which builds the engine and the speedway scene; one frame later
// the racers can be looked up. The autopilot flag, preferences, time scale and resource cache are
// static state that outlives an engine, so SetUp puts them in a known state and TearDown clears up
// after the engine has gone.
class SpeedwayRace : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1);
        Resources::ClearCache();
        RaceManager::playerAutopilot = true;
    }
    void TearDown() override {
        // The engine goes first, so the scene is torn down before the preferences and cache it
        // used are emptied.
        engine_.reset();
        RaceManager::playerAutopilot = false;
        PlayerPrefs::DeleteAll();
        Resources::ClearCache();
    }
    bool Load() {
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        // Every frame is 0.02 s of game time, so 50 frames make a second and the loop limits below
        // are game time, not real time.
        o.fixedFrameTime = 0.02f;
        o.seed = 3;
        engine_ = std::make_unique<Engine>(o);
        EngineAssembly::Assemble(*engine_, {.sound = EngineAssembly::Sound::None, .input = false});
        return engine_->LoadSceneNow("speedway");
    }
    // Null until Load; resetting it is a no-op if a test stops before that.
    std::unique_ptr<Engine> engine_;
};

TEST_F(SpeedwayRace, TheGridStartsCountsLapsAndThePlayerFinishes) {
    PlayerPrefs::SetString("PlayerCar", "Apex");
    PlayerPrefs::SetInt("Laps", 2);
    PlayerPrefs::SetInt("Opponents", 5);
    PlayerPrefs::SetInt("RaceType", 1);
    ASSERT_TRUE(Load());
    RaceManager* race = RaceManager::instance.get();
    ASSERT_NE(race, nullptr);
    engine_->RunFrames(1);

    std::vector<Statistics*> racers = Scene::active()->FindObjectsOfType<Statistics>();
    // Five opponents and the player.
    ASSERT_EQ(racers.size(), 6u);
    EXPECT_EQ(race->totalLaps, 2);
    EXPECT_GT(race->raceDistance, 500.0f);
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    Statistics& stats = *player->GetComponent<Statistics>();
    std::set<std::string> names;
    for (Statistics* s : racers) names.insert(s->gameObject()->name);
    EXPECT_EQ(names.size(), 6u) << "every racer has its own name";

    // The computer takes the player's car to the line; that crossing or the end of the
    // countdown gives the start signal, whichever comes first.
    float startedAt = -1;
    // 400 frames of 0.02 s are 8 s; -1 marks a race not yet started.
    for (int i = 0; i < 400 && startedAt < 0; ++i) {
        engine_->RunFrames(1);
        if (race->raceStarted) startedAt = Time::time();
    }
    ASSERT_GT(startedAt, 0) << "the race started within 8 s";

    // Two laps at racing speed; give up after ten minutes of game time.
    int lastLap = stats.lap;
    std::vector<float> lapStarts;
    for (int i = 0; i < 30000 && !race->raceCompleted; ++i) {
        engine_->RunFrames(1);
        // Notes only changes of lap after the start: going from 1 to 2 adds one entry, and a
        // finish that moved the count on to 3 would add a second.
        if (stats.lap != lastLap) {
            lastLap = stats.lap;
            lapStarts.push_back(Time::time());
        }
    }
    ASSERT_TRUE(race->raceCompleted)
        << "player on lap " << stats.lap << " after " << Time::time() << " s";
    EXPECT_TRUE(stats.finishedRace);
    EXPECT_EQ(stats.lap, 2);
    EXPECT_EQ(lapStarts.size(), 1u) << "one new lap, then the finish";
    EXPECT_FALSE(stats.prevLapTime.empty());
    EXPECT_GE(stats.rank, 1);
    EXPECT_LE(stats.rank, 6);
    std::vector<int> ranks;
    for (Statistics* s : racers) ranks.push_back(s->rank);
    std::sort(ranks.begin(), ranks.end());
    // Once sorted, the ranks must be exactly 1 to 6, so a tie or a gap fails even where the
    // player's own rank is in range.
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(RankManager::instance->currentRacers, 6);
    // SetUp emptied the preferences, so a time found here was stored during this race.
    EXPECT_GT(PlayerPrefs::GetFloat("BestTimeFloatspeedway"), 10.0f) << "the best lap was stored";
}

TEST_F(SpeedwayRace, ATimeTrialStartsAtTheLineAndRacesTheGhostOfTheBestLap) {
    PlayerPrefs::SetString("PlayerCar", "Apex");
    PlayerPrefs::SetInt("Opponents", 5);
    PlayerPrefs::SetInt("RaceType", 3);
    ASSERT_TRUE(Load());
    RaceManager* race = RaceManager::instance.get();
    engine_->RunFrames(1);
    // Opponents is set to 5, yet a time trial fields the player alone.
    ASSERT_EQ(Scene::active()->FindObjectsOfType<Statistics>().size(), 1u);
    Statistics& stats = *GameObject::FindWithTag("Player")->GetComponent<Statistics>();

    for (int i = 0; i < 3000 && !race->raceStarted; ++i) engine_->RunFrames(1);
    ASSERT_TRUE(race->raceStarted) << "the run-up reached the line";
    // Reaching lap 2 means one full lap is complete, which the ghost needs before it can appear;
    // the limit is 600 s.
    for (int i = 0; i < 30000 && stats.lap < 2; ++i) engine_->RunFrames(1);
    ASSERT_EQ(stats.lap, 2);
    GameObject* ghost = race->activeGhostCar.get();
    ASSERT_NE(ghost, nullptr) << "the first lap is replayed";
    EXPECT_EQ(ghost->name, "Ghost");
    const Vector3 from = ghost->transform()->position();
    engine_->RunFrames(100);
    // Checked again before the plain pointer is used, since the ghost could have been removed
    // during those 100 frames. They last 2 s, so moving over 20 m means averaging more than 10
    // m/s.
    ASSERT_TRUE(race->activeGhostCar);
    EXPECT_GT((ghost->transform()->position() - from).magnitude(), 20.0f) << "the ghost drives";
    EXPECT_GT((ghost->transform()->position() - stats.transform()->position()).magnitude(), 0.0f);
}

}  // namespace
}  // namespace paddock::test
