// The shipped player cars on the speedway, driven the way a person at a desktop drives them:
// keys through SDL's event queue and a game controller through SDL's virtual joystick, read
// by the same input source as the game window's. The race is a real one from the stored race
// preferences, with the rolling start that hands the car over at the line.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "camera/CameraSwitcher.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/sdl/SdlInputSource.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "race/WaypointCircuit.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/OpponentControl.h"
#include "vehicle/PlayerControl.h"

namespace paddock::test {
namespace {

constexpr float kFrame = 0.02f;
constexpr int kPerSecond = 50;

// (degrees) the car's heading seen from above, growing as it turns right.
float Heading(const Transform* t) {
    const Vector3 f = t->forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

float Wrap180(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

// A race of the named player car alone on the speedway. Its input is SDL's, as in the game's
// window, with a virtual game controller plugged in (or not); or, for a phone, an input script
// that says the machine has a touch screen.
class SpeedwayAlone {
  public:
    enum class Machine { Desktop, DesktopWithoutPad, Phone };

    explicit SpeedwayAlone(const std::string& playerCar, int laps = 1,
                           Machine machine = Machine::Desktop, const std::string& script = "")
        : engine_(Options()) {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ok_ = SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
        if (machine == Machine::Desktop) AttachPad();
        ok_ = ok_ && (machine != Machine::Desktop || joystick_);
        engine_.SetStore(&store_);
        PlayerPrefs::SetString("PlayerCar", playerCar);
        PlayerPrefs::SetInt("Opponents", 0);
        PlayerPrefs::SetInt("Laps", laps);
        PlayerPrefs::SetInt("RaceType", 1);  // Circuit
        RaceManager::playerAutopilot = false;
        EngineAssembly::Options parts;
        parts.sound = EngineAssembly::Sound::None;
        if (machine == Machine::Phone) {
            std::string error;
            auto source = ScriptedInputSource::Parse(script, "phone.json", error);
            EXPECT_TRUE(source) << error;
            ok_ = ok_ && source;
            if (source) parts.inputSources.push_back(std::move(source));
        } else {
            auto source = std::make_unique<SdlInputSource>(nullptr);
            source_ = source.get();
            parts.inputSources.push_back(std::move(source));
        }
        EngineAssembly::Assemble(engine_, std::move(parts));
        ok_ = ok_ && engine_.LoadSceneNow("speedway");
        Frames(1);  // the grid is filled
        GameObject* player = GameObject::FindWithTag("Player");
        ok_ = ok_ && player;
        if (!player) return;
        car = player->GetComponent<Car_Controller>();
        control = player->GetComponent<PlayerControl>();
        stats = player->GetComponent<Statistics>();
        tracker = player->GetComponent<ProgressTracker>();
        ok_ = car && control && stats && tracker;
    }
    ~SpeedwayAlone() {
        DetachPad();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    bool ok() const { return ok_; }
    int padsSeen() const { return source_ ? source_->controllerCount() : 0; }

    /// Plugs a game controller in; SDL reports it at the next frame.
    void AttachPad() {
        pad_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
        joystick_ = pad_ >= 0 ? SDL_JoystickOpen(pad_) : nullptr;
    }
    void DetachPad() {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (pad_ >= 0) SDL_JoystickDetachVirtual(pad_);
        joystick_ = nullptr;
        pad_ = -1;
    }

    /// The player's hands on the car, with the computer's off.
    bool PlayerDrives() const {
        auto* ai = control->GetComponent<OpponentControl>();
        return control->enabled() && !(ai && ai->enabled());
    }
    /// Runs the rolling start up to the hand-over at the line; false when it never came.
    bool UntilHandOver() {
        for (int f = 0; f < 30 * kPerSecond; ++f) {
            if (RaceManager::instance->raceStarted && PlayerDrives()) return true;
            Frames(1);
        }
        return false;
    }

    void Key(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = key;
        SDL_PushEvent(&e);
    }
    void PadAxis(SDL_GameControllerAxis axis, int16_t value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }
    void PadButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            SDL_JoystickUpdate();
            engine_.RunFrames(1);
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * kPerSecond)); }

    Car_Controller* car = nullptr;
    PlayerControl* control = nullptr;
    Statistics* stats = nullptr;
    ProgressTracker* tracker = nullptr;

  private:
    static EngineOptions Options() {
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        o.fixedFrameTime = kFrame;
        o.seed = 1;
        return o;
    }
    MemoryPreferencesStore store_;  // outlives the engine, which flushes it when it goes
    Engine engine_;
    SdlInputSource* source_ = nullptr;
    int pad_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    bool ok_ = false;
};

class ShippedCar : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedCar, StartsOnTheDesktopControlWithTheTouchSetHidden) {
    SpeedwayAlone race(GetParam());
    ASSERT_TRUE(race.ok());
    race.Frames(2);
    EXPECT_EQ(race.control->inputType, PlayerControl::InputTypes::Desktop);
    EXPECT_EQ(GameObject::Find("TouchPanel"), nullptr);
    EXPECT_EQ(GameObject::Find("TiltPanel"), nullptr);
    EXPECT_NE(GameObject::Find("Respawn_UI"), nullptr) << "the race panel's own buttons stay";
}

TEST_P(ShippedCar, TheUpArrowThenTheThrottleTriggerDriveItAfterTheHandOver) {
    SpeedwayAlone race(GetParam());
    ASSERT_TRUE(race.ok());
    ASSERT_EQ(race.padsSeen(), 1);
    race.Key(SDL_SCANCODE_UP, true);
    ASSERT_TRUE(race.UntilHandOver());
    race.Seconds(5);
    EXPECT_TRUE(race.PlayerDrives());
    EXPECT_EQ(race.car->motorInput, 1.0f);
    EXPECT_EQ(race.car->brakeInput, 0.0f);
    EXPECT_GT(race.car->currentSpeed, 60) << "mph, 5 s after the hand-over on the Up arrow";

    // Off the key and onto the pad's right trigger in the same frame: no lift.
    race.Key(SDL_SCANCODE_UP, false);
    race.PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    race.Frames(1);
    EXPECT_EQ(race.car->motorInput, 1.0f);
    race.Seconds(4);
    EXPECT_EQ(race.car->motorInput, 1.0f);
    EXPECT_GT(race.car->currentSpeed, 60) << "mph on the trigger";

    // The left trigger against a released throttle (a trigger at rest reads the bottom of the
    // raw range) brakes.
    race.PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    race.PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    const float before = race.car->currentSpeed;
    race.Seconds(1);
    EXPECT_EQ(race.car->motorInput, 0.0f);
    EXPECT_EQ(race.car->brakeInput, 1.0f);
    EXPECT_LT(race.car->currentSpeed, before - 10);
}

TEST_P(ShippedCar, TheArrowKeysSteerItAndTheHeadingFollows) {
    SpeedwayAlone race(GetParam());
    ASSERT_TRUE(race.ok());
    race.Key(SDL_SCANCODE_UP, true);
    ASSERT_TRUE(race.UntilHandOver());
    race.Seconds(2);
    const Transform* t = race.car->transform();

    const float straight = Heading(t);
    race.Key(SDL_SCANCODE_RIGHT, true);
    race.Frames(5);
    EXPECT_NEAR(race.car->steerInput, 0.3f, 1e-4f) << "the axis ramps at 3 per second";
    race.Seconds(0.5f);
    EXPECT_EQ(race.car->steerInput, 1.0f);
    const float turnedRight = Wrap180(Heading(t) - straight);
    EXPECT_GT(turnedRight, 5) << "degrees to the right";

    race.Key(SDL_SCANCODE_RIGHT, false);
    race.Key(SDL_SCANCODE_LEFT, true);
    race.Frames(1);
    EXPECT_LT(race.car->steerInput, 0) << "snaps through the middle";
    const float atLeftPress = Heading(t);
    race.Seconds(0.6f);
    EXPECT_EQ(race.car->steerInput, -1.0f);
    EXPECT_LT(Wrap180(Heading(t) - atLeftPress), -5) << "degrees to the left";
    race.Key(SDL_SCANCODE_LEFT, false);
}

TEST_P(ShippedCar, TheLeftStickSteersInProportion) {
    SpeedwayAlone race(GetParam());
    ASSERT_TRUE(race.ok());
    race.PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    ASSERT_TRUE(race.UntilHandOver());
    race.Seconds(2);
    const float straight = Heading(race.car->transform());
    race.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -16384);  // half left
    race.Frames(1);
    EXPECT_NEAR(race.car->steerInput,
                -(0.5f - SdlInputSource::kDeadZone) / (1 - SdlInputSource::kDeadZone), 0.01f);
    race.Seconds(0.6f);
    EXPECT_LT(Wrap180(Heading(race.car->transform()) - straight), -3) << "degrees to the left";
    race.PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    race.Frames(1);
    EXPECT_EQ(race.car->steerInput, 0.0f);
}

TEST_P(ShippedCar, OnAPhoneItTakesTheTouchSetAndAKeyboardTakesItBack) {
    // The GAS button held from the third frame; a keyboard's Up arrow at 12 s.
    SpeedwayAlone race(GetParam(), 1, SpeedwayAlone::Machine::Phone,
                       R"({"devices": ["touchScreen"], "events": [
                             {"frame": 3, "pointerDown": "Accelerate_UI"},
                             {"time": 12, "key": "UpArrow", "down": true}]})");
    ASSERT_TRUE(race.ok());
    race.Frames(1);
    EXPECT_EQ(race.control->inputType, PlayerControl::InputTypes::Mobile);
    EXPECT_EQ(race.control->steerType, PlayerControl::SteerType::TouchSteer);
    EXPECT_NE(GameObject::Find("TouchPanel"), nullptr);
    ASSERT_TRUE(race.UntilHandOver());
    while (Time::time() < 11) race.Frames(1);
    EXPECT_EQ(race.car->motorInput, 1.0f) << "the GAS button held";
    EXPECT_GT(race.car->currentSpeed, 60);

    // A keyboard plugged into the phone: its first key hides the buttons and drives.
    while (Time::time() < 12.1) race.Frames(1);
    EXPECT_EQ(race.control->inputType, PlayerControl::InputTypes::Desktop);
    EXPECT_EQ(GameObject::Find("TouchPanel"), nullptr);
    race.Seconds(1);
    EXPECT_EQ(race.car->motorInput, 1.0f) << "the Up arrow now";
}

TEST(GameController, PluggedInDuringTheRaceItDrivesAndItsButtonsAct) {
    SpeedwayAlone race("Apex", 1, SpeedwayAlone::Machine::DesktopWithoutPad);
    ASSERT_TRUE(race.ok());
    ASSERT_EQ(race.padsSeen(), 0);
    ASSERT_TRUE(race.UntilHandOver());
    race.AttachPad();
    race.Frames(2);
    ASSERT_EQ(race.padsSeen(), 1);
    EXPECT_EQ(Input::devices().gamepads, 1);
    race.PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);  // both triggers let go
    race.PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    race.Seconds(5);
    EXPECT_EQ(race.car->motorInput, 1.0f);
    EXPECT_GT(race.car->currentSpeed, 60);

    // X: nitro, while held.
    race.PadButton(SDL_CONTROLLER_BUTTON_X, true);
    race.Frames(2);
    EXPECT_TRUE(race.car->usingNitro);
    race.PadButton(SDL_CONTROLLER_BUTTON_X, false);
    race.Frames(2);
    EXPECT_FALSE(race.car->usingNitro);

    // Y: the next camera.
    auto* cameras = race.car->GetComponent<CameraSwitcher>();
    ASSERT_NE(cameras, nullptr);
    const int shown = cameras->index;
    race.PadButton(SDL_CONTROLLER_BUTTON_Y, true);
    race.Frames(2);
    race.PadButton(SDL_CONTROLLER_BUTTON_Y, false);
    race.Frames(2);
    EXPECT_NE(cameras->index, shown);

    // A is no respawn: it only confirms.
    const Vector3 onTheWay = race.car->transform()->position();
    race.PadButton(SDL_CONTROLLER_BUTTON_A, true);
    race.Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::KeypadEnter));
    race.PadButton(SDL_CONTROLLER_BUTTON_A, false);
    race.Frames(1);
    // A respawn would have lifted the car 2 m and stopped it.
    EXPECT_LT(std::fabs(race.car->transform()->position().y - onTheWay.y), 0.5f);
    EXPECT_GT(race.car->currentSpeed, 60);

    // Back: respawn, stopped above the last node the car passed.
    race.PadButton(SDL_CONTROLLER_BUTTON_BACK, true);
    race.Frames(1);
    race.PadButton(SDL_CONTROLLER_BUTTON_BACK, false);
    ASSERT_TRUE(race.stats->lastPassedNode);
    const Vector3 node = race.stats->lastPassedNode->transform()->position();
    EXPECT_LT(Vector3::Distance(race.car->transform()->position(), node + Vector3(0, 2, 0)), 0.5f);
    race.Frames(1);
    EXPECT_LT(race.car->currentSpeed, 5) << "mph: the respawn stops the car";

    // Start: pause, and again: resume.
    race.PadButton(SDL_CONTROLLER_BUTTON_START, true);
    race.Frames(1);
    race.PadButton(SDL_CONTROLLER_BUTTON_START, false);
    race.Frames(1);
    EXPECT_TRUE(RaceManager::instance->racePaused);
    race.PadButton(SDL_CONTROLLER_BUTTON_START, true);
    race.Frames(1);
    race.PadButton(SDL_CONTROLLER_BUTTON_START, false);
    race.Frames(1);
    EXPECT_FALSE(RaceManager::instance->racePaused);

    // Pulled out with the trigger down: nothing stays pushed, the keyboard still drives.
    race.DetachPad();
    race.Frames(2);
    EXPECT_EQ(race.padsSeen(), 0);
    EXPECT_EQ(race.car->motorInput, 0.0f);
    EXPECT_EQ(race.control->inputType, PlayerControl::InputTypes::Desktop);
}

INSTANTIATE_TEST_SUITE_P(Templates, ShippedCar, ::testing::Values("Sprint", "Falcon", "Apex"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// A person at the keyboard: every frame it looks at the road ahead from the car's place and
// heading and presses or lets go of the arrow keys. It steers at a point a little way up the
// road, never taps or lets go of a steering key quicker than a finger does, and lifts or
// brakes when a bend ahead is too tight for its speed.
class KeyboardDriver {
  public:
    KeyboardDriver(SpeedwayAlone& race, WaypointCircuit& road) : race_(race), road_(road) {
        for (const InputAxis& a : Input::axes()) {
            if (a.name == "Horizontal") wheelPerFrame_ = a.sensitivity * kFrame;
        }
    }

    void Drive() {
        const Transform* t = race_.car->transform();
        const float speed = race_.car->currentSpeed / 2.237f;  // (m/s)
        const float here = race_.tracker->progressDistance;
        const Vector3 to = road_.GetRoutePosition(here + 12 + 0.4f * speed) - t->position();
        const float error = Wrap180(std::atan2(to.x, to.z) * Mathf::Rad2Deg - Heading(t));
        // The wheel angle that arcs the car onto that point, as a share of full lock; the key
        // toward it is held until the wheel, which moves at the axis' rate, is about there.
        const float wanted =
            Mathf::Clamp(std::atan(2 * kWheelBase * std::sin(error * Mathf::Deg2Rad) /
                                   std::max(to.magnitude(), 1.0f)) *
                             Mathf::Rad2Deg / race_.car->maxSteerAngle,
                         -1.0f, 1.0f);
        // Within half the shortest tap's worth of the wheel is close enough.
        const float slack = 0.5f * kShortestTap * wheelPerFrame_;
        const float wheel = race_.car->steerInput;
        const int turn = wanted > wheel + slack ? 1 : wanted < wheel - slack ? -1 : 0;
        if (++sinceTurn_ >= kShortestTap && turn != turn_) {
            turn_ = turn;
            sinceTurn_ = 0;
        }
        Hold(SDL_SCANCODE_RIGHT, right_, turn_ > 0);
        Hold(SDL_SCANCODE_LEFT, left_, turn_ < 0);

        const float safe = SafeSpeed(here);
        Hold(SDL_SCANCODE_UP, up_, speed < safe);
        Hold(SDL_SCANCODE_DOWN, down_, speed > safe + 3);
    }
    void LetGo() {
        Hold(SDL_SCANCODE_RIGHT, right_, false);
        Hold(SDL_SCANCODE_LEFT, left_, false);
        Hold(SDL_SCANCODE_UP, up_, false);
        Hold(SDL_SCANCODE_DOWN, down_, false);
    }
    int presses() const { return presses_; }

  private:
    static constexpr int kShortestTap = 4;     // (frames) 80 ms
    static constexpr float kWheelBase = 3.0f;  // (m)
    static constexpr float kCornering = 9;     // (m/s²) sideways, held in a bend
    static constexpr float kBraking = 7;       // (m/s²)

    // (m/s) the speed from which every bend of the next 200 m can still be braked for.
    float SafeSpeed(float here) {
        float safe = 1000;
        for (float d = 0; d <= 200; d += 10) {
            const Vector3 a = road_.GetRoutePoint(here + d).direction;
            const Vector3 b = road_.GetRoutePoint(here + d + 20).direction;
            const float turn = std::acos(Mathf::Clamp(Vector3::Dot(a, b), -1.0f, 1.0f));
            if (turn < 1e-3f) continue;
            const float corner = std::sqrt(kCornering * 20 / turn);
            safe = std::min(safe, std::sqrt(corner * corner + 2 * kBraking * d));
        }
        return safe;
    }
    void Hold(SDL_Scancode key, bool& held, bool want) {
        if (held == want) return;
        race_.Key(key, want);
        held = want;
        presses_ += want ? 1 : 0;
    }

    SpeedwayAlone& race_;
    WaypointCircuit& road_;
    float wheelPerFrame_ = 0;
    int turn_ = 0, sinceTurn_ = 0;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    int presses_ = 0;
};

class KeyboardLap : public ::testing::TestWithParam<const char*> {};

TEST_P(KeyboardLap, ALapOfTheSpeedwayByTheArrowKeysAlone) {
    SpeedwayAlone race(GetParam(), 2);
    ASSERT_TRUE(race.ok());
    auto* road = Scene::active()->FindObjectOfType<WaypointCircuit>();
    ASSERT_NE(road, nullptr);
    KeyboardDriver driver(race, *road);
    // The run-up is the computer's; the keys take over at the line.
    ASSERT_TRUE(race.UntilHandOver());
    ASSERT_EQ(race.stats->lap, 1);
    const double handOver = Time::timeAsDouble();
    Vector3 last = race.car->transform()->position();
    int respawns = 0;
    float fastest = 0;
    for (int f = 0; f < 240 * kPerSecond && race.stats->lap < 2; ++f) {
        ASSERT_TRUE(race.PlayerDrives()) << "frame " << f;
        ASSERT_EQ(race.control->inputType, PlayerControl::InputTypes::Desktop);
        driver.Drive();
        race.Frames(1);
        const Vector3 p = race.car->transform()->position();
        if (Vector3::Distance(p, last) > 6) ++respawns;  // no car covers 6 m in a frame
        last = p;
        fastest = std::max(fastest, race.car->currentSpeed);
    }
    driver.LetGo();
    std::printf(
        "  lap by keys in %.1f s (%s on the lap clock), top speed %.0f mph, %d key "
        "presses\n",
        Time::timeAsDouble() - handOver, race.stats->prevLapTime.c_str(),
        static_cast<double>(fastest), driver.presses());
    EXPECT_EQ(race.stats->lap, 2) << "the lap counted";
    EXPECT_NE(race.stats->prevLapTime, "") << "and has its time";
    EXPECT_EQ(respawns, 0) << "no respawn on the way round";
    EXPECT_GT(fastest, 120) << "mph: a lap at racing speed, not a crawl";
}

INSTANTIATE_TEST_SUITE_P(Templates, KeyboardLap, ::testing::Values("Sprint", "Falcon", "Apex"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace paddock::test
