// A real race with every ray answered twice: the fast path, whose answers drive the race, and
// the plain reference path in the same world at the same moment. A lap of the speedway with
// eighteen cars under the computer drivers casts every kind of ray the game casts (wheel
// probes, slipstream and sensor rays, from frames with and without a fixed step) against
// every kind of thing it meets (road mesh, barrier boxes, other cars).
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "ReferenceRayCheck.h"
#include "app/CommandLine.h"
#include "app/RaceRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/bullet/BulletPhysicsSystem.h"
#include "engine/core/Engine.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Application.h"
#include "platform/Debug.h"

namespace paddock::test {
namespace {

TEST(RaceRaysTest, EveryRayOfALapGetsTheReferenceAnswerBitForBit) {
    Debug::SetPrintEnabled(false);
    Application::SetHeadless(true);
    std::string err;
    auto options = CommandLine::Parse(
        {"--headless", "--scene", "speedway", "--race-type", "circuit", "--laps", "1",
         "--opponents", "17", "--autopilot", "--until-finish", "--seed", "1"},
        err);
    ASSERT_TRUE(options) << err;
    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / "paddock-race-rays-test.sqlite";
    std::filesystem::remove(profile);
    {
        SqliteStore store(profile.string());
        Engine engine;
        engine.SetStore(&store);
        auto audio = std::make_unique<RecordingAudioDevice>();
        audio->SetHistoryLimit(256);  // as the headless game sets it
        engine.AddSystem(std::make_unique<AudioSystem>(std::move(audio)));
        auto physics = std::make_unique<BulletPhysicsSystem>();
        BulletPhysicsSystem& system = *physics;
        engine.AddSystem(std::move(physics));
        engine.AddSystem(std::make_unique<InputSystem>());
        ReferenceRayCheck check(system);

        RaceRunner runner(engine, *options);
        std::ostringstream out;
        ASSERT_EQ(runner.Run(out), 0) << out.str();

        EXPECT_EQ(check.mismatchCount(), 0u) << "of " << check.rays() << " rays:\n"
                                             << check.Mismatches();
        // The comparison covers every part of the fast path's cache.
        const RayQueryCounts& counts = system.rayQueryCounts();
        std::cout << "rays " << check.rays() << ", hits " << check.hits() << ", answers found "
                  << counts.answersFound << ", kept " << counts.answersKept << ", reaches gathered "
                  << counts.reachGathered << " for " << counts.raysInReach
                  << " rays, neighbours gathered " << counts.neighboursGathered << " for "
                  << counts.raysInNeighbours << " rays, ground passed over "
                  << counts.passedOverGround << "\n";
        EXPECT_EQ(counts.rays, check.rays());
        EXPECT_GT(check.rays(), 100000u);
        EXPECT_GT(check.hits(), 0u);
        EXPECT_GT(counts.answersFound, 0u);
        EXPECT_GT(counts.answersKept, 0u);
        EXPECT_GT(counts.reachGathered, 0u);
        EXPECT_GT(counts.raysInReach, counts.reachGathered);
        EXPECT_GT(counts.neighboursGathered, 0u);
        EXPECT_GT(counts.raysInNeighbours, counts.neighboursGathered);
    }
    std::filesystem::remove(profile);
}

}  // namespace
}  // namespace paddock::test
