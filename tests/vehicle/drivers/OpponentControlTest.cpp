// The computer driver: what its nine rays make of walls and cars (real Bullet world), how it
// picks speed and steering from the look-ahead target, what it feeds the car, and the stuck
// check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DriverWorld.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/Quaternion.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/OpponentControl.h"

namespace paddock::test {
namespace {

// The sensing car: the driver and an (unwired, so inert) car controller that holds the inputs.
struct Driver {
    GameObject* car;
    OpponentControl* ai;
    Car_Controller* controller;
};

Driver MakeDriver(DriverWorld& world) {
    GameObject* car = world.AddCarBody("Sensing", Vector3::zero());
    auto* controller = car->AddComponent<Car_Controller>();
    controller->SetEnabled(false);
    controller->topSpeed = 100;
    auto* ai = car->AddComponent<OpponentControl>();
    ai->SetEnabled(false);  // the tests call its steps themselves
    return {car, ai, controller};
}

struct Obstacle {
    const char* what;
    float angle;     // degrees right of the nose
    float distance;  // along that ray (m)
};

struct SensorCase {
    const char* name;
    std::vector<Obstacle> obstacles;
    float avoidanceSteer;
};

class OpponentSensors : public ::testing::TestWithParam<SensorCase> {};

TEST_P(OpponentSensors, SteerAwayByHowFarTheHitIs) {
    DriverWorld world;
    Driver d = MakeDriver(world);
    for (const Obstacle& o : GetParam().obstacles) world.AddPostOnRay(o.angle, o.distance);
    world.Steps(1);
    d.ai->Sensors();
    EXPECT_NEAR(d.ai->avoidance(), GetParam().avoidanceSteer, 1e-3f);
    EXPECT_FALSE(d.ai->braking());
}

void PrintTo(const SensorCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpponentSensors,
    ::testing::Values(SensorCase{"NothingAround", {}, 0.0f},
                      // lerp(0, -0.1, 2 / 4)
                      SensorCase{"WallTwoMetresRight", {{"side", 90, 2}}, -0.05f},
                      SensorCase{"WallOneMetreLeft", {{"side", -90, 1}}, 0.025f},
                      // The wide rays normalise by their own 8 m.
                      SensorCase{"WideRightAtFour", {{"wide", 30, 4}}, -0.05f},
                      SensorCase{"WideLeftAtTwo", {{"wide", -30, 2}}, 0.025f},
                      // The short rays normalise by the forward ray's 8 m: 4 / 8, not 4 / 10.
                      SensorCase{"ShortRightAtFour", {{"short", 15, 4}}, -0.025f},
                      SensorCase{"ShortLeftSevenAtTwo", {{"short", -7, 2}}, 0.0125f},
                      // Beyond 8 m the factor is clamped: the full half strength.
                      SensorCase{"ShortRightAtNine", {{"short", 7, 9}}, -0.05f},
                      // Each ray starts from what the previous one left: right side gives -0.05,
                      // then the left side lerps that halfway to +0.1.
                      SensorCase{"BothSidesTwoMetres", {{"side", 90, 2}, {"side", -90, 2}}, 0.025f},
                      // +30° first: -0.05; then +15° at 2 m: lerp(-0.05, -0.05, 0.25) stays.
                      SensorCase{"WideThenShort", {{"wide", 30, 4}, {"short", 15, 2}}, -0.05f}),
    [](const ::testing::TestParamInfo<SensorCase>& info) { return std::string(info.param.name); });

TEST(OpponentSensors, KnockedOutCarsAreInvisible) {
    DriverWorld world;
    Driver d = MakeDriver(world);
    world.AddPostOnRay(90, 2, "IgnoreCollision");
    world.Steps(1);
    d.ai->Sensors();
    EXPECT_EQ(d.ai->avoidance(), 0.0f);
}

TEST(OpponentSensors, TurnedRaysPointAsTheirRotationsTurnTheNose) {
    // Worked out four at a time, each direction must still be the quaternion's own answer to
    // the bit: level, tilted, upside down, on its side and with no up at all.
    const float turns[OpponentControl::kTurnedRays] = {30, -30, 15, -15, 7, -7, 90, -90};
    const Quaternion poses[] = {Quaternion::identity(),
                                Quaternion::Euler(0, 137.5f, 0),
                                Quaternion::Euler(12.3f, -71, 4.56f),
                                Quaternion::Euler(180, 33, 0),
                                Quaternion::Euler(0, 0, 90),
                                Quaternion::Euler(-89.9f, 250, -3)};
    for (const Quaternion& pose : poses) {
        for (const Vector3 up : {pose * Vector3::up(), 3.5f * (pose * Vector3::up()), Vector3()}) {
            const Vector3 axis = up.normalized(), forward = pose * Vector3::forward();
            Vector3 turned[OpponentControl::kTurnedRays];
            OpponentControl::TurnedDirections(axis, forward, turned);
            for (int k = 0; k < OpponentControl::kTurnedRays; ++k) {
                const Vector3 want =
                    Quaternion::AngleAxis(Quaternion::HalfAngle(turns[k]), axis) * forward;
                EXPECT_EQ(turned[k], want)
                    << "ray " << k << " up " << up.x << "," << up.y << "," << up.z;
            }
        }
    }
}

// A car parked with its rear wing's back face `gap` metres ahead of the sensing car's origin.
GameObject* CarAhead(DriverWorld& world, float gap) {
    return world.AddCarBody("Ahead", {0, 0, gap + 2.05f + 0.225f});
}

void SetLayerOfTree(GameObject* go, const std::string& layer) {
    go->layer = LayerMask::NameToLayer(layer);
    for (Transform* child : go->transform()->children()) SetLayerOfTree(child->gameObject(), layer);
}

TEST(OpponentForwardRay, CarFourMetresAheadBrakesWhateverTheThrottle) {
    DriverWorld world;
    Driver d = MakeDriver(world);
    CarAhead(world, 4);
    world.Steps(1);
    d.ai->Sensors();
    EXPECT_TRUE(d.ai->braking());
    d.ai->FeedInput(1, 1, 0.3f);
    EXPECT_EQ(d.controller->motorInput, 0.0f);
    EXPECT_EQ(d.controller->brakeInput, 1.0f);
    // Steering is still fed while braking (the ±7° rays see the wing ahead too).
    EXPECT_NEAR(d.controller->steerInput, 0.3f + d.ai->avoidance(), 1e-6f);
}

TEST(OpponentForwardRay, KnockedOutCarAheadLeavesTheBrakeAsItWas) {
    DriverWorld world;
    Driver d = MakeDriver(world);
    GameObject* ahead = CarAhead(world, 4);
    world.Steps(1);
    d.ai->Sensors();
    ASSERT_TRUE(d.ai->braking());

    // The car ahead is knocked out: it is still there, but the brake is neither set nor cleared.
    SetLayerOfTree(ahead, "IgnoreCollision");
    world.Steps(1);
    d.ai->Sensors();
    EXPECT_TRUE(d.ai->braking()) << "a pass-through hit keeps the last value";

    // Only a clear road releases the brake ...
    ahead->transform()->SetPosition({0, 0, 40});
    world.Steps(1);
    d.ai->Sensors();
    EXPECT_FALSE(d.ai->braking());

    // ... and a knocked-out car straight ahead does not set it again.
    ahead->transform()->SetPosition({0, 0, 6.275f});
    world.Steps(1);
    d.ai->Sensors();
    EXPECT_FALSE(d.ai->braking());
}

TEST(OpponentForwardRay, CarBeyondTheRayIsIgnored) {
    DriverWorld world;
    Driver d = MakeDriver(world);
    CarAhead(world, 8.5f);
    world.Steps(1);
    d.ai->Sensors();
    EXPECT_FALSE(d.ai->braking());
}

// --- Navigation ------------------------------------------------------------------------------

struct Aim {
    Vector3 position;  // of the look-ahead target, world
    float heading;     // of the target, degrees
};

struct Navigation {
    Driver d;
    GameObject* target;
    Statistics* stats;
};

Navigation MakeNavigation(DriverWorld& world, Aim aim) {
    Driver d = MakeDriver(world);
    d.ai->maxWanderDistance = 0;  // aim exactly at the target
    // Outside a race the statistics switch themselves off, but still carry the target.
    auto* stats = d.car->AddComponent<Statistics>();
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPositionAndRotation(aim.position,
                                                Quaternion::AngleAxis(aim.heading, Vector3::up()));
    stats->target = target;
    return {d, target, stats};
}

struct SpeedCase {
    const char* name;
    float targetHeading;  // degrees from the car's heading
    float spin;           // rad/s about the up axis
    float cautionSpeed;
    float caution;        // expected cautionRequired
    float requiredSpeed;  // expected, topSpeed 100
};

class OpponentSpeedChoice : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(OpponentSpeedChoice, SlowsForBendsAndSpins) {
    const SpeedCase& c = GetParam();
    DriverWorld world;
    Navigation n = MakeNavigation(world, {{0, 0, 20}, c.targetHeading});
    n.d.ai->cautionSpeed = c.cautionSpeed;
    n.d.car->GetComponent<Rigidbody>()->SetAngularVelocity({0, c.spin, 0});
    n.d.ai->Navigate();
    EXPECT_NEAR(n.d.ai->caution(), c.caution, 1e-4f);
    EXPECT_NEAR(n.d.ai->wantedSpeed(), c.requiredSpeed, 1e-3f);
}

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpponentSpeedChoice,
    ::testing::Values(SpeedCase{"Straight", 0, 0, 0.3f, 0, 100},
                      SpeedCase{"BendOf22AndAHalf", 22.5f, 0, 0.3f, 0.5f, 65},
                      SpeedCase{"BendToTheLeft", -22.5f, 0, 0.3f, 0.5f, 65},
                      SpeedCase{"HairpinPastFullCaution", 90, 0, 0.3f, 1, 30},
                      // 0.75 rad/s × 30 = 22.5°, the larger of spin and bend.
                      SpeedCase{"SpinOutweighsBend", 10, 0.75f, 0.3f, 0.5f, 65},
                      // The race manager's knock-out sets cautionSpeed 1: no slowing at all.
                      SpeedCase{"KnockedOutIgnoresBends", 90, 0, 1, 1, 100}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

struct SteerCase {
    const char* name;
    Vector3 aimPoint;
    bool reversing;
    float avoidance;    // sensor steering added before the clamp (set by a side wall)
    float targetAngle;  // expected, degrees
    float steerInput;   // expected
};

class OpponentSteering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(OpponentSteering, SteersAtTheAimPoint) {
    const SteerCase& c = GetParam();
    DriverWorld world;
    Navigation n = MakeNavigation(world, {c.aimPoint, 0});
    if (c.avoidance != 0) {
        world.AddPostOnRay(c.avoidance < 0 ? 90 : -90, 2);  // a side wall at 2 m: ±0.05
        world.Steps(1);
        n.d.ai->Sensors();
        ASSERT_NEAR(n.d.ai->avoidance(), c.avoidance, 1e-4f);
    }
    n.d.controller->reversing = c.reversing;
    n.d.ai->Navigate();
    EXPECT_NEAR(n.d.ai->aimAngle(), c.targetAngle, 1e-3f);
    EXPECT_NEAR(n.d.controller->steerInput, c.steerInput, 1e-4f);
}

void PrintTo(const SteerCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpponentSteering,
    ::testing::Values(SteerCase{"Ahead", {0, 0, 20}, false, 0, 0, 0},
                      SteerCase{"HalfRight", {20, 0, 20}, false, 0, 45, 0.45f},
                      SteerCase{"QuarterLeft", {-10, 0, 30}, false, 0, -18.4349f, -0.184349f},
                      // Straight behind: ±180°, clamped to full lock.
                      SteerCase{"Behind", {0, 0, -20}, false, 0, 180, 1},
                      SteerCase{"BehindJustLeft", {-0.001f, 0, -20}, false, 0, -179.99713f, -1},
                      // Avoidance is added before the clamp ...
                      SteerCase{"RightWithWallRight", {20, 0, 20}, false, -0.05f, 45, 0.4f},
                      // ... and the sum is negated while reversing.
                      SteerCase{"ReversingNegates", {20, 0, 20}, true, 0, 45, -0.45f},
                      SteerCase{"ReversingWithWall", {20, 0, 20}, true, -0.05f, 45, -0.4f},
                      SteerCase{"ReversingClamps", {0, 0, -20}, true, 0, 180, -1}),
    [](const ::testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

TEST(OpponentThrottle, FullThrottleBelowTheWantedSpeedBrakesAboveIt) {
    DriverWorld world;
    Navigation n = MakeNavigation(world, {{0, 0, 20}, 0});
    n.d.controller->currentSpeed = 40;
    n.d.ai->Navigate();
    EXPECT_EQ(n.d.controller->motorInput, 1.0f) << "60 mph short: clamped to 1, then noise ≥ 1";
    EXPECT_EQ(n.d.controller->brakeInput, 0.0f);

    n.d.controller->currentSpeed = 130;  // above the 100 mph top speed
    n.d.ai->Navigate();
    EXPECT_EQ(n.d.controller->motorInput, 0.0f);
    EXPECT_GE(n.d.controller->brakeInput, 1.0f - 1e-6f);
    EXPECT_LE(n.d.controller->brakeInput, 1.0f);
}

TEST(OpponentThrottle, CloseToTheWantedSpeedTheNoiseScalesAGentleInput) {
    DriverWorld world;
    Navigation n = MakeNavigation(world, {{0, 0, 20}, 0});
    n.d.ai->accelerationSensitivity = 0.1f;
    n.d.controller->currentSpeed = 98;  // 2 mph short: 0.2, times 1 + noise
    n.d.ai->Navigate();
    EXPECT_GE(n.d.controller->motorInput, 0.2f - 1e-5f);
    EXPECT_LE(n.d.controller->motorInput, 0.4f + 1e-5f);
    EXPECT_EQ(n.d.controller->brakeInput, 0.0f);
}

TEST(OpponentWander, AimPointWandersSidewaysWithinTheLimit) {
    DriverWorld world;
    Navigation n = MakeNavigation(world, {{0, 0, 30}, 0});
    n.d.ai->maxWanderDistance = 10;
    n.d.ai->wanderRate = 0.1f;
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 3000; ++i) {  // a minute of game time
        world.Steps(1);
        n.d.ai->Navigate();
        // Aim angle back to the lateral offset at 30 m.
        float offset = 30 * std::tan(n.d.ai->aimAngle() * 3.14159265f / 180);
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset);
    }
    EXPECT_GE(lowest, -10.01f);
    EXPECT_LE(highest, 10.01f);
    EXPECT_GT(highest - lowest, 1.0f) << "the aim point does move";
}

TEST(OpponentNavigation, WithoutStatisticsTheInputsStay) {
    DriverWorld world;
    Driver d = MakeDriver(world);
    d.controller->motorInput = 0.7f;
    d.controller->steerInput = -0.2f;
    d.ai->Navigate();
    d.ai->FixedUpdate();
    EXPECT_EQ(d.controller->motorInput, 0.7f);
    EXPECT_EQ(d.controller->steerInput, -0.2f);
}

TEST(OpponentStart, RandomWanderIsDrawnOnceAtStart) {
    DriverWorld world;
    GameObject* car = world.AddCarBody("Random", Vector3::zero());
    auto* ai = car->AddComponent<OpponentControl>();
    ai->randomMaxWanderDistance = true;
    ai->randomWanderRate = true;
    EXPECT_GE(ai->noiseSeed(), 0.0f);
    EXPECT_LE(ai->noiseSeed(), 100.0f);
    world.Steps(1);
    EXPECT_GE(ai->maxWanderDistance, 0.0f);
    EXPECT_LE(ai->maxWanderDistance, 19.0f);
    EXPECT_EQ(ai->maxWanderDistance, std::floor(ai->maxWanderDistance));
    EXPECT_GE(ai->wanderRate, 0.01f);
    EXPECT_LE(ai->wanderRate, 0.2f);
}

// --- Stuck check -----------------------------------------------------------------------------

struct StuckRace {
    Driver d;
    RaceManager* race;
};

// A car crawling at `mph` in a race (started or not) whose respawns lift it above (50, 0, 0).
StuckRace MakeStuckRace(DriverWorld& world, float mph, bool started) {
    Driver d = MakeDriver(world);
    GameObject* node = GameObject::Create("Node");
    node->transform()->SetPosition({50, 0, 0});
    d.car->AddComponent<Statistics>()->lastPassedNode = node;
    auto* race = GameObject::Create("RaceManager")->AddComponent<RaceManager>();
    race->raceStarted = started;
    d.controller->currentSpeed = mph;
    d.ai->SetEnabled(true);
    return {d, race};
}

// Frames until the car is put back above the node, or -1 within `limit` frames.
int FramesToRespawn(DriverWorld& world, GameObject* car, int limit) {
    for (int i = 1; i <= limit; ++i) {
        world.Steps(1);
        Vector3 p = car->transform()->position();
        if (std::abs(p.x - 50) < 1e-3f && std::abs(p.y - 2) < 1e-3f) {
            car->transform()->SetPosition(Vector3::zero());
            return i;
        }
    }
    return -1;
}

TEST(OpponentStuck, TenSecondsAtThreeMphAskForOneRespawnThenTheTimerRestarts) {
    DriverWorld world;
    StuckRace r = MakeStuckRace(world, 3, true);
    int first = FramesToRespawn(world, r.d.car, 600);
    EXPECT_NEAR(first, 500, 1) << "10 s of 0.02 s frames";
    EXPECT_LT(r.d.ai->stuckTime(), 0.05f);
    EXPECT_EQ(FramesToRespawn(world, r.d.car, 450), -1) << "one request, not one per frame";
    EXPECT_NEAR(FramesToRespawn(world, r.d.car, 100) + 450, 500, 1);
}

struct CrawlCase {
    const char* name;
    float mph;
    bool started;
    float timerAfterFiveSeconds;
};

class OpponentCrawl : public ::testing::TestWithParam<CrawlCase> {};

TEST_P(OpponentCrawl, CountsOnlyAtFiveMphOrLessOnceTheRaceRuns) {
    DriverWorld world;
    StuckRace r = MakeStuckRace(world, GetParam().mph, GetParam().started);
    world.Steps(250);
    EXPECT_NEAR(r.d.ai->stuckTime(), GetParam().timerAfterFiveSeconds, 0.03f);
}

void PrintTo(const CrawlCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpponentCrawl,
    ::testing::Values(CrawlCase{"StandingStill", 0, true, 5}, CrawlCase{"AtFiveMph", 5, true, 5},
                      CrawlCase{"AtSixMph", 6, true, 0}, CrawlCase{"OnTheGrid", 0, false, 0}),
    [](const ::testing::TestParamInfo<CrawlCase>& info) { return std::string(info.param.name); });

TEST(OpponentStuck, SpeedingUpRestartsTheTimer) {
    DriverWorld world;
    StuckRace r = MakeStuckRace(world, 2, true);
    world.Steps(400);  // 8 s stuck
    r.d.controller->currentSpeed = 20;
    r.d.car->transform()->SetPosition({0, 0, 30});  // and really gone somewhere
    world.Steps(1);
    EXPECT_EQ(r.d.ai->stuckTime(), 0.0f);
    r.d.controller->currentSpeed = 2;
    EXPECT_EQ(FramesToRespawn(world, r.d.car, 450), -1);
}

// Nosed into a wall, the car brakes into reverse, backs off, drives at the wall again: its speed
// passes 5 mph every few seconds, but it does not get anywhere.
TEST(OpponentStuck, RockingOnOneSpotForTenSecondsAsksForARespawnToo) {
    DriverWorld world;
    StuckRace r = MakeStuckRace(world, 0, true);
    int frame = 0;
    auto rock = [&] {
        ++frame;
        float phase = std::fmod(frame * 0.02f, 3.0f);  // 1.5 s each way at up to 15 mph
        r.d.controller->currentSpeed = phase < 0.2f || (phase > 1.5f && phase < 1.7f) ? 0 : 15;
        r.d.car->transform()->SetPosition({0, 0, phase < 1.5f ? phase * 6 : (3 - phase) * 6});
    };
    int respawnAt = -1;
    for (int i = 1; i <= 600 && respawnAt < 0; ++i) {
        rock();
        world.Steps(1);
        EXPECT_LT(r.d.ai->stuckTime(), 1.0f) << "the slow spells alone never add up";
        if (r.d.car->transform()->position().y > 1.5f) respawnAt = i;
    }
    EXPECT_NEAR(respawnAt, 500, 2);
    EXPECT_LT(r.d.ai->timeOnTheSpot(), 0.05f);
}

TEST(OpponentStuck, SlowButSteadyProgressIsNotStuck) {
    DriverWorld world;
    StuckRace r = MakeStuckRace(world, 8, true);  // 8 mph: 3.6 m/s, 36 m in 10 s
    for (int i = 1; i <= 1000; ++i) {
        r.d.car->transform()->SetPosition({0, 0, i * 0.02f * 3.6f});
        world.Steps(1);
        ASSERT_LT(r.d.car->transform()->position().y, 1.5f) << "respawned after " << i << " frames";
    }
}

TEST(OpponentStuck, WithoutARaceManagerNothingIsCounted) {
    DriverWorld world;
    Driver d = MakeDriver(world);
    d.ai->SetEnabled(true);
    world.Steps(100);
    EXPECT_EQ(d.ai->stuckTime(), 0.0f);
    EXPECT_EQ(d.ai->timeOnTheSpot(), 0.0f);
}

}  // namespace
}  // namespace paddock::test
