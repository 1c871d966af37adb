// A full field under the computer driver, every race type on every championship track and the
// speedway: seventeen opponents and the player's car on the autopilot (a time trial is the
// player's car alone). The race ends as the runner's --until-finish has it: every racer has
// finished or is out. Respawns (a car put back on the route after a spin or a crash) stay at
// one per car or fewer on average, and a checkpoint race is finished by half the field at least.
//
// Each case is a test of its own, so ctest spreads the table over the cores; the races are kept
// short (the lap knockout's seventeen laps are capped at two, which still knocks out two cars).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Championship.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "race/RaceManager.h"
#include "race/RaceTypeTable.h"
#include "race/Statistics.h"

namespace paddock::test {
namespace {

using RaceType = RaceManager::RaceType;

constexpr int kLaps = 2;

std::vector<ChampionshipTrack> Venues() {
    std::vector<ChampionshipTrack> v(kChampionship.begin(), kChampionship.end());
    v.push_back({0, "speedway"});
    return v;
}

std::vector<RaceType> Types() {
    std::vector<RaceType> v;
    for (const RaceTypeTable::Entry& e : RaceTypeTable::All()) v.push_back(e.type);
    return v;
}

class TrackField : public ::testing::TestWithParam<std::tuple<ChampionshipTrack, RaceType>> {};

TEST_P(TrackField, FullFieldSeesTheRaceThroughWithFewRespawns) {
    const auto& [track, type] = GetParam();
    const RaceTypeTable::Entry& rules = RaceTypeTable::Of(type);
    EngineOptions o;
    o.contentRoot = PADDOCK_CONTENT_DIR;
    o.seed = 1;
    MemoryPreferencesStore store;  // outlives the engine, which flushes it as it goes
    Engine engine(o);
    engine.SetStore(&store);
    PlayerPrefs::SetString(ProfileKeys::PlayerCar, "Apex");
    PlayerPrefs::SetInt(ProfileKeys::Opponents, 17);
    PlayerPrefs::SetInt(ProfileKeys::Laps, kLaps);
    PlayerPrefs::SetInt(ProfileKeys::RaceType, RaceTypeTable::Stored(type));
    RaceManager::playerAutopilot = true;
    EngineAssembly::Assemble(engine, {.input = false});
    ASSERT_TRUE(engine.LoadSceneNow(track.scene));
    engine.RunFrames(1);
    RaceManager* race = RaceManager::instance.get();
    ASSERT_NE(race, nullptr);
    if (rules.knockoutOnLap) race->totalLaps = std::min(race->totalLaps, kLaps);
    std::vector<Statistics*> racers = Scene::active()->FindObjectsOfType<Statistics>();
    ASSERT_EQ(racers.size(), rules.playerAlone ? 1u : 18u);
    Statistics* player = nullptr;
    for (Statistics* s : racers) {
        if (s->CompareTag("Player")) {
            s->AIMode();  // the autopilot
            player = s;
        }
    }
    ASSERT_NE(player, nullptr);

    auto over = [&] {
        // Laps without end: the player's laps asked for are done.
        if (rules.endlessLaps) return player->lap > kLaps;
        for (const Statistics* s : racers) {
            if (!s->finishedRace && !s->knockedOut) return false;
        }
        return true;
    };
    std::map<Statistics*, Vector3> last;
    std::map<Statistics*, int> respawns;
    for (Statistics* s : racers) last[s] = s->transform()->position();
    // The runner's own bound on a race of these laps.
    const int limit =
        static_cast<int>((120.0f + 300.0f * race->totalLaps) / engine.fixedFrameTime());
    int f = 0;
    for (; f < limit && !over(); ++f) {
        engine.RunFrames(1);
        for (Statistics* s : racers) {
            const Vector3 p = s->transform()->position();
            // No car covers 6 m in one frame under its own power: that is a respawn. A car out
            // of the race trundles on and is no longer counted.
            if (!s->finishedRace && !s->knockedOut && Vector3::Distance(p, last[s]) > 6)
                ++respawns[s];
            last[s] = p;
        }
    }
    RaceManager::playerAutopilot = false;
    const std::string where = std::string(track.scene) + " " + rules.cliName;
    EXPECT_TRUE(over()) << where << ": not over after " << f * engine.fixedFrameTime() << " s";
    int total = 0, finished = 0, out = 0;
    for (Statistics* s : racers) {
        EXPECT_LE(respawns[s], 4) << where << ": " << s->gameObject()->name;
        finished += s->finishedRace ? 1 : 0;
        out += s->knockedOut ? 1 : 0;
        total += respawns[s];
    }
    EXPECT_LE(total, static_cast<int>(racers.size())) << where << ": respawns";
    const int fieldSize = static_cast<int>(racers.size());
    if (rules.clockCountsDown) {
        EXPECT_GE(2 * finished, fieldSize) << where << ": finishers";
    } else if (rules.knockoutOnLap) {
        EXPECT_EQ(out, race->totalLaps) << where << ": one knocked out per lap";
        EXPECT_EQ(finished + out, fieldSize) << where;
    } else if (!rules.endlessLaps) {
        EXPECT_EQ(finished, fieldSize) << where << ": finishers";
    }
    // A time trial's car finishes nothing: its laps done are the count.
    if (rules.endlessLaps) finished = player->lap > kLaps ? 1 : 0;
    std::printf(
        "FIELD %-16s %-12s finished %2d out %2d of %2d in %5.0f s, respawns %2d (%.2f per car)\n",
        track.scene, rules.cliName, finished, out, fieldSize, f * engine.fixedFrameTime(), total,
        static_cast<double>(total) / fieldSize);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, TrackField,
                         ::testing::Combine(::testing::ValuesIn(Venues()),
                                            ::testing::ValuesIn(Types())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).scene) + "_" +
                                    RaceTypeTable::Of(std::get<1>(info.param)).cliName;
                         });

}  // namespace
}  // namespace paddock::test
