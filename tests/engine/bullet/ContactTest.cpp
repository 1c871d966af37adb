/*
 * Checks which contact events reach both sides of a trigger or a solid hit, how often and with
 * what data. Each test adds its ContactRecorder before the first step, so no early event is lost,
 * then simulates and reads the lists. Sizes are asserted before an element is indexed, as a failed
 * ASSERT leaves the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ContactRecorder.h"
#include "PhysicsFixture.h"
#include "platform/physics/SphereCollider.h"

namespace paddock::test {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, TriggerReportsEnterAndExitOncePerBodyToBothSides) {
    // With gravity the car would drop about 12.5 m in the 1.6 s simulated and miss the gate's
    // height.
    Physics::SetGravity({0, 0, 0});
    BoxCollider* gate = StaticBox("FinishLine", {0, 0, 0}, {10, 4, 1});
    gate->isTrigger = true;
    auto* gateLog = gate->gameObject()->AddComponent<ContactRecorder>();
    // A car-like body: a collider on the root and two more on children, all crossing the gate.
    GameObject* car = Make("Car", {0, 0, -5});
    car->AddComponent<BoxCollider>()->size = {1, 1, 1};
    Make("Nose", {0, 0, -3.5f}, car)->AddComponent<BoxCollider>();
    Make("Wing", {0, 1, -6.5f}, car)->AddComponent<SphereCollider>();
    auto* rb = car->AddComponent<Rigidbody>();
    auto* carLog = car->AddComponent<ContactRecorder>();
    rb->SetVelocity({0, 0, 10});
    // At 10 m/s the root moves 4 m, from z = -5 to -1; the later 1.2 s take it to z = 11, well
    // beyond the gate.
    Simulate(0.4f);
    ASSERT_EQ(gateLog->enters.size(), 1u);
    EXPECT_EQ(gateLog->enters[0], "Car") << "the entering body is named by its root collider";
    ASSERT_EQ(carLog->enters.size(), 1u);
    EXPECT_EQ(carLog->enters[0], "FinishLine");
    EXPECT_TRUE(gateLog->exits.empty()) << "still inside while a part overlaps";
    Simulate(1.2f);
    EXPECT_EQ(gateLog->enters.size(), 1u);
    ASSERT_EQ(gateLog->exits.size(), 1u);
    EXPECT_EQ(carLog->exits.size(), 1u);
    EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-4f) << "a trigger never pushes";
    Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(ContactTest, TriggerIgnoresStaticCollidersAndSeesKinematicBodies) {
    BoxCollider* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4});
    zone->isTrigger = true;
    auto* log = zone->gameObject()->AddComponent<ContactRecorder>();
    // Lies inside the zone from the start, so a reported static collider would make a second
    // entry.
    StaticBox("Wall", {1, 0, 0}, {1, 1, 1});
    Rigidbody* ghost = DynamicBox("Ghost", {0, 0, -10}, {1, 1, 1}, 1);
    ghost->isKinematic = true;
    // Ends at z = -0.5, still inside the zone, whose near face is at z = -2.
    for (int i = 0; i < 20; ++i) {
        ghost->MovePosition({0, 0, -10 + i * 0.5f});
        Step();
    }
    ASSERT_EQ(log->enters.size(), 1u);
    EXPECT_EQ(log->enters[0], "Ghost");
}

TEST_F(ContactTest, CollisionEnterOnceWithPointsAndImpactSpeed) {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* floorLog = scene_->Find("Floor")->AddComponent<ContactRecorder>();
    Rigidbody* box = DynamicBox("Box", {0, 5.5f, 0}, {1, 1, 1}, 3);
    auto* boxLog = box->gameObject()->AddComponent<ContactRecorder>();
    Simulate(3.0f);  // falls 5 m, lands, settles
    ASSERT_EQ(boxLog->collisions.size(), 1u);
    const auto& hit = boxLog->collisions[0];
    EXPECT_EQ(hit.other, "Floor");
    // Free fall over 5 m gives sqrt(98.1), about 9.9 m/s; the tolerance leaves room for speed
    // growing in steps.
    EXPECT_NEAR(hit.relativeSpeed, std::sqrt(2 * 9.81f * 5), 0.6f);
    EXPECT_GE(hit.contacts, 1);
    EXPECT_GT(hit.firstNormal.y, 0.9f) << "normal points from the floor to the box";
    ASSERT_EQ(floorLog->collisions.size(), 1u);
    EXPECT_EQ(floorLog->collisions[0].other, "Box");
    EXPECT_LT(floorLog->collisions[0].firstNormal.y, -0.9f);
}

TEST_F(ContactTest, DestroyingABodyInsideATriggerIsSafe) {
    BoxCollider* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4});
    zone->isTrigger = true;
    auto* log = zone->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody* box = DynamicBox("Box", {0, 0, 0}, {1, 1, 1}, 1);
    // Keeps the box at the zone's centre, so an exit could come only from its destruction.
    box->useGravity = false;
    Step();
    ASSERT_EQ(log->enters.size(), 1u);
    Object::Destroy(box->gameObject());
    Step(3);
    EXPECT_TRUE(log->exits.empty()) << "a destroyed body does not report leaving";
    EXPECT_EQ(physics_->bodyCount(), 0);
}

}  // namespace
}  // namespace paddock::test
