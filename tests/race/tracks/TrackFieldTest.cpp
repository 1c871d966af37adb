// A full field under the computer driver round every championship track: seventeen opponents
// and the player's car on the autopilot race two laps. Everybody finishes, and respawns (a car
// put back on the route after a spin or a crash) stay at one per car or fewer on average.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "Championship.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace paddock::test {
namespace {

class TrackField : public ::testing::TestWithParam<ChampionshipTrack> {};

TEST_P(TrackField, EighteenComputerDriversFinishTwoLapsWithFewRespawns) {
    const ChampionshipTrack& track = GetParam();
    EngineOptions o;
    o.contentRoot = PADDOCK_CONTENT_DIR;
    o.seed = 1;
    MemoryPreferencesStore store;  // outlives the engine, which flushes it as it goes
    Engine engine(o);
    engine.SetStore(&store);
    PlayerPrefs::SetString("PlayerCar", "Apex");
    PlayerPrefs::SetInt("Opponents", 17);
    PlayerPrefs::SetInt("Laps", 2);
    PlayerPrefs::SetInt("RaceType", 1);  // Circuit
    RaceManager::playerAutopilot = true;
    EngineAssembly::Assemble(engine, {.input = false});
    ASSERT_TRUE(engine.LoadSceneNow(track.scene));
    engine.RunFrames(1);
    std::vector<Statistics*> racers = Scene::active()->FindObjectsOfType<Statistics>();
    ASSERT_EQ(racers.size(), 18u);
    for (Statistics* s : racers) {
        if (s->CompareTag("Player")) s->AIMode();  // the autopilot
    }

    std::map<Statistics*, Vector3> last;
    std::map<Statistics*, int> respawns;
    for (Statistics* s : racers) last[s] = s->transform()->position();
    const int limit = static_cast<int>(600 / engine.fixedFrameTime());  // 10 minutes
    int f = 0;
    for (; f < limit; ++f) {
        engine.RunFrames(1);
        bool home = true;
        for (Statistics* s : racers) {
            Vector3 p = s->transform()->position();
            // No car covers 6 m in one frame under its own power: that is a respawn.
            if (Vector3::Distance(p, last[s]) > 6) ++respawns[s];
            last[s] = p;
            home &= s->finishedRace;
        }
        if (home) break;
    }
    RaceManager::playerAutopilot = false;
    int total = 0, finished = 0;
    for (Statistics* s : racers) {
        EXPECT_TRUE(s->finishedRace) << track.scene << ": " << s->gameObject()->name;
        EXPECT_LE(respawns[s], 4) << track.scene << ": " << s->gameObject()->name;
        finished += s->finishedRace ? 1 : 0;
        total += respawns[s];
    }
    EXPECT_LE(total, static_cast<int>(racers.size())) << track.scene << ": respawns";
    std::printf("%-16s %2d of %zu finished in %5.0f s, %d respawns\n", track.scene, finished,
                racers.size(), f * engine.fixedFrameTime(), total);
}

INSTANTIATE_TEST_SUITE_P(Season, TrackField, ::testing::ValuesIn(kChampionship),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace paddock::test
