// The chase camera's smoothing, its speed-dependent distance and look-back rule, the simple
// trailing camera, and switching between the race cameras.
#include <cmath>

#include "CameraFixture.h"
#include "camera/CameraSwitcher.h"
#include "camera/CarSmoothFollow.h"
#include "camera/PlayerCamera.h"
#include "camera/TextAlpha.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/RaceContext.h"

namespace paddock::test {
namespace {

// One damping step: the inputs, then the angle and the velocity that must come out. Both results
// are checked because the velocity is carried into the next step.
struct DampCase {
    float from, to, velocity, smoothTime, dt;
    float expected, expectedVelocity;
};

// Worked by hand from the critically damped spring: omega = 2 / T, x = omega dt,
// factor = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
TEST(AngleSmoothDamp, FollowsTheCriticallyDampedSpring) {
    // T = 1, dt = 0.5: omega 2, x 1, factor 1 / 2.715; change -90, tmp -90.
    const float f = 1 / 2.715f;
    // For the first row f is about 0.368, so the angle is 90 - 180 x 0.368 = 23.7 and the velocity
    // 180 x 0.368 = 66.3. Expected angles are not wrapped to one turn: 350 -> 10 gives 370 - 40 x
    // 0.368 = 355.3, and 10 -> 350 gives -10 + 14.7 = 4.7.
    const DampCase cases[] = {
        {0, 90, 0, 1, 0.5f, 90 + (-90 - 90) * f, (0 + 2 * 90) * f},
        // The target is first moved by whole turns: 350 -> 10 goes up through 360, not down.
        {350, 10, 0, 1, 0.5f, 370 + (-20 - 20) * f, (0 + 2 * 20) * f},
        {10, 350, 0, 1, 0.5f, -10 + (20 + 20) * f, -(0 + 2 * 20) * f},
        // A huge step overshoots nothing: the result stops at the target with no velocity.
        {0, 10, 1000, 1, 0.5f, 10, 0},
    };
    for (const DampCase& c : cases) {
        // SmoothDampAngle overwrites the velocity it is given, so the row's starting value is
        // copied first.
        float v = c.velocity;
        float out = Mathf::SmoothDampAngle(c.from, c.to, v, c.smoothTime, c.dt);
        EXPECT_NEAR(out, c.expected, 1e-3f) << c.from << " -> " << c.to;
        EXPECT_NEAR(v, c.expectedVelocity, 1e-3f) << c.from << " -> " << c.to;
    }
    // A smooth time of 0 counts as 0.0001 s: one frame all but lands on the target.
    float v = 0, v2 = 0;
    // With 0.0001 s, omega is 20000 and x about 333, so the factor shrinks to roughly 1e-7 and the
    // result stops about 0.001 short of 30. The two calls need separate velocities because the
    // first one changes its own.
    const float zero = Mathf::SmoothDampAngle(0, 30, v, 0, 1 / 60.0f);
    EXPECT_FLOAT_EQ(zero, Mathf::SmoothDampAngle(0, 30, v2, 0.0001f, 1 / 60.0f));
    EXPECT_NEAR(zero, 30, 0.01f);
}

// A car with heading 0 and a chase camera that starts 20 units behind it. The tests write the
// car's tag, velocity, heading and controller readings directly, run frames, and compare where the
// camera went and which heading it wanted.
class ChaseCamera : public CameraFixture {
  protected:
    void SetUp() override {
        car_ = Make("Car", {0, 0.5f, 0});
        car_->tag = "Player";
        body_ = car_->AddComponent<Rigidbody>();
        controller_ = car_->AddComponent<Car_Controller>();
        controller_->SetEnabled(false);  // the test sets its readings
        GameObject* camGo = Make("ChaseCamera", {0, 5, -20});
        cam_ = camGo->AddComponent<Camera>();
        chase_ = camGo->AddComponent<PlayerCamera>();
    }
    // Runs 60 frames per second of time. Rounding to the nearest frame makes 0.35 s come out as 21
    // frames even if the float product falls just under 21.
    void Frames(float seconds) { engine_.RunFrames(static_cast<int>(std::lround(seconds * 60))); }

    GameObject* car_ = nullptr;
    Rigidbody* body_ = nullptr;
    Car_Controller* controller_ = nullptr;
    Camera* cam_ = nullptr;
    PlayerCamera* chase_ = nullptr;
};

TEST_F(ChaseCamera, WaitsForThePlayerThenTrailsAtTheSpeedDependentDistance) {
    EXPECT_EQ(cam_->depth, -1) << "the switcher shows it, not its depth";
    // Untagged before the first frame runs, so the camera has had no chance to find the car yet.
    car_->tag = "Untagged";
    Frames(0.5f);
    EXPECT_EQ(chase_->target.get(), nullptr);
    EXPECT_EQ(cam_->transform()->position(), (Vector3{0, 5, -20}))
        << "no target: the camera stays put";

    car_->tag = "Player";
    body_->SetVelocity({0, 0, 40});
    // Long enough for the heading, which starts at 45, and for the distance to settle within the
    // tolerances below. The velocity feeds only the distance here: the expected z is still
    // measured from a car at z = 0.
    Frames(20);
    ASSERT_EQ(chase_->target.get(), car_->transform());
    EXPECT_NEAR(chase_->usedDistanceNow(), 4.5f, 0.01f) << "3.5 + 40 m/s x 0.025";
    const Vector3 p = cam_->transform()->position();
    EXPECT_NEAR(p.x, 0, 0.01f);
    EXPECT_NEAR(p.z, -4.5f, 0.01f) << "behind the car, whose heading is 0";
    // The car's own height of 0.5 plus a camera height of 1.5.
    EXPECT_NEAR(p.y, 0.5f + 1.5f, 0.01f);
    // It looks at the car.
    Vector3 toCar = (car_->transform()->position() - p).normalized();
    // A level gaze would not pass: from 4.5 behind and 1.5 above, looking straight along z gives a
    // dot product of only about 0.95.
    EXPECT_GT(Vector3::Dot(cam_->transform()->forward(), toCar), 0.999f);
}

// The car is turned before the first frame, so the start value of 45 lies midway between the
// heading first aimed at, 0, and the car's real one, 90. The direction of the first step therefore
// tells which of the two was used.
TEST_F(ChaseCamera, HeadingStartsAt45AndSwingsToTheCar) {
    car_->transform()->SetEulerAngles({0, 90, 0});
    engine_.RunFrames(1);
    // The first frame still aims at heading 0 (the car's heading is read after the move).
    EXPECT_LT(chase_->headingNow(), 45);
    // One 1/60 s step from 45 towards 0 with a smooth time of 0.35 s gives about 44.8. A step
    // towards 90 would have ended above 45.
    EXPECT_GT(chase_->headingNow(), 44);
    Frames(4);
    EXPECT_NEAR(chase_->headingNow(), 90, 0.1f);
    const Vector3 p = cam_->transform()->position();
    // At rest the distance is the base 3.5, so x settles near -3.5.
    EXPECT_LT(p.x, -3) << "heading 90 trails on the -x side";
}

// One set of driver inputs and the heading wanted from them, taken within 0 to 360: 30 is the
// car's own heading, 210 the same heading plus half a turn.
struct LookBackCase {
    bool reversing;
    float mph;
    bool cHeld;
    float expectedHeading;
};

// The rows run on one camera without a reset, so each row sets all three inputs and nothing is
// left over from the row before.
TEST_F(ChaseCamera, LooksBackWhenReversingFasterThan3MphOrWhileCIsHeld) {
    car_->transform()->SetEulerAngles({0, 30, 0});
    const LookBackCase cases[] = {
        {true, 3, false, 30},                           // whole mph: 3 is not faster than 3
        {true, 4, false, 210}, {false, 40, true, 210},  // C held while driving forwards
        {true, 0, true, 210},  {false, 10, false, 30},
    };
    for (const LookBackCase& c : cases) {
        controller_->reversing = c.reversing;
        controller_->currentSpeed = c.mph;
        keys_->Key(KeyCode::C, c.cHeld);
        // The wanted heading is checked, not the smoothed one, so no swing has to finish first.
        // Two frames cover the delay of one frame between a change and its effect.
        engine_.RunFrames(2);
        EXPECT_NEAR(Mathf::Repeat(chase_->wantedHeading(), 360), c.expectedHeading, 1e-3f)
            << "reversing " << c.reversing << " at " << c.mph << " mph, C " << c.cHeld;
    }
}

// Starts from a settled look-back at 180, so the part of the swing still left can be read directly
// as the angle to heading 0.
TEST_F(ChaseCamera, ReleasingCSwingsBackWithTheRotationSmoothTime) {
    keys_->Key(KeyCode::C, true);
    Frames(3);
    EXPECT_NEAR(Mathf::Repeat(chase_->headingNow(), 360), 180, 0.5f);
    keys_->Key(KeyCode::C, false);
    engine_.RunFrames(1);
    EXPECT_NEAR(Mathf::Repeat(chase_->headingNow(), 360), 180, 0.5f)
        << "the change shows one frame later";
    // The frame above used up the delay, so these 21 frames are one full smooth time of actual
    // swing.
    Frames(0.35f);
    // Critically damped: after one smooth time (x = 2) (1 + 2) e^-2 = 41 % of the swing is left.
    const float left = std::fabs(Mathf::DeltaAngle(0, chase_->headingNow()));
    // 41 % of 180 is about 73 degrees, well inside the bounds of 54 and 90. DeltaAngle and fabs
    // make the check independent of which way round the camera swings.
    EXPECT_GT(left, 0.3f * 180);
    EXPECT_LT(left, 0.5f * 180);
    Frames(3);
    EXPECT_NEAR(Mathf::DeltaAngle(0, chase_->headingNow()), 0, 0.5f);
}

// Frames run with the controller gone both before and after C is pressed, so the camera must
// manage without its speed and reversing readings in either state.
TEST_F(ChaseCamera, WithoutACarControllerOnlyCLooksBack) {
    Object::Destroy(controller_);
    controller_ = nullptr;
    engine_.RunFrames(2);
    keys_->Key(KeyCode::C, true);
    engine_.RunFrames(2);
    EXPECT_NEAR(Mathf::Repeat(chase_->wantedHeading(), 360), 180, 1e-3f);
}

// The car faces -z, so behind it is +z: 10 + 20 + 30 x 0.1 = 33. Had the held C key turned the
// view, the camera would be at 10 - 23 = -13 instead.
TEST_F(CameraFixture, CarSmoothFollowTrailsItsTargetWithoutLookBack) {
    GameObject* car = Make("Car", {10, 0, 10});
    car->transform()->SetEulerAngles({0, 180, 0});
    auto* body = car->AddComponent<Rigidbody>();
    body->SetVelocity({0, 0, -30});
    GameObject* camGo = Make("FollowCamera", {10, 5, 30});
    camGo->AddComponent<Camera>();
    auto* follow = camGo->AddComponent<CarSmoothFollow>();
    // The defaults are checked first because the expected distance and height further down are
    // built on 20 and 5.
    EXPECT_FLOAT_EQ(follow->distance, 20);
    EXPECT_FLOAT_EQ(follow->height, 5);
    EXPECT_FLOAT_EQ(follow->rotationSnapTime, 0.3f);
    follow->target = car->transform();
    follow->parentRigidbody = body;
    follow->distanceMultiplier = 0.1f;
    follow->distanceSnapTime = 0.5f;
    keys_->Key(KeyCode::C, true);
    engine_.RunFrames(600);
    EXPECT_NEAR(follow->usedDistanceNow(), 20 + 3, 0.01f);
    const Vector3 p = camGo->transform()->position();
    EXPECT_NEAR(p.x, 10, 0.05f);
    EXPECT_NEAR(p.z, 10 + 23, 0.05f) << "behind a car heading -z, C or not";
    EXPECT_NEAR(p.y, 5, 0.01f);
}

// Build is called by the tests rather than by a SetUp, because some need other objects in place
// first or a different arrangement of cameras.
class Switcher : public CameraFixture {
  protected:
    /// The chase camera in the scene and a car with a switcher and `extra` cameras under it.
    void Build(int extra) {
        GameObject* chaseGo = Make("ChaseCamera");
        chase_ = chaseGo->AddComponent<Camera>();
        chaseGo->AddComponent<AudioListener>();
        chaseGo->AddComponent<PlayerCamera>();
        car_ = Make("Car");
        for (int i = 0; i < extra; ++i) {
            GameObject* c = Make("Cockpit" + std::to_string(i), {}, car_->transform());
            c->AddComponent<Camera>();
            c->AddComponent<AudioListener>();
        }
        // Added last: the tests read its camera list straight afterwards, without running a frame,
        // so the cameras must already exist.
        switcher_ = car_->AddComponent<CameraSwitcher>();
    }
    // Which cameras are on, in the switcher's order. Needs an AudioListener beside each listed
    // camera.
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (const auto& c : switcher_->cameras) {
            auto* ear = c->GetComponent<AudioListener>();
            EXPECT_EQ(c->enabled(), ear->enabled()) << "the listener goes with the camera";
            out.push_back(c->enabled());
        }
        return out;
    }
    // The second frame, with the key up, makes the next call a new press instead of a key still
    // held.
    void PressV() {
        keys_->Key(KeyCode::V, true);
        engine_.RunFrames(1);
        keys_->Key(KeyCode::V, false);
        engine_.RunFrames(1);
    }
    Camera* chase_ = nullptr;
    GameObject* car_ = nullptr;
    CameraSwitcher* switcher_ = nullptr;
};

TEST_F(Switcher, CyclesChaseAndCockpitAndFlipsTheCockpitFlag) {
    Build(1);
    ASSERT_EQ(CameraSwitcher::instance.get(), switcher_);
    ASSERT_EQ(switcher_->cameras.size(), 2u);
    EXPECT_EQ(switcher_->cameras[0].get(), chase_);
    EXPECT_EQ(switcher_->cameras[1]->depth, -1);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(RaceContext::CameraChanged());

    // With two cameras the second press wraps back to the chase camera, and the third shows that
    // the cycle goes on from there.
    const std::vector<bool> shown[] = {{false, true}, {true, false}, {false, true}};
    const bool changed[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        PressV();
        EXPECT_EQ(Shown(), shown[i]) << "switch " << i + 1;
        EXPECT_EQ(switcher_->CameraChanged, changed[i]) << "switch " << i + 1;
        EXPECT_EQ(RaceContext::CameraChanged(), changed[i]) << "what the cars read";
    }
    EXPECT_EQ(AudioListener::current(), switcher_->cameras[1]->GetComponent<AudioListener>());
}

// The flag flips once per switch even though index stays 0, so it records switches made and does
// not depend on which camera is shown.
TEST_F(Switcher, WithOnlyTheChaseCameraEachSwitchReshowsItAndStillFlips) {
    Build(0);
    ASSERT_EQ(switcher_->cameras.size(), 1u);
    for (bool expected : {true, false, true}) {
        switcher_->SwitchCamera();
        EXPECT_EQ(switcher_->index, 0);
        EXPECT_TRUE(chase_->enabled());
        EXPECT_EQ(switcher_->CameraChanged, expected);
    }
}

TEST_F(Switcher, TheCameraButtonSwitchesToo) {
    // Made before Build, because no frame runs before the click: the button must be hooked up
    // while the switcher is being added.
    GameObject* ui = Make("Camera_UI");
    auto* button = ui->AddComponent<Button>();
    Build(1);
    button->onClick.Invoke();
    EXPECT_EQ(switcher_->index, 1);
    EXPECT_TRUE(switcher_->CameraChanged);
}

// Here the chase camera is also a child of the switcher's own object, so it can be found in two
// ways. Counted twice, it would make the list three long.
TEST_F(Switcher, AChaseCameraUnderTheSwitcherIsListedOnce) {
    GameObject* rig = Make("Rig");
    GameObject* chaseGo = Make("ChaseCamera", {}, rig->transform());
    chase_ = chaseGo->AddComponent<Camera>();
    chaseGo->AddComponent<AudioListener>();
    chaseGo->AddComponent<PlayerCamera>();
    GameObject* cockpit = Make("Cockpit", {}, rig->transform());
    cockpit->AddComponent<Camera>();
    cockpit->AddComponent<AudioListener>();
    switcher_ = rig->AddComponent<CameraSwitcher>();
    ASSERT_EQ(switcher_->cameras.size(), 2u);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false})) << "the chase camera stays on";
}

TEST_F(Switcher, WithoutAChaseCameraItDoesNotStart) {
    // Whatever the cars read stays theirs: a switcher that does not start does not answer.
    GameObject* stub = Make("Stub");
    // The stub answers true while the switcher's own flag stays false, so the last check would
    // fail if the switcher had taken over the answer.
    RaceContext::SetCameraSwitcher(stub->AddComponent<TextAlpha>(), [] { return true; });
    car_ = Make("Car");
    Make("Cockpit", {}, car_->transform())->AddComponent<Camera>();
    switcher_ = car_->AddComponent<CameraSwitcher>();
    EXPECT_TRUE(switcher_->cameras.empty());
    PressV();
    EXPECT_FALSE(switcher_->CameraChanged);
    EXPECT_EQ(switcher_->index, 0);
    EXPECT_TRUE(RaceContext::CameraChanged());
}

TEST_F(Switcher, ACopyOfThePlayersCarLeavesTheCamerasToTheRunningSwitcher) {
    Build(1);
    // Leaves the default state before copying, so a copy that set the cameras up again would be
    // noticed by the chase camera coming back on.
    PressV();  // cockpit
    GameObject* ghost = Object::Instantiate(car_);
    auto* copy = ghost->GetComponent<CameraSwitcher>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CameraSwitcher::instance.get(), switcher_);
    EXPECT_TRUE(copy->cameras.empty());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true}));
    // One press must make exactly one switch, although two switcher components now exist.
    PressV();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(RaceContext::CameraChanged());
}

}  // namespace
}  // namespace paddock::test
