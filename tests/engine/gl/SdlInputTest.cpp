// SDL input through the input system: a virtual game controller's stick and triggers drive
// the axes and its buttons give keys, keyboard events and typing reach Input, touches become
// pointers, and motion-sensor readings become the game's acceleration.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/sdl/SdlInputSource.h"
#include "platform/input/Input.h"
#include "platform/ui/Screen.h"

namespace paddock::test {
namespace {

// Feeds SDL events and a virtual joystick to an engine built without window, sound or physics,
// then reads the results back through the static Input calls. A test starts the engine, changes
// the device or queues an event, and runs Frame, which carries the change through to Input. The
// pad, where one is used, is attached before the engine starts. The engine owns the input source,
// so source_ is a borrowed pointer that is good only while engine_ lives.
class SdlInput : public ::testing::Test {
  protected:
    void SetUp() override {
        // There is no focused window here, and without this hint SDL drops joystick events for a
        // program in the background. It is set before the subsystem starts.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0)
            << SDL_GetError();
        Screen::SetResolution(1280, 720);
    }
    // The engine goes first, so the input source is gone before the joystick is closed, detached
    // and its subsystem shut down. The two checks let this run after a test that had no pad or has
    // already pulled it out.
    void TearDown() override {
        engine_.reset();
        if (joystick_) SDL_JoystickClose(joystick_);
        if (virtualIndex_ >= 0) SDL_JoystickDetachVirtual(virtualIndex_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void StartEngine() {
        engine_ = std::make_unique<Engine>();
        auto source = std::make_unique<SdlInputSource>(nullptr);
        // The pointer is taken before the unique_ptr is moved into the options; afterwards source
        // is empty.
        source_ = source.get();
        EngineAssembly::Options parts;  // SDL's events alone, without a window
        parts.sound = EngineAssembly::Sound::None;
        parts.physics = false;
        parts.inputSources.push_back(std::move(source));
        EngineAssembly::Assemble(*engine_, std::move(parts));
        engine_->NewScene("Input");
    }
    void AttachPad() {
        virtualIndex_ =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(virtualIndex_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(virtualIndex_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }
    // SDL_JoystickUpdate comes before the engine's frame because values set on a virtual joystick
    // only reach SDL's state and event queue in an update. Each step is a sixtieth of a second.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            SDL_JoystickUpdate();
            engine_->RunFrame(1.0f / 60.0f);
        }
    }
    // SDL copies the event into its queue, so a caller may change or reuse its own one afterwards.
    // The cast is there because SDL_PushEvent takes a pointer to non-const.
    void Push(const SDL_Event& e) { SDL_PushEvent(const_cast<SDL_Event*>(&e)); }

    std::unique_ptr<Engine> engine_;
    SdlInputSource* source_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;
    int virtualIndex_ = -1;
};

TEST_F(SdlInput, VirtualControllerDrivesTheAxesAndKeys) {
    AttachPad();
    StartEngine();
    Frame(2);
    ASSERT_EQ(source_->controllerCount(), 1);

    struct Case {
        const char* what;
        int axis;
        int16_t value;
        const char* name;
        float expected;
    };
    // The cases run in order on one pad and the axes keep their values between them. Raw 3000 is
    // about 0.09 of full travel, inside the 0.15 dead zone, so it gives 0. Raw 16384 is about 0.5,
    // and the travel beyond the dead zone is stretched back to the full range: 0.35 / 0.85, about
    // 0.41. The throttle stays fully pressed for the checks after the loop.
    const Case cases[] = {
        {"stick right", SDL_CONTROLLER_AXIS_LEFTX, 32767, "Horizontal", 1},
        {"stick left", SDL_CONTROLLER_AXIS_LEFTX, -32768, "Horizontal", -1},
        {"stick in the dead zone", SDL_CONTROLLER_AXIS_LEFTX, 3000, "Horizontal", 0},
        {"half right", SDL_CONTROLLER_AXIS_LEFTX, 16384, "Horizontal", (0.5f - 0.15f) / 0.85f},
        {"throttle trigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "Vertical", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_JoystickSetVirtualAxis(joystick_, c.axis, c.value);
        Frame();
        EXPECT_NEAR(Input::GetAxisRaw(c.name), c.expected, 0.01f);
    }
    // Brake trigger against a full throttle: no drive; brake alone: reverse.
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frame();
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 0, 0.01f);
    // A trigger at rest reads the bottom of the raw range.
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    Frame();
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), -1, 0.01f);

    // B is the back key.
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_B, 1);
    Frame();
    EXPECT_TRUE(Input::backKeyDown());
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_B, 0);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

    // Pulling the pad out leaves nothing pushed.
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(virtualIndex_);
    virtualIndex_ = -1;
    Frame(2);
    // The brake was still fully pressed when the pad went, so a value kept from it would show here
    // as -1 instead of 0.
    EXPECT_EQ(source_->controllerCount(), 0);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
}

TEST_F(SdlInput, KeyboardTypingAndTouchesReachInput) {
    StartEngine();
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    // Only the scancode is filled in, so the key has to be recognised by its position and not by
    // its key symbol.
    down.key.keysym.scancode = SDL_SCANCODE_LEFT;
    Push(down);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "\xC3\xA9", sizeof text.text.text);
    Push(text);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // The two bytes are one accented letter in UTF-8, and they must come through whole and
    // unchanged.
    EXPECT_EQ(Input::inputString(), "\xC3\xA9");
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    Push(up);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;  // from the top
    Push(finger);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "fingers are numbered from 0";
    // On the 1280 by 720 screen x is 0.25 * 1280 = 320. The game counts y from the bottom, so 0.75
    // from the top becomes (1 - 0.75) * 720 = 180.
    EXPECT_NEAR(Input::GetTouch(0).position.x, 320, 0.5f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 180, 0.5f);
    finger.type = SDL_FINGERUP;
    Push(finger);
    Frame(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInput, MotionSensorReadingsBecomeAccelerationInG) {
    StartEngine();
    // A controller held flat, face up: SDL reports gravity upwards along its y axis... and the
    // game's convention gives -1 along that axis.
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.sensor = SDL_SENSOR_ACCEL;
    e.csensor.data[0] = 0;
    e.csensor.data[1] = 0;
    e.csensor.data[2] = SDL_STANDARD_GRAVITY;
    std::vector<InputEvent> events;
    // Translate is called directly first, to check the conversion alone; the same event then goes
    // through SDL's queue to show that it also reaches Input. A reading of one standard gravity on
    // the third axis becomes -1 on z.
    source_->Translate(&e, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEvent::Type::Acceleration);
    EXPECT_NEAR(events[0].vector.z, -1, 1e-4f);
    Push(e);
    Frame();
    EXPECT_NEAR(Input::acceleration().z, -1, 1e-4f);
}

}  // namespace
}  // namespace paddock::test
