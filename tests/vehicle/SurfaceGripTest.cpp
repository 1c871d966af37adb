// The ground a wheel stands on decides its grip and drag: grass and gravel slow every car, the
// player's and the computer's alike, through the wheel model itself, and asphalt (a collider
// with the default material) drives as it always has.
#include <gtest/gtest.h>

#include <string>

#include "VehicleFixture.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicMaterial.h"

namespace paddock::test {
namespace {

struct Surface {
    const char* name;
    float grip;
    float rolling;
};

// Asphalt, then what the track builder's run-off is made of.
constexpr Surface kAsphalt{"Asphalt", 1.0f, 0.0f};
constexpr Surface kGrass{"Grass", 0.7f, 0.04f};
constexpr Surface kGravel{"Gravel", 0.55f, 0.12f};

// A long slab of one surface over the test ground; the cars drive on its top.
void Pave(DriveWorld& world, const Surface& s) {
    GameObject* slab = world.AddBox(s.name, {0, 0.05f, 1000}, {60, 0.1f, 2200});
    slab->GetComponent<BoxCollider>()->material = PhysicMaterial{s.name, s.grip, s.rolling};
}

struct Outcome {
    float coastSpeed;     // m/s after coasting 3 s from 30 m/s
    float throttleSpeed;  // m/s after 4 s of full throttle from rest
};

Outcome Drive(const std::string& car, const Surface& s) {
    Outcome run{};
    {
        DriveWorld world(60, 2500);
        Pave(world, s);
        Car_Controller* c = world.SpawnCar(car, {0, 0.5f, 0});
        world.Seconds(0.5f);
        Launch(*c, 30);
        world.Seconds(3);
        run.coastSpeed = SpeedOf(*c);
    }
    {
        DriveWorld world(60, 2500);
        Pave(world, s);
        Car_Controller* c = world.SpawnCar(car, {0, 0.5f, 0});
        world.Seconds(0.5f);
        c->motorInput = 1;
        world.Seconds(4);
        run.throttleSpeed = SpeedOf(*c);
    }
    return run;
}

class OffTheRoad : public ::testing::TestWithParam<std::string> {};

TEST_P(OffTheRoad, GrassAndGravelSlowTheCarMoreTheDeeperTheyAre) {
    const Outcome asphalt = Drive(GetParam(), kAsphalt);
    const Outcome grass = Drive(GetParam(), kGrass);
    const Outcome gravel = Drive(GetParam(), kGravel);
    // Coasting: the drag of the surface takes speed off.
    EXPECT_LT(grass.coastSpeed, asphalt.coastSpeed - 0.5f);
    EXPECT_LT(gravel.coastSpeed, grass.coastSpeed - 0.5f);
    // Accelerating: less grip, and the drag, leave the car slower.
    EXPECT_LT(grass.throttleSpeed, asphalt.throttleSpeed - 0.5f);
    EXPECT_LT(gravel.throttleSpeed, grass.throttleSpeed - 0.5f);
    // Slowed, not stopped dead: a car can drive out of a gravel trap.
    EXPECT_GT(gravel.throttleSpeed, 5.0f);
}

std::string CarName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param.substr(info.param.find('/') + 1);
}

// A player's car and a computer driver's: the same wheels, the same ground.
INSTANTIATE_TEST_SUITE_P(Cars, OffTheRoad,
                         ::testing::Values("PlayerCars/Falcon", "Opponents/Opponent5"), CarName);

TEST(SurfaceGrip, ACarLeftOnGravelStaysWhereItIs) {
    DriveWorld world(60, 500);
    Pave(world, kGravel);
    Car_Controller* car = world.SpawnCar("PlayerCars/Sprint", {0, 0.5f, 0});
    world.Seconds(1);
    const Vector3 parked = car->transform()->position();
    world.Seconds(3);
    EXPECT_LT((car->transform()->position() - parked).magnitude(), 0.02f);
    EXPECT_LT(SpeedOf(*car), 0.01f);
}

}  // namespace
}  // namespace paddock::test
