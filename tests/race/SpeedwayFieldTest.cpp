// A full field on the speedway: eighteen cars under the computer driver lap the track at
// racing speed without getting stuck (the track's promise to the drivers).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicle/Car_Controller.h"

namespace paddock::test {
namespace {

TEST(SpeedwayField, EighteenComputerDriversLapAtRacingSpeed) {
    EngineOptions o;
    o.contentRoot = PADDOCK_CONTENT_DIR;
    o.fixedFrameTime = 0.02f;
    o.seed = 7;
    MemoryPreferencesStore store;  // outlives the engine, which flushes it when it goes
    Engine engine(o);
    engine.SetStore(&store);
    PlayerPrefs::SetString("PlayerCar", "Apex");
    PlayerPrefs::SetInt("Opponents", 17);
    PlayerPrefs::SetInt("Laps", 3);
    PlayerPrefs::SetInt("RaceType", 1);
    RaceManager::playerAutopilot = true;
    EngineAssembly::Assemble(engine, {.input = false});
    ASSERT_TRUE(engine.LoadSceneNow("speedway"));
    engine.RunFrames(1);
    std::vector<Statistics*> racers = Scene::active()->FindObjectsOfType<Statistics>();
    ASSERT_EQ(racers.size(), 18u);

    // 100 s: the run-up from the grid and a whole lap for the slowest, about 65 s for the leaders.
    std::map<Statistics*, float> top;
    for (int f = 0; f < 5000; ++f) {
        engine.RunFrames(1);
        for (Statistics* s : racers) {
            auto* car = s->GetComponent<Car_Controller>();
            top[s] = std::max(top[s], car->currentSpeed);
        }
    }
    RaceManager::playerAutopilot = false;
    for (Statistics* s : racers) {
        const std::string& who = s->gameObject()->tag;
        EXPECT_GE(s->lap, 2) << who << " completed a lap";
        EXPECT_GE(top[s], 140) << who << " reached racing speed";
        EXPECT_FALSE(s->knockedOut) << who;
    }
}

}  // namespace
}  // namespace paddock::test
