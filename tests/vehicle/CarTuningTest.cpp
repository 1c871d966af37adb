// The shipped car templates drive as a race needs: every car reaches its top speed on a long
// straight, takes a bend at a believable speed, and stays on its wheels over kerbs and after a
// jump.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "VehicleFixture.h"
#include "platform/Mathf.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "race/ProgressTracker.h"
#include "race/Statistics.h"
#include "vehicle/OpponentControl.h"
#include "vehicle/PlayerControl.h"
#include "vehicle/Wheels.h"

namespace paddock::test {
namespace {

std::vector<std::string> PlayerCars() {
    return {"PlayerCars/Sprint", "PlayerCars/Falcon", "PlayerCars/Apex"};
}

// The three player cars followed by Opponent1 to Opponent17, so 20 paths in all. The upper bound
// is fixed here: a further opponent template goes untested until it is raised.
std::vector<std::string> AllCars() {
    std::vector<std::string> cars = PlayerCars();
    for (int i = 1; i <= 17; ++i) cars.push_back("Opponents/Opponent" + std::to_string(i));
    return cars;
}

// Test names may hold only letters, digits and underscores, so the folder and its slash are cut
// off: "PlayerCars/Sprint" becomes "Sprint". What remains must be unique within a suite.
std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = info.param.substr(info.param.find('/') + 1);
    return n;
}

// The y of the unit up vector is the cosine of the car's tilt, so 0.9 allows about 26 degrees of
// roll and pitch together.
bool Upright(Car_Controller& car) {
    return car.transform()->up().y > 0.9f;
}

// Holds no state: each test builds its own DriveWorld and takes only the template path as its
// parameter.
class EveryCar : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryCar, TemplateIsCompleteAndTagged) {
    DriveWorld world;
    Car_Controller* car = world.SpawnCar(GetParam(), {0, 0.4f, 0});
    ASSERT_NE(car, nullptr);
    GameObject* root = car->gameObject();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The folder alone decides which tag and which driver components are expected below.
    bool player = GetParam().rfind("PlayerCars/", 0) == 0;
    if (player) {
        EXPECT_EQ(root->tag, "Player");
    } else {
        // The last "Opponent" is the one wanted, as the folder name contains the word too. In
        // "Opponents/Opponent12" it starts at 10, and skipping its 8 letters leaves "12", hence
        // the tag "opponent12".
        EXPECT_EQ(root->tag, "opponent" + GetParam().substr(GetParam().rfind("Opponent") + 8));
    }
    int wheelModels = 0;
    // Only direct children of the root are counted, each match adding 1, so a wheel model nested
    // deeper would be missed.
    for (Transform* t : root->transform()->children())
        wheelModels += t->gameObject()->CompareTag("Wheel");
    EXPECT_EQ(wheelModels, 4);
    EXPECT_EQ(root->GetComponentsInChildren<WheelCollider>().size(), 4u);
    // The wings are parts of the chassis model, under Body.
    for (const char* part : {"Body", "Body/FrontWing", "Body/RearWing", "Driver", "Helmet",
                             "BrakeLights", "NitroGroup", "EngineSound"}) {
        EXPECT_NE(root->transform()->Find(part), nullptr) << part;
    }
    EXPECT_TRUE(car->Pilot && car->PilotHelmet && car->brakelightGroup && car->nitroGroup &&
                car->engineAudioSource && car->steeringWheel);
    EXPECT_EQ(car->crashSounds.size(), 2u);
    // The wheels know the track's surfaces by the very textures the road and terrain use.
    auto asphalt = Resources::Load<Material>("Tracks/Surfaces/Asphalt");
    // Both must exist before the comparison below, or two null textures would count as a match.
    ASSERT_TRUE(asphalt && asphalt->mainTexture);
    for (Wheels* w : root->GetComponentsInChildren<Wheels>()) {
        ASSERT_FALSE(w->surfaceTypes.empty());
        EXPECT_EQ(w->surfaceTypes[0].texture, asphalt->mainTexture);
        EXPECT_TRUE(w->skidAudioSource);
    }
    EXPECT_NE(root->GetComponent<Statistics>(), nullptr);
    EXPECT_NE(root->GetComponent<ProgressTracker>(), nullptr);
    if (player) {
        EXPECT_NE(root->GetComponent<PlayerControl>(), nullptr);
        EXPECT_TRUE(car->nitro);
    } else {
        EXPECT_NE(root->GetComponent<OpponentControl>(), nullptr);
    }
    EXPECT_GT(car->topSpeed, 100.0f);
}

TEST_P(EveryCar, ReachesItsTopSpeedOnALongStraightAndHoldsIt) {
    DriveWorld world(60, 3500);
    Car_Controller* car = world.SpawnCar(GetParam(), {0, 0.4f, 0});
    world.Seconds(0.5f);
    car->motorInput = 1;
    float maxSpeed = 0;
    // The run ends at the target speed or past 3000 m, whichever comes first. A car that is too
    // slow therefore fails on the speed check, with its figures printed, while a negative result
    // means that neither happened within the limit.
    float reached = world.StepUntil(
        [&] {
            maxSpeed = std::max(maxSpeed, car->currentSpeed);
            return car->currentSpeed >= car->topSpeed - 2 || car->transform()->position().z > 3000;
        },
        90);
    ASSERT_GE(reached, 0.0f);
    EXPECT_GE(car->currentSpeed, car->topSpeed - 2)
        << "top speed " << car->topSpeed << " mph, after " << car->transform()->position().z
        << " m only " << car->currentSpeed;
    EXPECT_LT(car->transform()->position().z, 3000.0f);
    // The throttle is still fully open, so these two seconds show whether the car stays within 1
    // mph of its top speed instead of creeping past it.
    world.Seconds(2);
    EXPECT_LE(car->currentSpeed, car->topSpeed + 1);
    EXPECT_TRUE(Upright(*car));
    EXPECT_LT(std::fabs(car->transform()->position().x), 3.0f) << "runs straight";
}

INSTANTIATE_TEST_SUITE_P(Templates, EveryCar, ::testing::ValuesIn(AllCars()), CaseName);

class PlayerCar : public ::testing::TestWithParam<std::string> {};

TEST_P(PlayerCar, FullThrottleOverARowOfKerbsStaysOnItsWheels) {
    DriveWorld world(60, 800);
    // Kerb strips under the left wheels: 10 cm high, 2 m long, every 5 m for 300 m.
    for (int i = 0; i < 60; ++i) {
        // The centre sits at half the strip's height, which puts its underside on the ground. The
        // last one is centred at 20 + 5 * 59 = 315 m, so the car has cleared them all by 340 m.
        world.AddBox("Kerb", {-0.8f, 0.05f, 20.0f + 5.0f * i}, {0.6f, 0.1f, 2.0f});
    }
    Car_Controller* car = world.SpawnCar(GetParam(), {0, 0.4f, 0});
    world.Seconds(0.5f);
    car->motorInput = 1;
    float minUp = 1;
    world.StepUntil(
        [&] {
            // Sampled during the run, because a car that tips and recovers would look fine at the
            // end.
            minUp = std::min(minUp, car->transform()->up().y);
            return car->transform()->position().z > 340;
        },
        40);
    EXPECT_GT(car->transform()->position().z, 340.0f);
    EXPECT_GT(minUp, 0.9f) << "rolled or pitched too far";
    // Nobody steers: the kerbs may nudge the car aside, but not turn it round.
    float heading = Mathf::DeltaAngle(0, car->transform()->eulerAngles().y);
    // DeltaAngle gives a signed difference, so a heading of 359 degrees counts as -1 and not as a
    // near full turn.
    EXPECT_LT(std::fabs(heading), 10.0f);
    EXPECT_GT(car->currentSpeed, 100.0f) << "the kerbs do not hold the car back";
}

TEST_P(PlayerCar, LandsFromAJumpWithoutBouncing) {
    DriveWorld world;
    Car_Controller* car = world.SpawnCar(GetParam(), {0, 1.5f, 0});
    // Falling: wait for the first touch of the ground.
    ASSERT_GE(world.StepUntil([&] { return car->FL_WheelCollider->isGrounded(); }, 3), 0.0f);
    // The wait above ends when the front left wheel touches; this gives the others time to come
    // down and the springs to take the landing before bouncing is judged.
    world.Seconds(0.3f);
    float restY = 0;
    float maxY = -1;
    for (int i = 0; i < 100; ++i) {
        world.Steps(1);
        maxY = std::max(maxY, car->transform()->position().y);
        for (WheelCollider* w : car->GetComponentsInChildren<WheelCollider>()) {
            EXPECT_TRUE(w->isGrounded()) << "left the ground again at step " << i;
        }
    }
    // Taken after the last step, which maxY already includes, so the difference below cannot be
    // negative. It tells how far the body rose above the height it ended at.
    restY = car->transform()->position().y;
    EXPECT_LT(maxY - restY, 0.05f);
    EXPECT_TRUE(Upright(*car));
}

TEST_P(PlayerCar, TakesABendAtABelievableSpeed) {
    DriveWorld world(600, 600);
    Car_Controller* car = world.SpawnCar(GetParam(), {0, 0.4f, 0});
    world.Seconds(0.5f);
    // Up to 80 mph, then hold it with the wheel a third over.
    car->motorInput = 1;
    ASSERT_GE(world.StepUntil([&] { return car->currentSpeed >= 80; }, 20), 0.0f);
    float startHeading = car->transform()->eulerAngles().y;
    car->steerInput = 0.35f;
    float turned = 0;
    float lastHeading = startHeading;
    for (int i = 0; i < 200; ++i) {
        // A simple on-off throttle holds about 80 mph: full below it, none at or above it.
        car->motorInput = car->currentSpeed < 80 ? 1.0f : 0.0f;
        world.Steps(1);
        float h = car->transform()->eulerAngles().y;
        // Summing the small change of each step keeps the total right across the 360 degree wrap,
        // where 350 to 10 adds 20, and lets it grow beyond 180. Right turns count as positive.
        turned += Mathf::DeltaAngle(lastHeading, h);
        lastHeading = h;
    }
    EXPECT_GT(turned, 60.0f) << "the car turns right";
    EXPECT_GT(car->currentSpeed, 55.0f) << "without scrubbing off all its speed";
    EXPECT_TRUE(Upright(*car));
    Vector3 local = LocalVelocity(*car);
    // The angle between where the car points and where it travels. Sideways 5 against forward 30
    // gives about 9 degrees and passes; 10 against 30 gives about 18 and fails.
    EXPECT_LT(std::fabs(std::atan2(local.x, local.z)) * Mathf::Rad2Deg, 15.0f) << "not spinning";
}

// When the race hands the player's car to the computer (the rolling start, a knock-out, after
// the finish), it drives with the opponents' own driver settings, not the driver's defaults.
TEST_P(PlayerCar, CarriesTheOpponentsDriverSwitchedOff) {
    DriveWorld world;
    // The templates themselves are inspected and no car is spawned, so the enabled flags are those
    // the template carries.
    GameObject* player = Resources::LoadTemplate(GetParam());
    GameObject* opponent = Resources::LoadTemplate("Opponents/Opponent9");
    ASSERT_TRUE(player && opponent);
    auto* autopilot = player->GetComponent<OpponentControl>();
    auto* computer = opponent->GetComponent<OpponentControl>();
    ASSERT_NE(autopilot, nullptr);
    ASSERT_NE(computer, nullptr);
    EXPECT_FALSE(autopilot->enabled()) << "the player drives until the race hands over";
    EXPECT_TRUE(player->GetComponent<PlayerControl>()->enabled());
    // Compared exactly, without tolerance: retuning these values in Opponent9 alone fails here
    // until the player templates follow.
    EXPECT_EQ(autopilot->forward_rayDistance, computer->forward_rayDistance);
    EXPECT_EQ(autopilot->avoidanceSensitivity, computer->avoidanceSensitivity);
    EXPECT_EQ(autopilot->cautionSpeed, computer->cautionSpeed);
    EXPECT_EQ(autopilot->wideAngle_rayDistance, computer->wideAngle_rayDistance);
    EXPECT_EQ(autopilot->shortAngle_rayDistance, computer->shortAngle_rayDistance);
    EXPECT_EQ(autopilot->sideways_rayDistance, computer->sideways_rayDistance);
}

INSTANTIATE_TEST_SUITE_P(Garage, PlayerCar, ::testing::ValuesIn(PlayerCars()), CaseName);

}  // namespace
}  // namespace paddock::test
