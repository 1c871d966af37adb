// Full races on the speedway: seventeen computer drivers and the player's car, which is handed to
// the computer driver as the headless runner's autopilot does, race three laps. Everybody has to
// finish, the field has to stay together, and respawns have to stay rare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
#include "vehicle/OpponentControl.h"
#include "vehicle/PlayerControl.h"

namespace paddock::test {
namespace {

struct Racer {
    std::string name;
    float finish = -1;       // (s) of game time, -1: not finished
    int respawns = 0;        // teleports back onto the route
    float longestStall = 0;  // (s) longest spell without reaching a new route node
};

struct Race {
    std::vector<Racer> racers;
    bool computerDrivesEveryCar = true;
    float Winner() const {
        float best = 1e9f;
        for (const Racer& r : racers) {
            if (r.finish >= 0) best = std::min(best, r.finish);
        }
        return best;
    }
};

Race RunSpeedway(uint64_t seed) {
    EngineOptions o;
    o.contentRoot = PADDOCK_CONTENT_DIR;
    o.seed = seed;                 // the headless frame time of the game
    MemoryPreferencesStore store;  // outlives the engine, which flushes it as it goes
    Engine engine(o);
    engine.SetStore(&store);
    PlayerPrefs::SetString("PlayerCar", "Apex");
    PlayerPrefs::SetInt("Opponents", 17);
    PlayerPrefs::SetInt("Laps", 3);
    PlayerPrefs::SetInt("RaceType", 1);  // Circuit
    RaceManager::playerAutopilot = true;
    EngineAssembly::Assemble(engine, {.input = false});
    Race race;
    if (!engine.LoadSceneNow("speedway")) return race;
    engine.RunFrames(1);  // the grid is filled

    std::vector<Statistics*> cars = Scene::active()->FindObjectsOfType<Statistics>();
    for (Statistics* s : cars) {
        if (s->CompareTag("Player")) s->AIMode();  // the autopilot
    }
    struct Watch {
        Vector3 last;
        int node = -1;
        float nodeTime = 0;
    };
    std::map<Statistics*, Racer> results;
    std::map<Statistics*, Watch> watch;
    for (Statistics* s : cars) {
        auto* ai = s->GetComponent<OpponentControl>();
        auto* player = s->GetComponent<PlayerControl>();
        race.computerDrivesEveryCar &= ai && ai->enabled() && !(player && player->enabled());
        watch[s].last = s->transform()->position();
    }

    const int limit = static_cast<int>(420 / engine.fixedFrameTime());  // 7 minutes
    bool started = false;
    for (int f = 0; f < limit; ++f) {
        engine.RunFrames(1);
        const float now = Time::time();
        // The wait on the grid is no stall.
        const bool running = RaceManager::instance && RaceManager::instance->raceStarted;
        if (running && !started) {
            for (auto& [car, w] : watch) w.nodeTime = now;
        }
        started = running;
        bool everybodyHome = true;
        for (Statistics* s : cars) {
            Racer& r = results[s];
            Watch& w = watch[s];
            const Vector3 p = s->transform()->position();
            // No car covers 6 m in one frame under its own power: that is a respawn.
            if (Vector3::Distance(p, w.last) > 6) ++r.respawns;
            w.last = p;
            const int node = s->lap * 1000 + s->currentNodeNumber;
            if (node != w.node) {
                w.node = node;
                w.nodeTime = now;
            }
            if (running && r.finish < 0) {
                r.longestStall = std::max(r.longestStall, now - w.nodeTime);
            }
            if (s->finishedRace && r.finish < 0) r.finish = now;
            everybodyHome &= s->finishedRace;
        }
        if (everybodyHome) break;
    }
    RaceManager::playerAutopilot = false;
    for (Statistics* s : cars) {
        results[s].name = s->gameObject()->name;
        race.racers.push_back(results[s]);
    }
    std::sort(race.racers.begin(), race.racers.end(), [](const Racer& a, const Racer& b) {
        if ((a.finish < 0) != (b.finish < 0)) return b.finish < 0;
        return a.finish < b.finish;
    });
    return race;
}

class SpeedwayRace : public ::testing::TestWithParam<uint64_t> {};

TEST_P(SpeedwayRace, EighteenCarsFinishThreeLapsCloseTogetherWithFewRespawns) {
    Race race = RunSpeedway(GetParam());
    ASSERT_EQ(race.racers.size(), 18u);
    EXPECT_TRUE(race.computerDrivesEveryCar);

    const float winner = race.Winner();
    int respawns = 0, closeFinishers = 0;
    std::printf("  seed %llu\n", static_cast<unsigned long long>(GetParam()));
    for (const Racer& r : race.racers) {
        std::printf("  %-22s %8.2f s  +%6.2f s  respawns %d  longest stall %5.1f s\n",
                    r.name.c_str(), r.finish, r.finish - winner, r.respawns, r.longestStall);
        EXPECT_GE(r.finish, 0) << r.name << " finished";
        EXPECT_LE(r.respawns, 3) << r.name;
        // A respawn comes after 10 s of being stuck; a car stuck for good never gets going again.
        EXPECT_LT(r.longestStall, 30) << r.name;
        respawns += r.respawns;
        EXPECT_LE(r.finish, winner * 1.4f) << r.name << " kept in touch with the field";
        if (r.finish >= 0 && r.finish <= winner * 1.2f) ++closeFinishers;
    }
    // Three laps of 3.27 km at racing speed.
    EXPECT_GT(winner, 120);
    EXPECT_LT(winner, 240);
    // The cars' top speeds differ by team (153 to 180 mph), so the field spreads out over the
    // laps; the computer drivers must not add much to that.
    EXPECT_GE(closeFinishers, 12) << "most of the field within 20 % of the winner's time";
    EXPECT_LE(respawns, 8);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SpeedwayRace, ::testing::Values(1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace paddock::test
