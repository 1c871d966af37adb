// The player's input: the on-screen button ramp, the choice of control set from the stored
// control type, touch and tilt steering, the keyboard axes and the manual respawn, and the
// control that follows the machine's devices at start and the player's hands after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Transform.h"
#include "platform/input/IInputSource.h"
#include "platform/input/InputBindings.h"
#include "platform/render/Animator.h"
#include "platform/ui/UIInput.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/DriverControllerScript.h"
#include "vehicle/MobileControlManager.h"
#include "vehicle/PlayerControl.h"
#include "vehicle/UIButton.h"

namespace paddock::test {
namespace {

// Every ramp figure in these tests follows from this step: a button of sensitivity 1.5 moves by
// 1.5 * 0.02 = 0.03 a frame, so ten held frames give 0.3.
constexpr float kFrame = 0.02f;

// Input a test hands over between frames, and the devices it claims; the input system takes
// both at the next frame.
class QueuedInput : public IInputSource {
  public:
    // Tests push here directly. A key or pointer pushed as down counts as held until the test
    // pushes its release, so one event is enough to hold it over many frames.
    std::vector<InputEvent> pending;
    InputDevices devices;
    // Appends to the frame's list and then empties the queue, so each event is delivered exactly
    // once and in the order it was pushed.
    void Poll(std::vector<InputEvent>& events) override {
        events.insert(events.end(), pending.begin(), pending.end());
        pending.clear();
    }
    // Replaces the whole description instead of merging into it, so the test's `devices` decides
    // what the machine seems to have.
    void AddDevices(InputDevices& d) const override { d = devices; }
};

InputDevices WithAccelerometer() {
    InputDevices d;
    d.accelerometer = true;
    return d;
}

// Fixture object built inside each test rather than a gtest fixture class, because the stored type
// and the devices must be known before the scene loads and differ from test to test.
class ControlsScene {
  public:
    /// Loads the control panels with `storedType` under "MobileControlType" (none when empty),
    /// on a machine with `devices` (by default none known, as in a headless run).
    explicit ControlsScene(const std::string& storedType = "", InputDevices devices = {})
        : engine_(Options()) {
        // Preferences are static state that outlives a scene, so leftovers are cleared before the
        // wanted type is stored. Both steps must precede the load: the control type is read, and
        // filled in when absent, while the scene loads.
        PlayerPrefs::DeleteAll();
        if (!storedType.empty()) PlayerPrefs::SetString("MobileControlType", storedType);
        auto source = std::make_unique<QueuedInput>();
        // The plain pointer is taken before ownership moves into the assembly options below;
        // afterwards the unique_ptr is empty and this is the test's only handle on the queue.
        input = source.get();
        input->devices = devices;
        EngineAssembly::Options parts;  // input alone
        parts.sound = EngineAssembly::Sound::None;
        parts.physics = false;
        parts.inputSources.push_back(std::move(source));
        // The source has to be in place before the scene loads and the first frame runs, since
        // that frame is where its events and devices are first taken.
        EngineAssembly::Assemble(engine_, std::move(parts));
        // Only recorded here, because gtest's fatal assertions cannot be used in a constructor.
        // Each test asserts `loaded` first, before it touches panels or buttons.
        loaded = engine_.LoadSceneNow("PlayerControls");
    }
    ~ControlsScene() { PlayerPrefs::DeleteAll(); }

    /// The player's car with an inert controller holding the inputs; its start runs next frame.
    PlayerControl* AddPlayer(
        PlayerControl::InputTypes type = PlayerControl::InputTypes::Automatic) {
        car = GameObject::Create("PlayerCar");
        car->tag = "Player";
        controller = car->AddComponent<Car_Controller>();
        // With the controller disabled, what PlayerControl writes into its input fields stays
        // there for the test to read, and the car does not drive off.
        controller->SetEnabled(false);
        auto* control = car->AddComponent<PlayerControl>();
        // Set after the component is added but before any frame, so the control's start already
        // sees the chosen type.
        control->inputType = type;
        return control;
    }
    /// A running race (or one still on the grid) whose respawns put the car above "Node".
    RaceManager* AddRace(bool started) {
        // Uses `car`, so AddPlayer must have been called before.
        auto* stats = car->AddComponent<Statistics>();
        // The respawn point: CountRespawns recognises a respawn by the car standing at x 50, y 2,
        // which is the place above this node.
        stats->lastPassedNode = GameObject::Find("Node");
        auto* race = GameObject::Create("RaceManager")->AddComponent<RaceManager>();
        race->raceStarted = started;
        return race;
    }
    /// Frames in which the car was put back above the node (it is moved away again each time).
    int CountRespawns(int frames) {
        int respawns = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Vector3 p = car->transform()->position();
            // Compares x and y only, within a thousandth. The origin, where the car is parked
            // between respawns, is far outside that range and is never counted.
            if (std::abs(p.x - 50) < 1e-3f && std::abs(p.y - 2) < 1e-3f) {
                ++respawns;
                // Without this move a single respawn would be counted again in every later frame,
                // because the car would still be standing above the node.
                car->transform()->SetPosition(Vector3::zero());
            }
        }
        return respawns;
    }
    void Frames(int n) { engine_.RunFrames(n); }
    // Returns null for a button on a hidden panel as well as for a missing one, since the search
    // finds active objects only. Callers that dereference the result rely on the panel being
    // shown.
    UIButton* Button(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<UIButton>() : nullptr;
    }

    QueuedInput* input = nullptr;
    bool loaded = false;
    // Null until AddPlayer runs, as is `controller`; tests that build their own car leave both
    // unset.
    GameObject* car = nullptr;
    Car_Controller* controller = nullptr;

  private:
    static EngineOptions Options() {
        EngineOptions o;
        o.contentRoot = PADDOCK_TEST_DATA_DIR "/content";
        // A fixed step makes ramps depend on the number of frames run and not on how fast the
        // machine is, which is what allows exact expected values.
        o.fixedFrameTime = kFrame;
        return o;
    }
    Engine engine_;
};

// --- UIButton ---------------------------------------------------------------------------------

struct RampCase {
    const char* name;
    // Change of the value per second, used for both directions. At 1.5, five held frames reach
    // 0.15 and two released ones bring it down to 0.15 - 0.06 = 0.09.
    float sensitivity;
    int heldFrames;
    int releasedFrames;
    float value;
};

class ButtonRamp : public ::testing::TestWithParam<RampCase> {};

TEST_P(ButtonRamp, RisesWhileHeldAndFallsBackAtTheSameRate) {
    const RampCase& c = GetParam();
    ControlsScene s;
    ASSERT_TRUE(s.loaded);
    UIButton* button = s.Button("Accelerate_UI");
    // Overrides the scene's own setting, so the expected values depend on the case alone.
    button->inputSensitivity = c.sensitivity;
    ASSERT_TRUE(UIInput::PointerDown("Accelerate_UI"));
    // The pressed flag changes at once with the pointer call, while the value moves only in
    // frames. That is why heldFrames and releasedFrames count exactly the ramp steps.
    EXPECT_TRUE(button->buttonPressed);
    s.Frames(c.heldFrames);
    ASSERT_TRUE(UIInput::PointerUp("Accelerate_UI"));
    EXPECT_FALSE(button->buttonPressed);
    s.Frames(c.releasedFrames);
    // The tolerance absorbs the rounding of up to a hundred added steps of 0.03.
    EXPECT_NEAR(button->inputValue, c.value, 1e-4f);
}

// gtest finds this overload through the argument's namespace and prints the case name in failure
// messages instead of the raw bytes of the struct. The other case types have one for the same
// reason.
void PrintTo(const RampCase& c, std::ostream* os) {
    *os << c.name;
}

// Full travel at 1.5 takes 1 / 0.03 = 33.3 frames, hence 34 in the cases that must reach an end.
// Holding for 100 frames would add up to 3.0 unclamped; the clamp at 1 is what makes five released
// frames end at 0.85.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonRamp,
    ::testing::Values(RampCase{"TapOfATenthLiftsToPointOneFive", 1.5f, 5, 0, 0.15f},
                      RampCase{"TapFallsBackInATenth", 1.5f, 5, 5, 0},
                      RampCase{"TapHalfwayDown", 1.5f, 5, 2, 0.09f},
                      RampCase{"FullAfterTwoThirdsOfASecond", 1.5f, 34, 0, 1},
                      RampCase{"ClampedAtOneWhenHeldLonger", 1.5f, 100, 0, 1},
                      RampCase{"FromFullBackInTwoThirds", 1.5f, 100, 34, 0},
                      RampCase{"FromFullAfterATenth", 1.5f, 100, 5, 0.85f},
                      RampCase{"AuthoredSensitivity", 3.0f, 10, 0, 0.6f}),
    [](const ::testing::TestParamInfo<RampCase>& info) { return std::string(info.param.name); });

TEST(ButtonRamp, NeverBelowZeroAtRest) {
    ControlsScene s;
    ASSERT_TRUE(s.loaded);
    s.Frames(10);
    // Compared exactly: a value that kept falling while unpressed would be at -0.3 after these ten
    // frames, and braking would start from below zero on the next press.
    EXPECT_EQ(s.Button("Brake_UI")->inputValue, 0.0f);
}

// --- MobileControlManager --------------------------------------------------------------------

struct ControlTypeCase {
    const char* name;
    const char* stored;  // "" : no key
    // Whether the machine claims a tilt sensor; it matters for the stored \"Tilt\" choice, which
    // cannot be used without one.
    bool accelerometer;
    // What the preference holds after the load. It differs from `stored` only when the key was
    // absent, where \"Touch\" is written.
    const char* storedAfter;
    bool touchShown;
    bool tiltShown;
    PlayerControl::SteerType steer;
};

class ControlSet : public ::testing::TestWithParam<ControlTypeCase> {};

TEST_P(ControlSet, FollowsTheStoredType) {
    const ControlTypeCase& c = GetParam();
    ControlsScene s(c.stored, c.accelerometer ? WithAccelerometer() : InputDevices{});
    ASSERT_TRUE(s.loaded);
    // Checked before any player exists or any frame runs, so the default is written by the load
    // itself and not by the player's control.
    EXPECT_EQ(PlayerPrefs::GetString("MobileControlType"), c.storedAfter);
    PlayerControl* control = s.AddPlayer();
    // One frame runs the player's start, in which it asks the manager for its steering type and
    // looks up its buttons; until then it holds its defaults.
    s.Frames(1);
    auto* manager = MobileControlManager::instance;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->touchPanel->activeSelf(), c.touchShown);
    EXPECT_EQ(manager->tiltPanel->activeSelf(), c.tiltShown);
    EXPECT_EQ(control->steerType, c.steer);
    // The panel shown decides which buttons are found (only active objects are).
    EXPECT_EQ(control->accelerate.get(), s.Button("Accelerate_UI"));
    // The turn buttons depend on the steering type and not just on the visible panel: in the
    // \"Unknown\" case the touch panel is shown, yet the control tilts and rightTurn stays empty.
    EXPECT_EQ(static_cast<bool>(control->rightTurn),
              c.steer == PlayerControl::SteerType::TouchSteer);
}

void PrintTo(const ControlTypeCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlSet,
    ::testing::Values(ControlTypeCase{"Touch", "Touch", true, "Touch", true, false,
                                      PlayerControl::SteerType::TouchSteer},
                      ControlTypeCase{"Tilt", "Tilt", true, "Tilt", false, true,
                                      PlayerControl::SteerType::TiltToSteer},
                      // Nothing to tilt: the touch set drives, the stored choice stays.
                      ControlTypeCase{"TiltWithoutAnAccelerometer", "Tilt", false, "Tilt", true,
                                      false, PlayerControl::SteerType::TouchSteer},
                      ControlTypeCase{"AbsentBecomesTouch", "", true, "Touch", true, false,
                                      PlayerControl::SteerType::TouchSteer},
                      // Anything else leaves the panels as authored and the default tilt steering.
                      ControlTypeCase{"Unknown", "Joystick", true, "Joystick", true, false,
                                      PlayerControl::SteerType::TiltToSteer}),
    [](const ::testing::TestParamInfo<ControlTypeCase>& info) {
        return std::string(info.param.name);
    });

// UpdateControls accepts a null control: the panels still follow the stored type, and only the
// steering type has nobody to go to.
TEST(ControlSet, WithoutAControlOnlyThePanelsChange) {
    ControlsScene s("Tilt", WithAccelerometer());
    ASSERT_TRUE(s.loaded);
    s.Frames(1);  // the devices are known from the first frame
    MobileControlManager::instance->UpdateControls(nullptr);
    EXPECT_FALSE(MobileControlManager::instance->touchPanel->activeSelf());
    EXPECT_TRUE(MobileControlManager::instance->tiltPanel->activeSelf());
}

// --- Mobile control ----------------------------------------------------------------------------

TEST(TouchSteering, LeftWinsWhenBothAreHeldAndRightFadesWhenNeitherIs) {
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    s.AddPlayer();
    // The start must have found the buttons before they are pressed; from here on the frame counts
    // are pure ramp steps.
    s.Frames(1);
    UIInput::PointerDown("TurnRight");
    s.Frames(20);  // right at 0.6
    EXPECT_NEAR(s.controller->steerInput, 0.6f, 1e-4f);
    UIInput::PointerDown("TurnLeft");
    s.Frames(10);  // right at 0.9, left at 0.3
    // The left value is used alone and negated, not subtracted from the right one: 0.9 and 0.3
    // give -0.3, where a difference would give 0.6. The first check ties the result to the button,
    // the next one to the ramp.
    EXPECT_NEAR(s.controller->steerInput, -s.Button("TurnLeft")->inputValue, 1e-6f);
    EXPECT_NEAR(s.controller->steerInput, -0.3f, 1e-4f);
    UIInput::PointerUp("TurnLeft");
    UIInput::PointerUp("TurnRight");
    s.Frames(5);  // right falling from 0.9, left from 0.3: the right one steers
    // Five released frames take 0.15 off each button, leaving 0.75 right and 0.15 left. With
    // neither held the right value steers, although left was the one in charge before.
    EXPECT_NEAR(s.controller->steerInput, 0.75f, 1e-4f);
}

TEST(TouchSteering, ThrottleBrakeAndNitroComeFromTheirButtons) {
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    s.AddPlayer();
    s.Frames(1);
    UIInput::PointerDown("Accelerate_UI");
    UIInput::PointerDown("Nitro_UI");
    s.Frames(10);
    EXPECT_NEAR(s.controller->motorInput, 0.3f, 1e-4f);
    EXPECT_EQ(s.controller->brakeInput, 0.0f);
    // Nitro is a plain on or off taken from the pressed state, with no ramp, unlike the throttle
    // beside it.
    EXPECT_TRUE(s.controller->usingNitro);
    UIInput::PointerUp("Nitro_UI");
    UIInput::PointerDown("Brake_UI");
    s.Frames(10);
    // The nitro flag is written while its button exists, so letting go clears it; the accelerator
    // is still held and does not matter to the brake.
    EXPECT_FALSE(s.controller->usingNitro);
    EXPECT_NEAR(s.controller->brakeInput, 0.3f, 1e-4f);
}

TEST(TiltSteering, UsesTheAccelerometerUnscaledAndUnclamped) {
    ControlsScene s("Tilt", WithAccelerometer());
    ASSERT_TRUE(s.loaded);
    PlayerControl* control = s.AddPlayer();
    s.Frames(1);
    // Confirms that the control is in tilt mode, where no turn buttons are looked up and the
    // sensor is the only steering.
    EXPECT_FALSE(control->rightTurn);
    InputEvent tilt;
    tilt.type = InputEvent::Type::Acceleration;
    // Only x steers. The value above 1 would come back as 1 if it were clamped, and the non-zero y
    // and z would show if they were mixed in.
    tilt.vector = {1.4f, -0.2f, 0.5f};
    s.input->pending.push_back(tilt);
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.controller->steerInput, 1.4f);
    tilt.vector = {-0.35f, 0, 0};
    s.input->pending.push_back(tilt);
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.controller->steerInput, -0.35f);
    // The tilt panel has no nitro button: nitro is left alone.
    s.controller->usingNitro = true;
    // The flag was set by hand; a control that wrote \"not pressed\" for the absent button would
    // clear it in this frame.
    s.Frames(1);
    EXPECT_TRUE(s.controller->usingNitro);
}

TEST(MobileControl, WithoutOnScreenButtonsNothingIsWritten) {
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    for (const char* panel : {"TouchPanel", "TiltPanel"}) Object::Destroy(GameObject::Find(panel));
    // Lets the destruction finish before the player is added, so that its start finds no buttons
    // at all.
    s.Frames(1);
    PlayerControl* control = s.AddPlayer();
    // Non-zero starting values, because a control that wrote zeros for its missing buttons would
    // otherwise go unnoticed.
    s.controller->motorInput = 0.4f;
    s.controller->steerInput = 0.2f;
    s.Frames(3);
    EXPECT_FALSE(control->accelerate);
    EXPECT_EQ(s.controller->motorInput, 0.4f);
    EXPECT_EQ(s.controller->steerInput, 0.2f);
}

TEST(MobileControl, MissingTurnButtonsLeaveTheSteering) {
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    // Only one of the two turn buttons goes. Steering needs both, so the remaining right button,
    // pressed below, has no effect either.
    Object::Destroy(GameObject::Find("TurnLeft"));
    s.Frames(1);
    s.AddPlayer();
    // A marker value on the left side; the pressed right button would turn it positive if it
    // steered.
    s.controller->steerInput = -0.25f;
    UIInput::PointerDown("TurnRight");
    UIInput::PointerDown("Accelerate_UI");
    s.Frames(10);
    EXPECT_EQ(s.controller->steerInput, -0.25f);
    EXPECT_GT(s.controller->motorInput, 0.0f) << "throttle still works";
}

TEST(MobileControl, RespawnButtonActsOnlyOnceTheRaceRuns) {
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    s.AddPlayer();
    RaceManager* race = s.AddRace(false);
    s.Frames(1);
    UIInput::Press("Respawn_UI");
    // The press falls before the start and is spent: it causes no respawn in these frames.
    EXPECT_EQ(s.CountRespawns(2), 0) << "still on the grid";
    race->raceStarted = true;
    UIInput::Press("Respawn_UI");
    // Two frames but one respawn: a press of the button acts once, unlike the held Return key.
    EXPECT_EQ(s.CountRespawns(2), 1);
}

// --- Desktop control ---------------------------------------------------------------------------

struct AxisCase {
    const char* name;
    float horizontal, vertical;
    // Expected controller inputs. Brake is the backward half of the vertical axis turned positive,
    // so -0.5 gives motor 0 and brake 0.5, and the two are never both above zero.
    float steer, motor, brake;
};

class DesktopAxes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(DesktopAxes, OneAxisForThrottleAndBrake) {
    const AxisCase& c = GetParam();
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    s.AddPlayer(PlayerControl::InputTypes::Desktop);
    // An axis event sets the value directly, without the gradual rise of a key, so a single frame
    // is enough to see the full amount.
    s.input->pending.push_back(InputEvent::AxisValue("Horizontal", c.horizontal));
    s.input->pending.push_back(InputEvent::AxisValue("Vertical", c.vertical));
    // This one frame covers both the control's start and its first reading of the axes.
    s.Frames(1);
    EXPECT_NEAR(s.controller->steerInput, c.steer, 1e-5f);
    EXPECT_NEAR(s.controller->motorInput, c.motor, 1e-5f);
    EXPECT_NEAR(s.controller->brakeInput, c.brake, 1e-5f);
}

void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DesktopAxes,
                         ::testing::Values(AxisCase{"FullBackwardsBrakes", 0, -1, 0, 0, 1},
                                           AxisCase{"FullForward", 0, 1, 0, 1, 0},
                                           AxisCase{"HalfBackLeft", -0.5f, -0.5f, -0.5f, 0, 0.5f},
                                           AxisCase{"PartThrottleRight", 0.8f, 0.3f, 0.8f, 0.3f, 0},
                                           AxisCase{"AtRest", 0, 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<AxisCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DesktopControl, LeftShiftIsNitroAndTheButtonsAreNotLookedUp) {
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    PlayerControl* control = s.AddPlayer(PlayerControl::InputTypes::Desktop);
    s.input->pending.push_back(InputEvent::Key(KeyCode::LeftShift, true));
    s.Frames(1);
    EXPECT_TRUE(s.controller->usingNitro);
    // With the desktop type set and no device known, the buttons are not searched for even though
    // the touch panel was in the scene.
    EXPECT_FALSE(control->accelerate);
    // The stored type is \"Touch\", so the default tilt value surviving here shows that the stored
    // choice never reached this control.
    EXPECT_EQ(control->steerType, PlayerControl::SteerType::TiltToSteer)
        << "the manager is not asked";
    s.input->pending.push_back(InputEvent::Key(KeyCode::LeftShift, false));
    s.Frames(1);
    EXPECT_FALSE(s.controller->usingNitro);
}

TEST(DesktopControl, HeldReturnRespawnsInEveryFrameOfTheRace) {
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    s.AddPlayer(PlayerControl::InputTypes::Desktop);
    RaceManager* race = s.AddRace(false);
    // A single key-down holds Return for the whole test until the release is pushed; it is already
    // down when the race starts.
    s.input->pending.push_back(InputEvent::Key(KeyCode::Return, true));
    EXPECT_EQ(s.CountRespawns(3), 0) << "before the start";
    race->raceStarted = true;
    // Four frames give four respawns because the key's held state is read each frame, not the
    // moment it goes down.
    EXPECT_EQ(s.CountRespawns(4), 4);
    s.input->pending.push_back(InputEvent::Key(KeyCode::Return, false));
    EXPECT_EQ(s.CountRespawns(3), 0);
}

TEST(DesktopControl, ReturnWithoutARaceDoesNothing) {
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    s.AddPlayer(PlayerControl::InputTypes::Desktop);
    // The respawn node is present and only the race manager is missing, so nothing but the missing
    // race can be what stops the respawn.
    s.car->AddComponent<Statistics>()->lastPassedNode = GameObject::Find("Node");
    s.input->pending.push_back(InputEvent::Key(KeyCode::Return, true));
    EXPECT_EQ(s.CountRespawns(3), 0);
}

TEST(DesktopControl, ARebindingDrivesFromTheNextFrame) {
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    s.AddPlayer(PlayerControl::InputTypes::Desktop);
    s.input->pending.push_back(InputEvent::Key(KeyCode::UpArrow, true));
    // Keys move the axis gradually, by 0.06 in the first frame, so 40 frames are well beyond the
    // 17 needed for full throttle.
    s.Frames(40);
    ASSERT_EQ(s.controller->motorInput, 1.0f);

    // Mid-race, the throttle goes to T and nitro to the right shoulder.
    InputBindings b = InputBindings::Current();
    // Asserted because a refused binding would leave the old keys in force and make the checks
    // below misleading.
    ASSERT_TRUE(b.Set(InputBindings::Action::Throttle, 0, KeyCode::T));
    ASSERT_TRUE(b.Set(InputBindings::Action::Nitro, 3, KeyCode::PadRightShoulder));
    // The changes are made on a local object; storing it is what puts both into effect, without
    // restarting the control or reloading the scene.
    b.Store();
    // Long enough for the axis to fall from 1 back to 0, as a key's value does not drop at once.
    s.Frames(40);
    EXPECT_EQ(s.controller->motorInput, 0.0f) << "the Up arrow, still held, throttles no more";
    // Up is released before T is pressed, so the throttle measured next can come only from the new
    // key.
    s.input->pending.push_back(InputEvent::Key(KeyCode::UpArrow, false));
    s.input->pending.push_back(InputEvent::Key(KeyCode::T, true));
    s.input->pending.push_back(InputEvent::Key(KeyCode::PadRightShoulder, true));
    s.Frames(40);
    EXPECT_EQ(s.controller->motorInput, 1.0f);
    EXPECT_TRUE(s.controller->usingNitro);
    EXPECT_EQ(s.controller->brakeInput, 0.0f);
}

// --- The control follows the player's hands ---------------------------------------------------

InputDevices Devices(bool keyboard, int pads, bool touchScreen, bool accelerometer) {
    InputDevices d;
    d.keyboard = keyboard;
    d.gamepads = pads;
    d.touchScreen = touchScreen;
    d.accelerometer = accelerometer;
    return d;
}

struct StartCase {
    const char* name;
    InputDevices devices;
    const char* stored;
    // The type set on the control before its start; it decides the outcome only when no device is
    // known.
    PlayerControl::InputTypes authored;
    PlayerControl::InputTypes chosen;
    bool touchShown, tiltShown;
};

class StartControl : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartControl, FollowsTheDevice) {
    const StartCase& c = GetParam();
    ControlsScene s(c.stored, c.devices);
    ASSERT_TRUE(s.loaded);
    PlayerControl* control = s.AddPlayer(c.authored);
    // The devices become known in this same first frame, in time for the control's start to choose
    // by them.
    s.Frames(1);
    EXPECT_EQ(control->inputType, c.chosen);
    EXPECT_EQ(MobileControlManager::instance->touchPanel->activeSelf(), c.touchShown);
    EXPECT_EQ(MobileControlManager::instance->tiltPanel->activeSelf(), c.tiltShown);
    // Desktop control hides both panels and looks up no buttons, so an accelerator is found
    // exactly when one of the panels is shown.
    EXPECT_EQ(static_cast<bool>(control->accelerate), c.touchShown || c.tiltShown);
}

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

using IT = PlayerControl::InputTypes;
// The order of choice: a keyboard or a pad gives desktop control even over an authored Mobile;
// failing those, a touch screen gives Mobile with the stored set; with nothing known the authored
// type stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartControl,
    ::testing::Values(StartCase{"KeyboardDrivesByKeys", Devices(true, 0, false, false), "Touch",
                                IT::Desktop, IT::Desktop, false, false},
                      StartCase{"APadAloneDrivesByKeys", Devices(false, 1, false, false), "Touch",
                                IT::Automatic, IT::Desktop, false, false},
                      StartCase{"KeysWinOverATouchScreen", Devices(true, 0, true, true), "Tilt",
                                IT::Mobile, IT::Desktop, false, false},
                      StartCase{"TouchScreenTakesTheStoredTouchSet", Devices(false, 0, true, false),
                                "Touch", IT::Desktop, IT::Mobile, true, false},
                      StartCase{"TouchScreenTakesTheStoredTiltSet", Devices(false, 0, true, true),
                                "Tilt", IT::Desktop, IT::Mobile, false, true},
                      // A headless run knows no device: the authored control stands.
                      StartCase{"NothingKnownKeepsDesktop", InputDevices{}, "Touch", IT::Desktop,
                                IT::Desktop, false, false},
                      StartCase{"NothingKnownKeepsAutomatic", InputDevices{}, "Touch",
                                IT::Automatic, IT::Automatic, true, false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST(RunTimeSwitch, AFingerShowsTheTouchSetAndAKeyHidesIt) {
    using T = InputEvent::Type;
    ControlsScene s("Touch", Devices(true, 0, true, false));  // a laptop with a touch screen
    ASSERT_TRUE(s.loaded);
    PlayerControl* control = s.AddPlayer(IT::Desktop);
    MobileControlManager* manager = MobileControlManager::instance;
    // The keyboard wins at the start although there is a touch screen, which gives the hidden
    // panels the rest of the test begins from.
    s.Frames(1);
    ASSERT_EQ(control->inputType, IT::Desktop);
    ASSERT_FALSE(manager->touchPanel->activeSelf());

    // The first touch lands on the hidden set, shows it and hands over; the next press drives.
    s.input->pending.push_back(InputEvent::Pointer(T::PointerDown, 0, {100, 100}));
    s.Frames(1);
    EXPECT_EQ(control->inputType, IT::Mobile);
    EXPECT_TRUE(manager->touchPanel->activeSelf());
    // The control started as desktop and had no steering type from the manager, so the hand-over
    // has to fetch it along with showing the panel.
    EXPECT_EQ(control->steerType, PlayerControl::SteerType::TouchSteer);
    s.input->pending.push_back(InputEvent::Pointer(T::PointerUp, 0, {100, 100}));
    ASSERT_TRUE(UIInput::PointerDown("Accelerate_UI"));
    s.Frames(10);
    // Ten frames at 0.03, so the buttons were looked up during the hand-over and the ramp began
    // with this press, not with the first touch.
    EXPECT_NEAR(s.controller->motorInput, 0.3f, 1e-4f);

    // A key hides the set and the axes drive from this frame on.
    s.input->pending.push_back(InputEvent::Key(KeyCode::DownArrow, true));
    s.Frames(1);
    EXPECT_EQ(control->inputType, IT::Desktop);
    EXPECT_FALSE(manager->touchPanel->activeSelf());
    EXPECT_FALSE(manager->tiltPanel->activeSelf());
    // The on-screen accelerator was never released, yet its value no longer reaches the
    // controller: only the active type writes the inputs.
    EXPECT_EQ(s.controller->motorInput, 0.0f);
    // One frame of a key moves the axis by 0.06, which shows that the axes were read in the very
    // frame of the switch.
    EXPECT_NEAR(s.controller->brakeInput, 0.06f, 1e-4f);

    // Mouse clicks and the tilt sensor are no hand-over.
    s.input->pending.push_back(InputEvent::Pointer(T::PointerDown, -1, {100, 100}));
    // The pointer id -1 marks the mouse, while fingers are numbered from 0; the same press at the
    // same place with id 0 switched the control above.
    s.Frames(1);
    EXPECT_EQ(control->inputType, IT::Desktop);

    // Back to the fingers, then a pad's stick takes over as a key does.
    s.input->pending.push_back(InputEvent::Key(KeyCode::DownArrow, false));
    // The key's release arrives in the same frame as the new finger and does not keep the control
    // with the keyboard.
    s.input->pending.push_back(InputEvent::Pointer(T::PointerDown, 1, {100, 100}));
    s.Frames(1);
    ASSERT_EQ(control->inputType, IT::Mobile);
    s.input->pending.push_back(InputEvent::AxisValue("Horizontal", -0.7f));
    s.Frames(1);
    EXPECT_EQ(control->inputType, IT::Desktop);
    // The stick's value arrives whole in the frame of the switch, so the first push is not lost.
    EXPECT_FLOAT_EQ(s.controller->steerInput, -0.7f);
}

TEST(RunTimeSwitch, ARespawnButtonWorksForTheDesktopControlToo) {
    ControlsScene s("Touch", Devices(true, 0, false, false));
    ASSERT_TRUE(s.loaded);
    s.AddPlayer(IT::Desktop);
    s.AddRace(true);
    s.Frames(1);
    UIInput::Press("Respawn_UI");  // a mouse click on the button
    // Both panels are hidden on a machine with only a keyboard, so this button works independently
    // of them and of the control type.
    EXPECT_EQ(s.CountRespawns(2), 1);
}

// --- Hand-over ---------------------------------------------------------------------------------

TEST(PlayerControlAddedAtRunTime, GetsAutomaticTiltAndLooksTheButtonsUp) {
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    GameObject* car = GameObject::Create("Late");
    car->AddComponent<Car_Controller>()->SetEnabled(false);
    auto* control = car->AddComponent<PlayerControl>();
    EXPECT_EQ(control->inputType, PlayerControl::InputTypes::Automatic);
    // Read before any frame, so these are the component's own defaults; the start then replaces
    // the steering type from the stored \"Touch\".
    EXPECT_EQ(control->steerType, PlayerControl::SteerType::TiltToSteer);
    s.Frames(1);
    EXPECT_EQ(control->steerType, PlayerControl::SteerType::TouchSteer);
    EXPECT_TRUE(control->accelerate);
    EXPECT_TRUE(control->leftTurn);
}

// --- Driver model -------------------------------------------------------------------------------

struct SteerPoseCase {
    const char* name;
    float horizontal;
    // The axis from -1 to 1 mapped onto 0 to 1 as (horizontal + 1) / 2: half right, 0.5, becomes
    // 0.75, and straight ahead is 0.5.
    float steer;  // the animator's "Steer"
};

class DriverModel : public ::testing::TestWithParam<SteerPoseCase> {};

TEST_P(DriverModel, ArmsFollowTheKeyboardAxis) {
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    GameObject* pilot = GameObject::Create("Driver");
    auto* animator = pilot->AddComponent<Animator>();
    pilot->AddComponent<DriverControllerScript>();  // no animator given: the one beside it
    s.input->pending.push_back(InputEvent::AxisValue("Horizontal", GetParam().horizontal));
    s.Frames(1);
    EXPECT_NEAR(animator->GetFloat("Steer"), GetParam().steer, 1e-5f);
}

void PrintTo(const SteerPoseCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DriverModel,
                         ::testing::Values(SteerPoseCase{"FullLeft", -1, 0},
                                           SteerPoseCase{"Straight", 0, 0.5f},
                                           SteerPoseCase{"HalfRight", 0.5f, 0.75f},
                                           SteerPoseCase{"FullRight", 1, 1}),
                         [](const ::testing::TestParamInfo<SteerPoseCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DriverModel, TouchSteeringLeavesTheArmsStraight) {
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    s.AddPlayer();
    GameObject* pilot = GameObject::Create("Driver");
    auto* animator = pilot->AddComponent<Animator>();
    auto* script = pilot->AddComponent<DriverControllerScript>();
    s.Frames(1);
    UIInput::PointerDown("TurnRight");
    s.Frames(20);
    EXPECT_GT(s.controller->steerInput, 0.5f);
    // The arms read the keyboard axis and not the controller's steering, so they stay at the
    // middle value while the car steers by more than 0.5.
    EXPECT_EQ(animator->GetFloat("Steer"), 0.5f);
    // The animator found on the same object is kept in the script's field, as if it had been
    // assigned by hand.
    EXPECT_EQ(script->animator.get(), animator);
}

TEST(DriverModel, AnAuthoredAnimatorElsewhereIsUsedAndNoneIsHarmless) {
    ControlsScene s("Touch");
    ASSERT_TRUE(s.loaded);
    GameObject* body = GameObject::Create("Body");
    auto* animator = body->AddComponent<Animator>();
    auto* script = GameObject::Create("Driver")->AddComponent<DriverControllerScript>();
    // Assigned before the first frame, so the script uses this one and does not look beside
    // itself, where there is none.
    script->animator = animator;
    // Has neither an assigned animator nor one beside it; the frame below must pass with the field
    // still empty.
    auto* bare = GameObject::Create("Bare")->AddComponent<DriverControllerScript>();
    s.input->pending.push_back(InputEvent::AxisValue("Horizontal", -0.5f));
    s.Frames(1);
    EXPECT_NEAR(animator->GetFloat("Steer"), 0.25f, 1e-5f);
    EXPECT_FALSE(bare->animator);
}

}  // namespace
}  // namespace paddock::test
