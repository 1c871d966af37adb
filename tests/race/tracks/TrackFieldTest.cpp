// Ten cars under the computer driver round every championship track: each completes a lap
// without getting stuck for good (a car respawned after a spin still counts).
#include <gtest/gtest.h>

#include "Championship.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "race/WaypointCircuit.h"

namespace paddock::test {
namespace {

class TrackField : public ::testing::TestWithParam<ChampionshipTrack> {};

TEST_P(TrackField, TenComputerDriversCompleteALap) {
    const ChampionshipTrack& track = GetParam();
    EngineOptions o;
    o.contentRoot = PADDOCK_CONTENT_DIR;
    o.fixedFrameTime = 0.02f;
    o.seed = 11;
    MemoryPreferencesStore store;  // outlives the engine, which flushes it as it goes
    Engine engine(o);
    engine.SetStore(&store);
    PlayerPrefs::SetString("PlayerCar", "Apex");
    PlayerPrefs::SetInt("Opponents", 9);
    PlayerPrefs::SetInt("Laps", 3);
    PlayerPrefs::SetInt("RaceType", 1);
    RaceManager::playerAutopilot = true;
    EngineAssembly::Assemble(engine, {.input = false});
    ASSERT_TRUE(engine.LoadSceneNow(track.scene));
    engine.RunFrames(1);
    std::vector<Statistics*> racers = Scene::active()->FindObjectsOfType<Statistics>();
    ASSERT_EQ(racers.size(), 10u);
    auto* circuit = Scene::active()->FindObjectOfType<WaypointCircuit>();
    ASSERT_NE(circuit, nullptr);
    circuit->GetRoutePosition(0);

    // The run-up from the grid, then the lap at no less than 20 m/s on average for the last car.
    const int frames = static_cast<int>((40 + circuit->Length() / 20) / o.fixedFrameTime);
    auto allDone = [&racers] {
        for (Statistics* s : racers) {
            if (s->lap < 2) return false;
        }
        return true;
    };
    int f = 0;
    for (; f < frames && !allDone(); f += 50) engine.RunFrames(50);
    RaceManager::playerAutopilot = false;
    for (Statistics* s : racers) {
        EXPECT_GE(s->lap, 2) << track.scene << ": " << s->gameObject()->tag << " completed a lap";
        EXPECT_FALSE(s->knockedOut) << s->gameObject()->tag;
    }
    std::printf("%s: every car round in %.0f s\n", track.scene, f * o.fixedFrameTime);
}

INSTANTIATE_TEST_SUITE_P(Season, TrackField, ::testing::ValuesIn(kChampionship),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace paddock::test
