/*
 * Checks that collision layers decide what touches what, both for cars in mid-push and for a
 * resting box. The ram tests share one drive of 500 fixed steps and differ only in when the
 * pushing car changes layer. They judge by final z positions and by the height range of the moving
 * car.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

namespace paddock::test {
namespace {

using LayerTest = PhysicsTest;

// Car A drives at parked car B. `switchAt` (seconds) moves A's parts to "IgnoreCollision" while
// it is pushing against B; a negative value never does.
struct Outcome {
    float aZ, bZ, lowestA, highestA;
};

class RamTest : public PhysicsTest {
  protected:
    Outcome Ram(float switchAt) {
        Track();
        TestCar a = Car("A", {0, 0.25f, 0});
        TestCar b = Car("B", {0, 0.25f, 10});
        b.Drive(0, 20000, 0);
        Outcome o{0, 0, 1e9f, -1e9f};
        for (int i = 0; i < 500; ++i) {
            // With 0.02 s steps, 4.0 s gives i == 200; the sign test keeps negative times out.
            if (switchAt >= 0 && i == static_cast<int>(switchAt / kDt)) {
                a.SetLayerOfParts(LayerMask::NameToLayer("IgnoreCollision"));
            }
            a.Drive(500, 0, 0);
            Step();
            // The first 51 steps are left out so that settling onto the wheels does not count.
            if (i > 50) {
                o.lowestA = std::min(o.lowestA, a.root->transform()->position().y);
                o.highestA = std::max(o.highestA, a.root->transform()->position().y);
            }
        }
        o.aZ = a.root->transform()->position().z;
        o.bZ = b.root->transform()->position().z;
        return o;
    }
};

TEST_F(RamTest, CarsOnNormalLayersCannotPassEachOther) {
    Outcome o = Ram(-1);
    // Bodies are 4 m long, so touching cars stand about 4 m apart; 3.5 leaves slack.
    EXPECT_LT(o.aZ, o.bZ - 3.5f);
}

TEST_F(RamTest, IgnoreCollisionCarDrivesThroughAnotherCarButStaysOnTheTrack) {
    Outcome o = Ram(4.0f);
    EXPECT_GT(o.aZ, o.bZ + 5.0f) << "passed through the parked car after the switch";
    EXPECT_GT(o.lowestA, 0.05f) << "never sank into the track";
    EXPECT_LT(o.highestA, 0.5f) << "never thrown up by the other car";
}

TEST_F(LayerTest, LayerMatrixEditReachesBodiesAtTheNextStep) {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20})->gameObject()->layer =
        LayerMask::NameToLayer("Track");
    Rigidbody* box = DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    Simulate(0.5f);
    EXPECT_NEAR(box->position().y, 0.5f, 0.05f);
    // The box is already resting here, so an existing contact must end too.
    Physics::IgnoreLayerCollision(0, LayerMask::NameToLayer("Track"));
    Simulate(0.5f);
    EXPECT_LT(box->position().y, -0.5f) << "falls through once the pair is ignored";
}

}  // namespace
}  // namespace paddock::test
