// The shipped cars' colliders against their models, in a real Bullet world: the boxes stay
// within the modelled car and span it, a car never sees itself, and a computer driver's forward
// and side rays meet a car parked ahead of it or beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Bounds.h"
#include "platform/render/Model.h"
#include "vehicle/OpponentControl.h"

namespace paddock::test {
namespace {

std::vector<std::string> AllCars() {
    std::vector<std::string> cars = {"PlayerCars/Sprint", "PlayerCars/Falcon", "PlayerCars/Apex"};
    for (int i = 1; i <= 17; ++i) cars.push_back("Opponents/Opponent" + std::to_string(i));
    return cars;
}

std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param.substr(info.param.find('/') + 1);
}

class CarColliders : public ::testing::TestWithParam<std::string> {};

// A collider out past the bodywork knocks cars apart that never touch on screen; one well
// inside it lets the rays and the other cars through the car's wings and nose.
TEST_P(CarColliders, BoxesLieWithinTheModelAndSpanIt) {
    DriveWorld world;  // the engine the resources load through
    GameObject* car = Resources::LoadTemplate(GetParam());
    ASSERT_TRUE(car);
    const std::string name = GetParam().substr(GetParam().find('/') + 1);
    auto model = Resources::Load<Model>("Cars/" + name);
    ASSERT_TRUE(model);
    const Bounds drawn = model->WorldBounds();

    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    int boxes = 0;
    for (BoxCollider* box : car->GetComponentsInChildren<BoxCollider>(true)) {
        // The boxes hang straight off the car's root, unturned: the car's axes are theirs.
        Vector3 c = box->transform()->localPosition() + box->center;
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = std::min(lo[axis], c[axis] - box->size[axis] / 2);
            hi[axis] = std::max(hi[axis], c[axis] + box->size[axis] / 2);
        }
        ++boxes;
    }
    ASSERT_GT(boxes, 1);
    // One set for every car, sized to the opponents' shape: the player shapes' wings and noses
    // sit a few centimetres higher or lower.
    const float slack = 0.05f;
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE("axis " + std::to_string(axis));
        EXPECT_GE(lo[axis], drawn.min()[axis] - slack);
        EXPECT_LE(hi[axis], drawn.max()[axis] + slack);
    }
    // Nose to gearbox, end plate to end plate and up to the rear wing.
    EXPECT_GT(hi.z - lo.z, 0.97f * drawn.size().z);
    EXPECT_GT(hi.x - lo.x, 0.97f * drawn.size().x);
    EXPECT_GT(hi.y, drawn.max().y - 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Templates, CarColliders, ::testing::ValuesIn(AllCars()), CaseName);

struct Neighbour {
    const char* name;
    Vector3 at;       // the parked car's origin, from the sensing car's
    float rayAngle;   // degrees right of the nose: the ray that must meet it
    float avoidance;  // the sign of the driver's steering away (0: none)
    bool brakes;      // the forward ray sees it
};

class SensorRaysOnCars : public ::testing::TestWithParam<Neighbour> {};

void PrintTo(const Neighbour& n, std::ostream* os) {
    *os << n.name;
}

TEST_P(SensorRaysOnCars, MeetTheParkedCarsBody) {
    const Neighbour& n = GetParam();
    DriveWorld world;
    // Both cars stand on their wheels before the rays are cast.
    Car_Controller* sensing = world.SpawnCar("Opponents/Opponent1", {0, 0.4f, 0});
    ASSERT_TRUE(sensing);
    Car_Controller* parked = nullptr;
    if (n.name != std::string("Alone")) {
        parked = world.SpawnCar("Opponents/Opponent3", n.at + Vector3{0, 0.4f, 0});
        ASSERT_TRUE(parked);
    }
    world.Seconds(1.5f);
    auto* ai = sensing->GetComponent<OpponentControl>();
    ASSERT_TRUE(ai);

    if (parked) {
        Transform* t = sensing->transform();
        Vector3 origin = t->position() + Vector3::up() * ai->rayHeight;
        Vector3 direction = Quaternion::AngleAxis(n.rayAngle, t->up()) * t->forward();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, direction, hit, 15)) << "the ray passes the car";
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->transform()->root(), parked->transform())
            << "met " << hit.collider->gameObject()->path();
    }
    ai->Sensors();
    EXPECT_EQ(ai->braking(), n.brakes);
    if (n.avoidance == 0) {
        EXPECT_EQ(ai->avoidance(), 0.0f);
    } else {
        EXPECT_GT(ai->avoidance() * n.avoidance, 0.0f) << ai->avoidance();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SensorRaysOnCars,
                         ::testing::Values(
                             // A car never sees itself: its rays start inside its own cockpit box.
                             Neighbour{"Alone", {}, 0, 0, false},
                             // Wheel to wheel: the side rays meet the halo and cockpit.
                             Neighbour{"AlongsideRight", {1.9f, 0, 0}, 90, -1, false},
                             Neighbour{"AlongsideLeft", {-2.2f, 0, 0}, -90, 1, false},
                             // The other car a little ahead: the side ray meets its airbox.
                             Neighbour{"BesideAndALittleAhead", {2.0f, 0, 0.6f}, 90, -1, false},
                             // Straight ahead the forward ray meets the rear wing, and a wide ray
                             // the cockpit of a car ahead and to the side.
                             Neighbour{"AheadInLine", {0, 0, 7}, 0, 0, true},
                             Neighbour{"AheadToTheRight", {2.5f, 0, 4.4f}, 30, -1, false}),
                         [](const ::testing::TestParamInfo<Neighbour>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace paddock::test
