/*
 * Drives rigid bodies through the physics world one fixed step at a time and compares their motion
 * with values worked out by hand. The fixture's helpers build the boxes, and Step or Simulate
 * advances the world; forces, velocities and transform changes made between steps are judged after
 * the next one. Gravity is shared by all of Physics, so tests that switch it off put it back at
 * the end. The last test uses no fixture and covers a body that has no world at all.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/SphereCollider.h"

namespace paddock::test {
namespace {

using RigidbodyTest = PhysicsTest;

// The floor's top is at y = 0, so a unit box rests with its centre at 0.5. The 4.5 m drop takes
// about 0.96 s: at 0.5 s the box is still falling at roughly 4.9 m/s, and the remaining 2.5 s let
// it land and settle.
TEST_F(RigidbodyTest, FallingBoxComesToRestOnTheStaticFloor) {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* box = DynamicBox("Box", {0, 5, 0}, {1, 1, 1}, 10);
    Simulate(0.5f);
    EXPECT_LT(box->velocity().y, -3.0f) << "falls under gravity";
    Simulate(2.5f);
    EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
    EXPECT_LT(box->velocity().magnitude(), 0.05f);
    // The floor has a collider but no Rigidbody, so it is not counted.
    EXPECT_EQ(physics_->bodyCount(), 1);
}

// The Rigidbody sits on the root, which has no collider itself; the shapes of both children are
// joined into its one body.
TEST_F(RigidbodyTest, ChildCollidersMoveAsOneBodyWithTheirCentreOfMass) {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* root = Make("Dumbbell", {0, 3, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = 20;
    GameObject* left = Make("Left", {-1.0f, 3, 0}, root);
    GameObject* right = Make("Right", {1.0f, 3, 0}, root);
    left->AddComponent<BoxCollider>();
    right->AddComponent<SphereCollider>()->radius = 0.5f;
    Simulate(3.0f);
    // Both ends rest on the floor: the body neither fell through between them nor tipped.
    EXPECT_NEAR(left->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(right->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(right->transform()->position().x - left->transform()->position().x, 2.0f, 1e-3f);
    // The computed centre sits between the two shapes, nearer the box (more volume).
    EXPECT_LT(rb->centerOfMass().x, 0.0f);
    // Weighted by volume, a unit box at -1 and a sphere of about 0.52 at +1 balance near x =
    // -0.31.
    EXPECT_GT(rb->centerOfMass().x, -1.0f);
    // A hit on a compound body names the child's collider, but the rigidbody and transform of the
    // root that carries it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.0f, 5, 0}, Vector3::down(), hit, 10));
    EXPECT_EQ(hit.collider.get(), right->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody.get(), rb);
    EXPECT_EQ(hit.transform.get(), root->transform());
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    Physics::SetGravity({0, 0, 0});
    // Force and Impulse are divided by the mass, Acceleration and VelocityChange are not; Force
    // and Acceleration also scale with the step length. With mass 2, an Impulse of 10 therefore
    // gives 5 and a VelocityChange gives 10.
    struct Case {
        ForceMode mode;
        float mass;
        Vector3 expected;  // velocity after one step of AddForce((10, 0, 0))
    } cases[] = {
        {ForceMode::Force, 2, {10.0f / 2 * kDt, 0, 0}},
        {ForceMode::Acceleration, 2, {10.0f * kDt, 0, 0}},
        {ForceMode::Impulse, 2, {5, 0, 0}},
        {ForceMode::VelocityChange, 2, {10, 0, 0}},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The boxes stay in the world after their case, so they are set 5 m apart to keep a moving
        // one from touching the next.
        Rigidbody* rb = DynamicBox("Box" + std::to_string(i), {i * 5.0f, 0, 0}, {1, 1, 1}, c.mass);
        Step();
        rb->AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f) << "mode " << static_cast<int>(c.mode);
        ++i;
    }
    Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(RigidbodyTest, ForceAtPositionSpinsAndLocalForcesFollowTheBody) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rb = DynamicBox("Box", {0, 0, 0}, {1, 1, 1}, 1);
    // At 90 degrees of yaw, forward is world +x and right is world -z. The push of 10 along +x at
    // z = -0.5 gives an angular impulse of -5 about y, hence the negative spin.
    rb->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Step();
    // Pushing forward at the right edge turns the box to the left (negative yaw).
    rb->AddForceAtPosition(rb->transform()->forward() * 10,
                           rb->position() + rb->transform()->right() * 0.5f, ForceMode::Impulse);
    Step();
    EXPECT_LT(rb->angularVelocity().y, -1.0f);
    // The push has left the body spinning, moving and turned, so all three are reset before the
    // local force is tried.
    rb->SetAngularVelocity({0, 0, 0});
    rb->SetVelocity({0, 0, 0});
    rb->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    rb->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);  // local forward is world +x here
    Step();
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-4f);
    Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(RigidbodyTest, DragGravitySwitchAndSpinLimit) {
    Rigidbody* rb = DynamicBox("Box", {0, 10, 0}, {1, 1, 1}, 1);
    rb->useGravity = false;
    rb->drag = 1;
    rb->SetVelocity({10, 0, 0});
    rb->maxAngularVelocity = 2;
    rb->SetAngularVelocity({0, 50, 0});
    Step();
    // Drag divides the speed by 1 + drag * step, here with drag 1, instead of subtracting from it.
    EXPECT_NEAR(rb->velocity().x, 10.0f / (1 + kDt), 1e-4f);
    EXPECT_EQ(rb->velocity().y, 0.0f);
    // The requested spin of 50 is cut to maxAngularVelocity.
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 2.0f, 1e-4f);
    rb->useGravity = true;
    // Gravity switched on again between steps acts from the next step.
    Step();
    EXPECT_LT(rb->velocity().y, 0.0f);
}

TEST_F(RigidbodyTest, KinematicBodyTravelsToItsTargetAndPushesOthers) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* pusher = DynamicBox("Pusher", {0, 0, 0}, {1, 1, 1}, 1);
    pusher->isKinematic = true;
    Rigidbody* ball = DynamicBox("Ball", {1.5f, 0, 0}, {1, 1, 1}, 1);
    // The pusher advances 0.1 m a step and must reach each target exactly. The faces meet when it
    // gets to x = 0.5; at its final 2.5 the other box has to be near 3.0 or beyond, and 2.9 leaves
    // room for slight overlap.
    for (int i = 1; i <= 25; ++i) {
        pusher->MovePosition({i * 0.1f, 0, 0});
        Step();
        EXPECT_NEAR(pusher->position().x, i * 0.1f, 1e-5f);
    }
    EXPECT_GT(ball->position().x, 2.9f) << "pushed ahead of the kinematic body";
    // A teleport of a kinematic body is a jump, not a shove.
    pusher->transform()->SetPosition({-50, 0, 0});
    Step();
    EXPECT_NEAR(pusher->position().x, -50.0f, 1e-5f);
    Physics::SetGravity({0, -9.81f, 0});
}

// Moving the transform must carry the simulated body along; otherwise the next step would put the
// box back at its old place. With its velocity cleared, one step of gravity lowers it only
// slightly from y = 4.
TEST_F(RigidbodyTest, TeleportByTransformKeepsTheBodyThere) {
    StaticBox("Floor", {0, -0.5f, 0}, {200, 1, 200});
    Rigidbody* box = DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    Simulate(0.2f);
    box->transform()->SetPosition({30, 4, 30});
    box->SetVelocity({0, 0, 0});
    Step();
    EXPECT_NEAR(box->position().x, 30.0f, 1e-3f);
    EXPECT_GT(box->position().y, 3.9f);
}

TEST(RigidbodyWithoutWorld, KeepsValuesAndDoesNothing) {
    // The test means nothing if a world is still installed, so this is checked first.
    ASSERT_EQ(Physics::world(), nullptr);
    Scene scene("NoPhysics");
    Scene::SetActive(&scene);
    GameObject* go = scene.CreateGameObject("Box");
    auto* rb = go->AddComponent<Rigidbody>();
    go->AddComponent<BoxCollider>();
    rb->SetVelocity({1, 2, 3});
    // Without a world, forces and moves have no effect: the velocity stays as set and the object
    // stays at the origin.
    rb->AddForce({5, 0, 0});
    rb->AddTorque({0, 1, 0}, ForceMode::Impulse);
    rb->MovePosition({4, 4, 4});
    EXPECT_EQ(rb->velocity(), (Vector3{1, 2, 3}));
    EXPECT_EQ(go->transform()->position(), Vector3::zero());
    RaycastHit hit;
    // The ray runs straight through the box's place, yet reports a miss because no world answers
    // it.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10));
    // The scene is a local object, so the active pointer is cleared before it is destroyed.
    Scene::SetActive(nullptr);
}

}  // namespace
}  // namespace paddock::test
