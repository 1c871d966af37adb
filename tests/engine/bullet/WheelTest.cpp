#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "PhysicsFixture.h"

namespace paddock::test {
namespace {

TEST(WheelFrictionCurveTest, RisesToTheExtremumThenFallsToTheAsymptote) {
    WheelFrictionCurve c;  // extremum (0.4, 1.0), asymptote (0.8, 0.5)
    struct Case {
        float slip, value;
    } cases[] = {{0, 0}, {0.4f, 1.0f}, {-0.4f, 1.0f}, {0.6f, 0.75f}, {0.8f, 0.5f}, {3.0f, 0.5f}};
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << k.slip;
    float last = 0;
    for (float s = 0.02f; s <= 0.4f; s += 0.02f) {
        EXPECT_GT(c.Evaluate(s), last) << "rises up to the extremum, at " << s;
        last = c.Evaluate(s);
    }
    EXPECT_NEAR(c.InitialSlope(), (c.Evaluate(0.001f) / 0.001f), 0.01f);
}

class WheelTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Track();
        car_ = Car("Car", {0, 0.25f, 0});
        Simulate(1.0f);  // settle on the springs
    }
    WheelHit Hit(int i) const {
        WheelHit h;
        car_.wheels[i]->GetGroundHit(h);
        return h;
    }
    /// Rolls the car up to `speed` m/s with its wheels turning freely.
    void RollAt(float speed) {
        car_.Drive(0, 0, 0);
        for (int i = 0; i < 150; ++i) {
            car_.body->SetVelocity(car_.root->transform()->forward() * speed);
            Step();
        }
    }
    TestCar car_;
};

TEST_F(WheelTest, AtRestTheSpringsHoldTheCarAtTheTargetPosition) {
    float total = 0;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(car_.wheels[i]->isGrounded()) << i;
        WheelHit h = Hit(i);
        total += car_.wheels[i]->sprungMass();
        EXPECT_NEAR(h.force, car_.wheels[i]->sprungMass() * 9.81f, 25.0f) << "wheel " << i;
        EXPECT_NEAR(h.forwardSlip, 0.0f, 0.01f);
        EXPECT_NEAR(h.sidewaysSlip, 0.0f, 0.01f);
        // Travel as the car code measures it: 0 compressed, 1 extended.
        WheelCollider* w = car_.wheels[i];
        float travel =
            (-w->transform()->InverseTransformPoint(h.point).y - w->radius) / w->suspensionDistance;
        EXPECT_NEAR(travel, 1 - w->suspensionSpring.targetPosition, 0.05f);
    }
    EXPECT_NEAR(total, 700.0f, 0.01f);
    EXPECT_NEAR(car_.root->transform()->position().y, 0.2f, 0.02f);
    // The wheel model hangs at the contact, centre one radius above the road.
    Vector3 p;
    Quaternion q;
    car_.wheels[0]->GetWorldPose(p, q);
    EXPECT_NEAR(p.y, car_.wheels[0]->radius, 0.01f);
}

TEST_F(WheelTest, FullThrottleFromStandstillSpinsTheDrivenWheels) {
    car_.Drive(800, 0, 0);
    Simulate(0.5f);
    for (int i : {2, 3}) {
        WheelHit h = Hit(i);
        EXPECT_GT(h.forwardSlip, 0.4f) << "rear wheel " << i << " past the extremum";
        float surface = car_.wheels[i]->angularVelocity() * car_.wheels[i]->radius;
        EXPECT_GT(surface, 1.5f * car_.ForwardSpeed());
    }
    EXPECT_NEAR(Hit(0).forwardSlip, 0.0f, 0.05f) << "front wheels roll";
    EXPECT_GT(car_.ForwardSpeed(), 1.0f) << "still pulls away";
    // Half throttle at speed grips instead.
    RollAt(30);
    car_.Drive(200, 0, 0);
    Step(10);
    EXPECT_GT(Hit(2).forwardSlip, 0.0f);
    EXPECT_LT(Hit(2).forwardSlip, 0.2f);
}

TEST_F(WheelTest, BrakingLocksAtFullTorqueAndMovesTheLoadForward) {
    RollAt(30);
    float frontRest = Hit(0).force, rearRest = Hit(2).force;
    EXPECT_NEAR(frontRest, rearRest, 0.1f * rearRest);
    // A gentle brake slows the wheels without locking them.
    car_.Drive(0, 300, 0);
    Step(10);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(car_.wheels[i]->rpm(), 0.0f);
        EXPECT_LT(Hit(i).forwardSlip, 0.0f);
        EXPECT_GT(Hit(i).forwardSlip, -0.4f);
    }
    car_.Drive(0, 20000, 0);
    float v0 = car_.ForwardSpeed();
    Step(25);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(car_.wheels[i]->rpm(), 0.0f) << "wheel " << i << " locked";
        EXPECT_LT(Hit(i).forwardSlip, -0.9f);
    }
    float decel = (v0 - car_.ForwardSpeed()) / (25 * kDt);
    EXPECT_GT(decel, 0.4f * 9.81f) << "sliding tyres still slow the car";
    EXPECT_LT(decel, 0.7f * 9.81f) << "but below the peak grip";
    EXPECT_GT(Hit(0).force, 1.2f * Hit(2).force) << "weight moves to the front";
}

TEST_F(WheelTest, FullLockAtSpeedSlidesInsteadOfTurningTighter) {
    RollAt(25);
    car_.Drive(0, 0, 30);
    Step(25);
    Vector3 v1 = car_.body->velocity();
    Step(10);
    Vector3 v2 = car_.body->velocity();
    float turn = Vector3::Angle(v1, v2) * Mathf::Deg2Rad / (10 * kDt);
    float lateral = turn * v2.magnitude();
    EXPECT_GT(std::fabs(Hit(0).sidewaysSlip), car_.wheels[0]->sidewaysFriction.extremumSlip)
        << "front tyres past the extremum";
    EXPECT_GT(lateral, 0.3f * 9.81f) << "the car turns";
    EXPECT_LT(lateral, 1.15f * 9.81f) << "no more than the tyres' peak grip";
    EXPECT_GT(Vector3::SignedAngle(v1, v2, Vector3::up()), 0.0f) << "positive steer turns right";
}

TEST_F(WheelTest, AtTwoHundredMphSmallWheelsStillRollFreely) {
    for (WheelCollider* w : car_.wheels) w->radius = 0.25f;
    car_.root->transform()->SetPosition({0, 0.1f, 0});
    Simulate(0.5f);
    RollAt(90);
    Step(10);
    for (int i = 0; i < 4; ++i) {
        // Only the bearing drag holds the wheel back a little (well inside the extremum).
        EXPECT_LT(std::fabs(Hit(i).forwardSlip), 0.08f) << "wheel " << i;
        EXPECT_GT(car_.wheels[i]->angularVelocity() * 0.25f, 0.9f * car_.ForwardSpeed());
    }
    EXPECT_GT(car_.ForwardSpeed(), 88.0f);
}

TEST_F(WheelTest, WheelInTheAirCarriesNoLoadAndReportsNoHit) {
    car_.root->transform()->SetPosition({0, 3, 0});
    car_.body->SetVelocity({0, 0, 0});
    Step();
    WheelHit h;
    EXPECT_FALSE(car_.wheels[0]->GetGroundHit(h));
    EXPECT_EQ(h.normal, Vector3::zero());
    EXPECT_FALSE(car_.wheels[0]->isGrounded());
    Vector3 p;
    Quaternion q;
    car_.wheels[0]->GetWorldPose(p, q);
    Vector3 top = car_.wheels[0]->transform()->position();
    EXPECT_NEAR(top.y - p.y, car_.wheels[0]->suspensionDistance, 1e-4f) << "hangs at full travel";
}

// The wheel keeps its up axis and its steering turn between the pose, the anti-roll bars and
// the ground probe: after every kind of change each must answer as worked out afresh.
TEST_F(WheelTest, KeptUpAxisAndSteeringTurnFollowEveryChange) {
    WheelCollider* w = car_.wheels[0];
    Transform* t = w->transform();
    Transform* car = car_.root->transform();
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"steered", [&] { w->steerAngle = 15; }},
        {"car turned", [&] { car->SetRotation(Quaternion::Euler(0, 40, 0)); }},
        {"wheel turned on the car", [&] { t->SetLocalRotation(Quaternion::Euler(0, -10, 0)); }},
        {"steered back", [&] { w->steerAngle = 0; }},
        {"car tilted", [&] { car->SetRotation(Quaternion::Euler(0, 40, 6)); }},
        {"steered the other way", [&] { w->steerAngle = -20; }},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_EQ(w->up(), t->up()) << c.what;
        // The probe's rolling direction from the pose it was taken in, worked out in full.
        Quaternion rot = t->rotation();
        Vector3 up = rot * Vector3::up();
        Vector3 heading = Quaternion::AngleAxis(w->steerAngle, up) * (rot * Vector3::forward());
        Step();
        EXPECT_EQ(w->up(), t->up()) << c.what << ", after the body moved";
        WheelHit h;
        ASSERT_TRUE(w->GetGroundHit(h)) << c.what;
        EXPECT_EQ(h.forwardDir, Vector3::ProjectOnPlane(heading, h.normal).normalized()) << c.what;
    }
}

// A wheel that does not steer leaves the turn out of its pose; pose and probe must keep the
// bits of the full product whatever the car's heading (zero parts included) and the steering.
class WheelPoseTest : public PhysicsTest {};

TEST_F(WheelPoseTest, PoseHasTheBitsOfTheFullTurnWithOrWithoutSteering) {
    Track();
    TestCar car = Car("Car", {0, 0.25f, 0});
    WheelCollider* w = car.wheels[0];
    const Vector3 headings[] = {{0, 0, 0}, {7, 40, 3}, {0, 90, 0}, {0, -33, 0}};
    const float steers[] = {0.0f, -0.0f, 12.0f};
    for (Vector3 heading : headings) {
        car.root->transform()->SetRotation(Quaternion::Euler(heading));
        for (float steer : steers) {
            w->steerAngle = steer;
            Vector3 p;
            Quaternion q;
            w->GetWorldPose(p, q);  // before any step: the wheel has not spun
            Quaternion full = w->transform()->rotation() *
                              Quaternion::AngleAxis(steer, Vector3::up()) *
                              Quaternion::AngleAxis(0.0f, Vector3::right());
            EXPECT_EQ(std::memcmp(&q, &full, sizeof q), 0)
                << "heading " << heading.y << ", steer " << steer;
        }
    }
}

}  // namespace
}  // namespace paddock::test
