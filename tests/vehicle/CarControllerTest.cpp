// The car controller on a flat ground in a real Bullet world: speed limits, brakes, reverse,
// coasting, holding, nitro, slipstream, off-road drag, the gear box, knock-outs, upgrades and
// the scene services it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "VehicleFixture.h"
#include "hud/SoundManager.h"
#include "platform/Debug.h"
#include "platform/LayerMask.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "vehicle/RaceContext.h"

namespace paddock::test {
namespace {

// The player's cars and the opponents take different paths in the controller: the upgrade,
// off-road and sponsor tests below rely on this one being a player's car and on kOpponent not
// being one.
constexpr const char* kCar = "PlayerCars/Falcon";
constexpr const char* kOpponent = "Opponents/Opponent1";

// Stands in for a scene service (race manager, camera switcher, sound manager).
class ServiceStub : public Component {};

// Lets a fresh car land on its wheels and stand still.
Car_Controller* SettledCar(DriveWorld& world, const char* resource = kCar,
                           Vector3 at = {0, 0.4f, 0},
                           const std::function<void(GameObject&, Car_Controller&)>& tweak = {}) {
    // `tweak` goes to SpawnCar rather than being applied to the returned car, because start-up
    // derives values from the fields: the gear table and the player's top speed are already fixed
    // when SpawnCar returns. A failed spawn comes back as null without a second being simulated.
    Car_Controller* car = world.SpawnCar(resource, at, tweak);
    if (car) world.Seconds(1.0f);
    return car;
}

// The limit the car shows is the one worked out in its latest step from the motion it had then, so
// it lags the motion by one step. That lag is what the two checks around the single extra step pin
// down.
TEST(CarController, FromStandstillTheLimitIs25MphUntilTheCarMovesForwardThenTopSpeed) {
    DriveWorld world;
    Car_Controller* car = SettledCar(world);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->currentSpeedLimit(), 25.0f);
    car->motorInput = 1;
    // StepUntil gives the simulated seconds it took, or a negative number when the condition did
    // not come true in time, hence the check for at least zero.
    float moved = world.StepUntil([&] { return LocalVelocity(*car).z > 0.01f; }, 2.0f);
    ASSERT_GE(moved, 0.0f);
    EXPECT_EQ(car->currentSpeedLimit(), 25.0f) << "the step that first moves still uses 25";
    world.Steps(1);
    EXPECT_EQ(car->currentSpeedLimit(), car->topSpeed);
    world.Seconds(6);
    EXPECT_GT(car->currentSpeed, 60.0f) << "the crawl limit is gone once the car rolls forward";
}

TEST(CarController, TopSpeedClampsTheVelocity) {
    DriveWorld world;
    // Both fields are set because the player's top speed is rebuilt at start-up from topSpeedStart
    // plus the stored upgrade; topSpeed alone would not hold at 60.
    Car_Controller* car = SettledCar(world, kCar, {0, 0.4f, 0}, [](GameObject&, Car_Controller& c) {
        c.topSpeed = 60;
        c.topSpeedStart = 60;
    });
    car->motorInput = 1;
    // The peak is kept over every step, since an overshoot that is clamped again would not show in
    // the final speed. One mile an hour is allowed either way.
    float maxSpeed = 0;
    for (int i = 0; i < 500; ++i) {
        world.Steps(1);
        maxSpeed = std::max(maxSpeed, car->currentSpeed);
    }
    EXPECT_GE(car->currentSpeed, 59.0f);
    EXPECT_LE(maxSpeed, 61.0f);
}

// The bounds on the distance are wide on purpose. 100 mph is about 44.7 m/s, so stopping in 40 m
// would take about 25 m/s² and stopping in 180 m about 5.5 m/s².
TEST(CarController, FullBrakeFrom100MphStopsWithinAPlausibleDistance) {
    DriveWorld world;
    Car_Controller* car = SettledCar(world);
    car->motorInput = 1;
    ASSERT_GE(world.StepUntil([&] { return car->currentSpeed >= 100; }, 30), 0.0f);
    float startZ = car->transform()->position().z;
    car->motorInput = 0;
    car->brakeInput = 1;
    // The wait ends at the first step under 0.5 m/s. Stepping on with the brake held would start
    // the car in reverse, as the next test shows, and spoil the distance.
    float took = world.StepUntil([&] { return SpeedOf(*car) < 0.5f; }, 20);
    ASSERT_GE(took, 0.0f) << "still rolling at " << SpeedOf(*car) << " m/s";
    float distance = car->transform()->position().z - startZ;
    EXPECT_GT(distance, 40.0f);
    EXPECT_LT(distance, 180.0f);
    EXPECT_GT(car->transform()->up().y, 0.95f) << "the car stays level under braking";
    EXPECT_TRUE(car->transform()->Find("BrakeLights")->gameObject()->activeSelf());
}

// The brake input doubles as the reverse throttle once the car no longer rolls forwards: the rear
// wheels get negative motor torque and no brake torque. currentSpeed carries no sign, so the
// direction has to be read from the local velocity.
TEST(CarController, BrakeFromStandstillReversesHeldTo25Mph) {
    DriveWorld world;
    Car_Controller* car = SettledCar(world);
    car->brakeInput = 1;
    float maxSpeed = 0;
    for (int i = 0; i < 400; ++i) {
        world.Steps(1);
        maxSpeed = std::max(maxSpeed, car->currentSpeed);
    }
    EXPECT_TRUE(car->reversing);
    EXPECT_TRUE(car->reversingfortacometer);
    EXPECT_LT(LocalVelocity(*car).z, -8.0f);
    EXPECT_GE(car->currentSpeed, 24.0f);
    EXPECT_LE(maxSpeed, 26.0f);
    EXPECT_EQ(car->RL_WheelCollider->brakeTorque, 0.0f) << "reverse drives with the motor";
    EXPECT_LT(car->RL_WheelCollider->motorTorque, 0.0f);
}

// The body forces of one step, with the car rolling in each case.
struct PushCase {
    const char* name;
    // Driver inputs, 1 being full. The body's braking force does not scale with the brake, as the
    // part-brake case shows.
    float motor, brake;
    float mps;       // along the car's forward axis, negative rolls back
    float expected;  // forward push besides the boost (N)
};

class CarPush : public ::testing::TestWithParam<PushCase> {};

// Measures the force along the car in one physics step and takes off the boost, so that the table
// lists only coasting and braking forces. The forces depend on speed and direction as the car last
// saw them, which is why a first step is spent before the one that counts.
TEST_P(CarPush, ActsAlongTheCarAsTheInputsSay) {
    const PushCase& c = GetParam();
    DriveWorld world;
    Car_Controller* car = SettledCar(world);
    car->motorInput = c.motor;
    car->brakeInput = c.brake;
    Launch(*car, c.mps);
    ForwardPushOfOneStep(*car);  // renews the car's own view of its speed and direction
    // The first step has already changed the speed a little, so the car is launched again to be
    // measured at exactly the speed of the case.
    Launch(*car, c.mps);
    float push = ForwardPushOfOneStep(*car);
    // The boost acts only with the throttle open and below the current limit, and then in full:
    // the half-throttle case at 20 m/s expects the whole of car->boost and nothing besides.
    float boost = c.motor > 0 && car->currentSpeed < car->currentSpeedLimit() ? car->boost : 0;
    EXPECT_NEAR(push - boost, c.expected, 1.0f);
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes. It has to stay in the namespace of the type.
void PrintTo(const PushCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CarPush,
                         ::testing::Values(PushCase{"CoastingForwards", 0, 0, 20, -250},
                                           PushCase{"CoastingBackwards", 0, 0, -5, 250},
                                           PushCase{"CoastingAbove1Mps", 0, 0, 1.1f, -250},
                                           PushCase{"CoastingStopsAt1Mps", 0, 0, 0.9f, 0},
                                           PushCase{"ThrottleNoCoasting", 0.5f, 0, 20, 0},
                                           PushCase{"BrakingForwards", 0, 1, 20, -2500},
                                           PushCase{"PartBrakeSameForce", 0, 0.2f, 20, -2500},
                                           PushCase{"BrakeWhileRollingBackIsReverse", 0, 1, -3, 0}),
                         [](const ::testing::TestParamInfo<PushCase>& info) {
                             // The name becomes part of the test's own name, so each case needs a
                             // different one made of letters and digits only.
                             return std::string(info.param.name);
                         });

// A held car has its throttle and steering cleared in every step while all four wheels are braked,
// but the brake input is left as the driver set it. That is what lets a brake pressed during the
// hold act in the first step after EnableControl, with no new input.
TEST(CarController, HeldCarKeepsItsBrakeInputAndBrakesAtOnceWhenReleased) {
    DriveWorld world;
    Car_Controller* car = SettledCar(
        world, kCar, {0, 0.4f, 0}, [](GameObject&, Car_Controller& c) { c.controllable = false; });
    car->motorInput = 1;
    car->steerInput = 0.7f;
    car->brakeInput = 1;
    world.Steps(1);
    EXPECT_EQ(car->motorInput, 0.0f);
    EXPECT_EQ(car->steerInput, 0.0f);
    EXPECT_EQ(car->brakeInput, 1.0f);
    for (WheelCollider* w : {car->FL_WheelCollider.get(), car->FR_WheelCollider.get(),
                             car->RL_WheelCollider.get(), car->RR_WheelCollider.get()}) {
        EXPECT_EQ(w->brakeTorque, car->brakeTorque);
        EXPECT_EQ(w->motorTorque, 0.0f);
    }
    EXPECT_LT(SpeedOf(*car), 0.05f) << "the hold keeps the car in place";

    // Released while rolling: the very first step brakes.
    Launch(*car, 15);
    ForwardPushOfOneStep(*car);  // still held: only renews the speed
    car->EnableControl();
    // No extra step is spent between the release and the measurement: it would hide a brake that
    // comes on one step late.
    EXPECT_NEAR(ForwardPushOfOneStep(*car), -car->brakeForce, 1.0f);
    EXPECT_EQ(car->RL_WheelCollider->brakeTorque, car->brakeTorque);
    EXPECT_EQ(car->FL_WheelCollider->brakeTorque, car->brakeTorque)
        << "braking sets only the driven axle: the front keeps the hold's torque";
    // With neither brake nor throttle the next step clears the wheels' brake torque, the front
    // axle's included, which ordinary braking does not touch.
    car->brakeInput = 0;
    ForwardPushOfOneStep(*car);
    EXPECT_EQ(car->FL_WheelCollider->brakeTorque, 0.0f) << "until the brake is let go";

    // Released at a standstill: the held brake reverses the car.
    DriveWorld world2;
    Car_Controller* parked = SettledCar(
        world2, kCar, {0, 0.4f, 0}, [](GameObject&, Car_Controller& c) { c.controllable = false; });
    parked->brakeInput = 1;
    world2.Seconds(0.5f);
    parked->EnableControl();
    world2.Seconds(2);
    EXPECT_LT(LocalVelocity(*parked).z, -1.0f);
}

// The tank runs from 0 to 1. Four seconds to empty is a quarter of a tank per second, ten to fill
// is a tenth per second. The test burns it out, keeps asking for more, lets it refill and burns
// again, each stage starting from the state the one before left.
TEST(CarController, FullNitroTankBurnsFourSecondsAndRefillsInTen) {
    DriveWorld world;
    Car_Controller* car = SettledCar(world);
    ASSERT_TRUE(car->nitro);
    car->motorInput = 1;
    car->usingNitro = true;
    float burnt = world.StepUntil([&] { return car->nitroCapacity <= 0; }, 10);
    EXPECT_NEAR(burnt, 4.0f, 0.03f);
    // The comparison is exact because the level is clamped: the step that crosses zero leaves 0,
    // not a small negative number. The refill below stops at exactly 1 in the same way.
    EXPECT_EQ(car->nitroCapacity, 0.0f);
    EXPECT_TRUE(car->transform()->Find("NitroGroup")->gameObject()->activeSelf());
    auto* flame = car->transform()
                      ->Find("NitroGroup/NitroFlameLeft")
                      ->gameObject()
                      ->GetComponent<ParticleSystem>();
    ASSERT_NE(flame, nullptr);
    EXPECT_NEAR(flame->emissionRate, 50.0f, 0.5f) << "the flames burn while the nitro does";

    // Requested with an empty tank: no push, no refill.
    car->motorInput = 0.5f;
    float pushEmpty = ForwardPushOfOneStep(*car);
    // The request is still on, so this tells an empty tank from a released button: the boost may
    // push, the nitro force may not. At the speed limit the boost is gone too, hence the two
    // expected values.
    EXPECT_NEAR(pushEmpty, car->currentSpeed < car->currentSpeedLimit() ? car->boost : 0, 1.0f);
    world.Seconds(1);
    EXPECT_EQ(car->nitroCapacity, 0.0f);
    EXPECT_LT(flame->emissionRate, 0.5f) << "and die down with an empty tank";
    EXPECT_TRUE(car->nitroGroup->activeSelf()) << "the group stays on";

    // Letting go of the nitro is enough for the refill; the throttle stays half open throughout.
    car->usingNitro = false;
    float refilled = world.StepUntil([&] { return car->nitroCapacity >= 1; }, 20);
    EXPECT_NEAR(refilled, 10.0f, 0.03f);
    EXPECT_EQ(car->nitroCapacity, 1.0f);

    // A burning tank pushes the car with the nitro force on top of the boost.
    car->usingNitro = true;
    float push = ForwardPushOfOneStep(*car);
    float boost = car->currentSpeed < car->currentSpeedLimit() ? car->boost : 0;
    EXPECT_NEAR(push - boost, car->nitroBoostAmount, 1.0f);
}

// At the refill rate of a tenth of a tank per second, two seconds of a free car would bring the
// level from 0.5 to 0.7. The exact comparison shows the hold leaves the tank untouched.
TEST(CarController, HeldCarNeitherBurnsNorRefillsNitro) {
    DriveWorld world;
    Car_Controller* car = SettledCar(world, kCar, {0, 0.4f, 0}, [](GameObject&, Car_Controller& c) {
        c.controllable = false;
        c.nitroCapacity = 0.5f;
    });
    car->usingNitro = false;
    world.Seconds(2);
    EXPECT_EQ(car->nitroCapacity, 0.5f);
}

struct SlipstreamCase {
    const char* name;
    float mph;
    float motor;
    // Left empty, no other car is spawned.
    std::vector<float> carsAhead;  // 8 m ahead, this far to the right (m)
    bool wallAhead;
    float rays;  // rays that should push
};

class Slipstream : public ::testing::TestWithParam<SlipstreamCase> {};

// Measures the same launch with the slipstream off and then on. Taking one from the other cancels
// the boost and whatever else acts along the car, leaving the slipstream force for each ray that
// meets a car.
TEST_P(Slipstream, PushesAbove25MphWithThrottleForEachRayThatSeesACar) {
    const SlipstreamCase& c = GetParam();
    DriveWorld world;
    for (float x : c.carsAhead) world.SpawnCar(kOpponent, {x, 0.4f, 8.0f});
    if (c.wallAhead) world.AddBox("Wall", {0, 1, 8}, {6, 2, 0.5f});
    Car_Controller* car = world.SpawnCar(kCar, {0, 0.4f, 0});
    world.Seconds(1);
    ASSERT_TRUE(car->canSlipstream);
    car->motorInput = c.motor;
    // Sets the switch, then launches twice as CarPush does: the first step renews the car's view
    // of its speed, the second is measured.
    auto push = [&](bool slipstream) {
        car->canSlipstream = slipstream;
        Launch(*car, c.mph / kMphPerMps);
        ForwardPushOfOneStep(*car);
        Launch(*car, c.mph / kMphPerMps);
        return ForwardPushOfOneStep(*car);
    };
    float without = push(false);
    float with = push(true);
    EXPECT_NEAR(with - without, c.rays * car->slipstreamBoost, 1.0f);
}

void PrintTo(const SlipstreamCase& c, std::ostream* os) {
    *os << c.name;
}

// The force adds up per ray: cars at 0 and 1.6 m to the right are met by one ray each and give
// twice slipstreamBoost. The 25 and 26 mph cases fix the limit as strictly above 25, and the wall
// shows that a hit alone is not enough, it has to be a car.
INSTANTIATE_TEST_SUITE_P(Cases, Slipstream,
                         ::testing::Values(SlipstreamCase{"StraightBehind", 40, 1, {0}, false, 1},
                                           SlipstreamCase{"OffToTheRight", 40, 1, {1.6f}, false, 1},
                                           SlipstreamCase{
                                               "TwoCarsTwoRays", 40, 1, {0, 1.6f}, false, 2},
                                           SlipstreamCase{"At25MphExactly", 25, 1, {0}, false, 0},
                                           SlipstreamCase{"At26Mph", 26, 1, {0}, false, 1},
                                           SlipstreamCase{"NoThrottle", 40, 0, {0}, false, 0},
                                           SlipstreamCase{"NobodyAhead", 40, 1, {}, false, 0},
                                           SlipstreamCase{"AWallIsNoCar", 40, 1, {}, true, 0}),
                         [](const ::testing::TestParamInfo<SlipstreamCase>& info) {
                             return std::string(info.param.name);
                         });

struct OffRoadCase {
    const char* name;
    const char* resource;
    // What the profile's OFFROAD key holds for the step: 1 off the road, 0 on it.
    int flag;
    float mph;
    float expected;  // (N)
};

class OffRoad : public ::testing::TestWithParam<OffRoadCase> {};

// The drag is a flat 5000 N against the motion, not one that grows with speed. One launch and one
// step are enough here, unlike in CarPush: the drag already goes by the new speed in the first
// step after the launch.
TEST_P(OffRoad, DragsOnlyThePlayerAbove25Mph) {
    const OffRoadCase& c = GetParam();
    DriveWorld world;
    // Held, so that no other force acts along the car.
    Car_Controller* car =
        SettledCar(world, c.resource, {0, 0.4f, 0},
                   [](GameObject&, Car_Controller& cc) { cc.controllable = false; });
    PlayerPrefs::SetInt("OFFROAD", c.flag);
    Launch(*car, c.mph / kMphPerMps);
    EXPECT_NEAR(ForwardPushOfOneStep(*car), c.expected, 1.0f);
}

void PrintTo(const OffRoadCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, OffRoad,
                         ::testing::Values(OffRoadCase{"PlayerOffRoad", kCar, 1, 40, -5000},
                                           OffRoadCase{"PlayerAt25", kCar, 1, 25, 0},
                                           OffRoadCase{"PlayerAt26", kCar, 1, 26, -5000},
                                           OffRoadCase{"PlayerOnTrack", kCar, 0, 40, 0},
                                           OffRoadCase{"OpponentOffRoad", kOpponent, 1, 40, 0}),
                         [](const ::testing::TestParamInfo<OffRoadCase>& info) {
                             return std::string(info.param.name);
                         });

// The player's car keeps the flag between steps: each change of the profile must show at once.
TEST(CarController, OffRoadDragFollowsTheProfileFlagAsItChanges) {
    DriveWorld world;
    Car_Controller* car =
        SettledCar(world, kCar, {0, 0.4f, 0},
                   [](GameObject&, Car_Controller& cc) { cc.controllable = false; });
    ASSERT_NE(car, nullptr);
    struct Change {
        int flag;
        float expected;  // (N)
    } changes[] = {{0, 0}, {1, -5000}, {1, -5000}, {0, 0}, {1, -5000}};
    // The repeated 1 checks that an unchanged flag goes on dragging, and the 0 and 1 after it that
    // the drag can end and come back. The car is launched anew each time because the step before
    // has slowed it.
    for (const Change& c : changes) {
        PlayerPrefs::SetInt("OFFROAD", c.flag);
        Launch(*car, 40 / kMphPerMps);
        EXPECT_NEAR(ForwardPushOfOneStep(*car), c.expected, 1.0f) << "flag " << c.flag;
    }
}

struct GearCase {
    const char* name;
    float mph;
    int gear;
    // Where the speed lies in the gear's band, at most 1.
    float tacometer;
};

class GearBox : public ::testing::TestWithParam<GearCase> {};

// The thresholds are 0, then one to four sixths of the top speed, then the top speed plus 50: for
// 120 that is 20, 40, 60, 80 and 170. The gear is the number of thresholds at or below the speed,
// so exactly 20 mph is already second.
TEST_P(GearBox, SixGearsOfATopSpeedOf120) {
    const GearCase& c = GetParam();
    DriveWorld world;
    Car_Controller* car =
        world.SpawnCar(kOpponent, {0, 0.4f, 0}, [](GameObject&, Car_Controller& cc) {
            cc.topSpeed = 120;
            cc.numberOfGears = 6;
        });
    EXPECT_EQ(car->gearThresholds(), (std::vector<float>{0, 20, 40, 60, 80, 170}));
    // The speed is written straight into the car and Update called by hand. A physics step in
    // between would replace it with the real speed of the standing car.
    car->currentSpeed = c.mph;
    car->Update();
    EXPECT_EQ(car->currentGear, c.gear);
    // The needle reads (speed + low) / (high + low) for the gear's band. At 30 mph in the band 20
    // to 40 that is 50 / 60; at 80 mph, in the band 80 to 170, it is 160 / 250. First gear starts
    // at 0, so 10 mph gives 10 / 20.
    EXPECT_NEAR(car->tacometer, c.tacometer, 1e-5f);
    // The pitch is the needle's reading plus one, so it runs from 1 to 2 within a gear.
    EXPECT_NEAR(car->engineAudioSource->pitch, c.tacometer + 1, 1e-5f);
}

void PrintTo(const GearCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GearBox,
    ::testing::Values(GearCase{"At0Mph", 0, 1, 0.0f}, GearCase{"At10Mph", 10, 1, 0.5f},
                      GearCase{"At20Mph", 20, 2, 40.0f / 60.0f},
                      GearCase{"At30Mph", 30, 2, 50.0f / 60.0f},
                      GearCase{"At79Mph", 79, 4, 139.0f / 140.0f},
                      GearCase{"At80Mph", 80, 5, 160.0f / 250.0f},
                      GearCase{"At169Mph", 169, 5, 249.0f / 250.0f},
                      // Past the last threshold: top of the last band.
                      GearCase{"At170Mph", 170, 6, 1.0f}, GearCase{"At240Mph", 240, 6, 1.0f}),
    [](const ::testing::TestParamInfo<GearCase>& info) { return std::string(info.param.name); });

// Three seconds at each throttle setting give the volume time to settle before it is compared, to
// within a hundredth.
TEST(CarController, EngineVolumeFollowsTheThrottleWithinHalfToEightTenths) {
    DriveWorld world;
    Car_Controller* car = SettledCar(world);
    car->motorInput = 0;
    world.Seconds(3);
    EXPECT_NEAR(car->engineAudioSource->volume, 0.5f, 0.01f);
    car->motorInput = 1;
    world.Seconds(3);
    EXPECT_NEAR(car->engineAudioSource->volume, 0.8f, 0.01f);
}

TEST(CarController, KnockedOutCarIsHeldTo25Mph) {
    DriveWorld world;
    Car_Controller* car = SettledCar(world);
    car->motorInput = 1;
    ASSERT_GE(world.StepUntil([&] { return car->currentSpeed >= 70; }, 20), 0.0f);
    // Lowering the top speed on a running car is all it takes to hold it. The throttle stays fully
    // open to the end, so the limit alone keeps the speed down.
    car->topSpeed = 25;
    world.Steps(1);
    EXPECT_GT(SpeedOf(*car) * kMphPerMps, 60.0f) << "the step's limit was set by the step before";
    world.Steps(1);
    // The rear wheels still turn at the old speed in that step and push the body back up a
    // little; the rounded speed stays within a mile an hour of the limit.
    EXPECT_LE(SpeedOf(*car) * kMphPerMps, 26.4f) << "clamped from the next step on";
    float maxSpeed = 0;
    for (int i = 0; i < 250; ++i) {
        world.Steps(1);
        maxSpeed = std::max(maxSpeed, car->currentSpeed);
    }
    EXPECT_LE(maxSpeed, 26.0f);
    EXPECT_GE(car->currentSpeed, 24.0f);
}

// The stored upgrade is added to topSpeedStart: 100 + 100 = 200. The gear table comes from the
// authored 150 instead: sixths of 25 mph, and 150 + 50 = 200 at the end. Built from the upgraded
// speed it would end at 250.
TEST(CarController, PlayerUpgradeRaisesTopSpeedButKeepsTheAuthoredGearTable) {
    DriveWorld world;
    // Stored before the car is spawned, because the upgrade is taken at start-up.
    PlayerPrefs::SetFloat("TOPSPEED", 100);
    Car_Controller* car = world.SpawnCar(kCar, {0, 0.4f, 0}, [](GameObject&, Car_Controller& c) {
        c.topSpeed = 150;
        c.topSpeedStart = 100;
    });
    EXPECT_EQ(car->topSpeed, 200.0f);
    EXPECT_EQ(car->gearThresholds(), (std::vector<float>{0, 25, 50, 75, 100, 200}));

    Car_Controller* opponent = world.SpawnCar(kOpponent, {10, 0.4f, 0});
    EXPECT_EQ(opponent->topSpeed, 176.0f) << "only the player's car takes the upgrade";
}

// Two sponsors are flagged at once and the higher number has to win for both suit and helmet. With
// flag 4 cleared, the next car spawned falls back to sponsor 2.
TEST(CarController, SponsorFlagsDressTheDriverLaterFlagsWinning) {
    DriveWorld world;
    auto texture = [](const char* name) {
        auto t = std::make_shared<Texture2D>(2, 2);
        t->name = name;
        return t;
    };
    auto suit2 = texture("Suit2"), helmet2 = texture("Helmet2");
    auto suit4 = texture("Suit4"), helmet4 = texture("Helmet4");
    PlayerPrefs::SetInt("SPONSOR2CHOOSEN", 1);
    PlayerPrefs::SetInt("SPONSOR4CHOOSEN", 1);
    Car_Controller* car = world.SpawnCar(kCar, {0, 0.4f, 0}, [&](GameObject&, Car_Controller& c) {
        c.Sponsor2PilotTexture = suit2;
        c.Helmet2PilotTexture = helmet2;
        c.Sponsor4PilotTexture = suit4;
        c.Helmet4PilotTexture = helmet4;
    });
    EXPECT_EQ(car->Pilot->material()->mainTexture, suit4);
    EXPECT_EQ(car->PilotHelmet->material()->mainTexture, helmet4);

    PlayerPrefs::SetInt("SPONSOR4CHOOSEN", 0);
    Car_Controller* second =
        world.SpawnCar(kCar, {5, 0.4f, 0}, [&](GameObject&, Car_Controller& c) {
            c.Sponsor2PilotTexture = suit2;
            c.Helmet2PilotTexture = helmet2;
        });
    EXPECT_EQ(second->Pilot->material()->mainTexture, suit2);
    // A suit painted onto a material shared by the cars would change the driver already on the
    // track as well.
    EXPECT_NE(car->Pilot->material(), second->Pilot->material()) << "each driver has its own copy";
}

// The renderers of `car` drawing `material`, and those whose material shows `texture`.
int Drawing(GameObject* car, const std::shared_ptr<Material>& material) {
    // Counts renderers, not material slots: one that uses the material twice still adds one.
    int n = 0;
    for (Renderer* r : car->GetComponentsInChildren<Renderer>(true))
        n += std::count(r->materials.begin(), r->materials.end(), material) > 0;
    return n;
}
// Textures are compared by pointer, so this finds a livery only if the car and the test got the
// same object from Resources. Empty material slots are skipped.
int Showing(GameObject* car, const std::shared_ptr<Texture2D>& texture) {
    int n = 0;
    for (Renderer* r : car->GetComponentsInChildren<Renderer>(true)) {
        n += std::any_of(r->materials.begin(), r->materials.end(),
                         [&](const auto& m) { return m && m->mainTexture == texture; });
    }
    return n;
}

// The unsponsored car gives the number of livery parts to expect, then the sponsored one must show
// the sponsor's picture on just as many and the model's own material on none. The model is shared,
// so it and the first car are looked at again afterwards.
TEST(CarController, SignedSponsorPaintsThePlayersBodyInItsLiveryAndLeavesTheModelAlone) {
    for (const char* name : {"Sprint", "Falcon", "Apex"}) {
        SCOPED_TRACE(name);
        DriveWorld world;
        auto model = Resources::Load<Model>(std::string("Cars/") + name);
        ASSERT_TRUE(model);
        std::shared_ptr<Material> livery;
        for (const auto& m : model->materials) {
            if (m->name == "Body") livery = m;
        }
        ASSERT_TRUE(livery && livery->mainTexture);
        const std::shared_ptr<Texture2D> own = livery->mainTexture;
        const std::string resource = std::string("PlayerCars/") + name;

        // No sponsor yet: the team's own colours on monocoque, engine cover and sidepods.
        GameObject* plain = world.SpawnCar(resource, {0, 0.4f, 0})->gameObject();
        const int parts = Drawing(plain, livery);
        EXPECT_GE(parts, 3);

        PlayerPrefs::SetInt(ProfileKeys::SponsorChosen(1), 1);
        PlayerPrefs::SetInt(ProfileKeys::SponsorChosen(3), 1);  // the later flag wins
        GameObject* signed3 = world.SpawnCar(resource, {5, 0.4f, 0})->gameObject();
        auto sponsor = Resources::Load<Texture2D>("Cars/Liveries/Sponsor3");
        ASSERT_TRUE(sponsor);
        // Laid out like the model's own picture, so it wraps the body the same way.
        EXPECT_EQ(sponsor->width(), own->width());
        EXPECT_EQ(sponsor->height(), own->height());
        EXPECT_EQ(Showing(signed3, sponsor), parts) << "every livery part is repainted";
        EXPECT_EQ(Drawing(signed3, livery), 0);
        EXPECT_EQ(Showing(signed3, Resources::Load<Texture2D>("Cars/Liveries/Sponsor1")), 0);

        // The model and the car drawn from it before keep their livery.
        EXPECT_EQ(livery->mainTexture, own);
        EXPECT_EQ(Drawing(plain, livery), parts);
        // Clears the sponsor flags, so that the next model's first car is again spawned without a
        // sponsor.
        PlayerPrefs::DeleteAll();
    }
}

TEST(CarController, SteeringWheelTurnsOnlyInTheCockpitView) {
    DriveWorld world;
    bool cockpit = false;
    GameObject* switcher = GameObject::Create("CameraSwitcher");
    // The view is read through a callback that holds `cockpit` by reference, so changing the
    // variable below changes the view for the car's next step.
    RaceContext::SetCameraSwitcher(switcher->AddComponent<ServiceStub>(), [&] { return cockpit; });
    Car_Controller* car = SettledCar(world);
    car->steerInput = 0.5f;
    world.Steps(1);
    Quaternion carRotation = car->transform()->rotation();
    EXPECT_LT(Quaternion::Angle(car->steeringWheel->rotation(), carRotation), 0.01f);
    cockpit = true;
    car->steerInput = 0.5f;
    world.Steps(1);
    float steer = car->FR_WheelCollider->steerAngle;
    EXPECT_NEAR(steer, 15.0f, 1e-4f);
    // Half the steering input gives 15 degrees at the front wheels, and the steering wheel turns
    // twice that the other way about the car's own z axis: -30 degrees.
    Quaternion expected = car->transform()->rotation() * Quaternion::Euler(0, 0, steer * -2);
    EXPECT_LT(Quaternion::Angle(car->steeringWheel->rotation(), expected), 0.01f);
    Object::Destroy(switcher);
    // The step lets the destruction take effect. `cockpit` is still true, so the false that
    // follows comes from the missing switcher and not from the view.
    world.Steps(1);
    EXPECT_FALSE(RaceContext::CameraChanged()) << "a destroyed switcher reads as absent";
}

// Whether a car starts held is settled while it is spawned, from whether RaceContext has a living
// race manager; the first check needs no step after the spawn.
TEST(CarController, InARaceSceneEveryCarStartsHeld) {
    DriveWorld world;
    GameObject* manager = GameObject::Create("RaceManager");
    RaceContext::SetRaceManager(manager->AddComponent<ServiceStub>());
    Car_Controller* car = world.SpawnCar(kCar, {0, 0.4f, 0});
    EXPECT_FALSE(car->controllable);
    Object::Destroy(manager);
    world.Steps(1);
    Car_Controller* free = world.SpawnCar(kCar, {5, 0.4f, 0});
    EXPECT_TRUE(free->controllable) << "outside a race the template's value stays";
}

// Drives into the same wall without and then with a sound manager. The first run has its own
// scope, so its world is gone before the second is built.
TEST(CarController, HardCrashPlaysOneOfItsSoundsThroughTheSoundManager) {
    {
        DriveWorld world;
        world.AddBox("Wall", {0, 1, 30}, {20, 2, 1});
        auto oneShots = [&] {
            int n = 0;
            for (GameObject* go : world.scene().AllObjectsInHierarchyOrder()) {
                // Only sounds beyond 20 m count, which is the stretch in front of the wall at 30
                // m.
                n += go->name == "One shot audio" && go->transform()->position().z > 20;
            }
            return n;
        };
        Car_Controller* car = SettledCar(world);
        car->motorInput = 1;
        ASSERT_GE(world.StepUntil([&] { return car->transform()->position().z > 15; }, 10), 0.0f);
        // Makes sure the silence means something: the car is fast enough for a hard crash, and the
        // last 15 m to the wall take under 2 of the 3 seconds allowed below.
        ASSERT_GT(SpeedOf(*car), 8.0f);
        world.StepUntil([&] { return oneShots() > 0; }, 3);
        EXPECT_EQ(oneShots(), 0) << "no sound manager in the scene: no crash sound";
    }

    DriveWorld world2;
    world2.AddBox("Wall", {0, 1, 30}, {20, 2, 1});
    GameObject* sounds = GameObject::Create("SoundManager");
    sounds->AddComponent<AudioSource>();
    sounds->AddComponent<SoundManager>();
    Car_Controller* car2 = SettledCar(world2);
    car2->motorInput = 1;
    int made = 0;
    std::shared_ptr<AudioClip> clip;
    world2.StepUntil(
        [&] {
            // The sound is examined inside the condition, in the very step it appears, since a
            // one-shot object need not outlast its clip. Returning true ends the stepping, so
            // `made` counts the sounds of that one step.
            for (GameObject* go : world2.scene().AllObjectsInHierarchyOrder()) {
                if (go->name != "One shot audio") continue;
                ++made;
                auto* source = go->GetComponent<AudioSource>();
                clip = source->clip;
                EXPECT_EQ(source->volume, 0.75f);
                EXPECT_GT(go->transform()->position().z, 20.0f) << "at the car";
            }
            return made > 0;
        },
        10);
    EXPECT_EQ(made, 1);
    // Which of the two clips plays is left open, so either is accepted.
    EXPECT_TRUE(clip == car2->crashSounds[0] || clip == car2->crashSounds[1]);
}

TEST(CarController, CarWithoutItsWheelsIsRefusedWithAClearMessage) {
    DriveWorld world;
    // The capture has to be in place before the spawn, because the message is logged while the car
    // starts up.
    LogCapture log;
    Car_Controller* car = world.SpawnCar(
        kCar, {0, 0.4f, 0}, [](GameObject&, Car_Controller& c) { c.RR_WheelCollider = nullptr; });
    EXPECT_TRUE(log.ContainsSubstring("RR_WheelCollider is not set; the car will not drive."));
    car->motorInput = 1;
    world.Seconds(1);  // no crash, the car just stands
    EXPECT_LT(SpeedOf(*car), 0.5f);
}

}  // namespace
}  // namespace paddock::test
