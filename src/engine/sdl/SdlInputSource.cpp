/*
 * Turns SDL's event queue into the engine's input events. Poll drains the queue and Translate
 * converts one event at a time, appending to the caller's list in SDL's order, while quit, focus
 * and resize go to the application or the window instead. Open controllers and touching fingers
 * are kept in maps that added, removed, down and up events update, so an event for an unregistered
 * one is dropped. Pointers leave here in pixels from the bottom left, tilt in g, and sticks and
 * triggers as one value from 0 to 1 per direction.
 */
#include "engine/sdl/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/SdlKeyMap.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/Application.h"
#include "platform/ui/Screen.h"

namespace paddock {

namespace {
// SDL gives acceleration in metres per second squared; dividing by this yields g.
constexpr float kStandardGravity = 9.80665f;

// With a window of 800x600 points drawn at 1600x1200 pixels, the point (100, 50) becomes (200,
// 1100): both are doubled, then y is counted from the bottom. Without a window, or with one of
// zero size, the scale stays 1.
Vector2 ToScreen(SdlWindow* window, int x, int y) {
    // Window coordinates (top-left, in points) to drawable pixels from the bottom-left.
    float sx = 1, sy = 1;
    if (window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window->handle(), &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(Screen::width()) / ww;
            sy = static_cast<float>(Screen::height()) / wh;
        }
    }
    return {x * sx, Screen::height() - y * sy};
}

// SDL's reading at rest points away from the earth. The sign is turned so that the vector points
// along gravity: 9.80665 on an axis becomes -1.
InputEvent Acceleration(const float* values) {
    InputEvent e;
    e.type = InputEvent::Type::Acceleration;
    e.vector = {-values[0] / kStandardGravity, -values[1] / kStandardGravity,
                -values[2] / kStandardGravity};
    return e;
}

// A button without a key here gives None, for which Translate sends no event.
KeyCode PadButtonKey(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::PadY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::PadBack;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::PadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KeyCode::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KeyCode::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return KeyCode::PadLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return KeyCode::PadRightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::PadDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::PadDpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::PadDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::PadDpadRight;
        default:
            return KeyCode::None;
    }
}

// The key the menus read for a button, whatever the bindings say.
KeyCode PadMenuKey(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::RightArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_A:
            // Not Return, the respawn key: a thumb resting on A in a race would put the car
            // back on every frame.
            return KeyCode::KeypadEnter;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::Escape;
        default:
            return KeyCode::None;
    }
}

// Each stick and trigger direction: its axis, the sign that pushes it, its controller key.
struct Direction {
    // Index into Pad::axes, in SDL's axis numbering.
    int axis;
    // Multiplied with the axis value, so a push this way comes out positive and the opposite push
    // is cut to 0.
    float sign;
    KeyCode key;
};
// Row i shares its index with Pad::sent[i], so each row needs a slot there.
constexpr Direction kDirections[10] = {
    {SDL_CONTROLLER_AXIS_LEFTX, -1, KeyCode::PadLeftStickLeft},
    {SDL_CONTROLLER_AXIS_LEFTX, 1, KeyCode::PadLeftStickRight},
    {SDL_CONTROLLER_AXIS_LEFTY, -1, KeyCode::PadLeftStickUp},  // SDL's y grows downwards
    {SDL_CONTROLLER_AXIS_LEFTY, 1, KeyCode::PadLeftStickDown},
    {SDL_CONTROLLER_AXIS_RIGHTX, -1, KeyCode::PadRightStickLeft},
    {SDL_CONTROLLER_AXIS_RIGHTX, 1, KeyCode::PadRightStickRight},
    {SDL_CONTROLLER_AXIS_RIGHTY, -1, KeyCode::PadRightStickUp},
    {SDL_CONTROLLER_AXIS_RIGHTY, 1, KeyCode::PadRightStickDown},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1, KeyCode::PadLeftTrigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1, KeyCode::PadRightTrigger},
};
}  // namespace

SdlInputSource::SdlInputSource(SdlWindow* window) : window_(window) {
    // Touches are pointers of their own; SDL's copies of them as mouse clicks would press
    // every button twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse is off too, so that a mouse click does not also arrive as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    // Controllers already plugged in are opened now, so AddDevices can see their sensors before
    // the first Poll.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) OpenController(i);
    }
    OpenAccelerometer();
}

SdlInputSource::~SdlInputSource() {
    for (auto& [id, pad] : controllers_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    if (accelerometer_) SDL_SensorClose(static_cast<SDL_Sensor*>(accelerometer_));
}

float SdlInputSource::StickValue(int16_t raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
    float v = std::max(-1.0f, raw / 32767.0f);
    float a = std::fabs(v);
    if (a < kDeadZone) return 0;
    return std::copysign((a - kDeadZone) / (1 - kDeadZone), v);
}

// Adds to what `devices` already holds: the gamepad count is increased and flags are only ever
// set, so several sources can fill the same object.
void SdlInputSource::AddDevices(InputDevices& devices) const {
#if !defined(__ANDROID__) && !defined(__IPHONEOS__)
    // A desktop has a keyboard; on a phone one counts from its first key press.
    devices.keyboard = true;
#endif
    devices.gamepads += controllerCount();
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        // A touchpad moves the mouse; only a screen under the fingers is a touch screen.
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) {
            devices.touchScreen = true;
        }
    }
    if (accelerometer_) devices.accelerometer = true;
    // A motion sensor in a controller counts as well, since its readings are sent as the same
    // acceleration events.
    for (const auto& [id, pad] : controllers_) {
        if (SDL_GameControllerHasSensor(static_cast<SDL_GameController*>(pad.controller),
                                        SDL_SENSOR_ACCEL)) {
            devices.accelerometer = true;
        }
    }
}

// Takes the first accelerometer that opens; one that fails to open is passed over.
void SdlInputSource::OpenAccelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            accelerometer_ = SDL_SensorOpen(i);
            if (accelerometer_) return;
        }
    }
}

void SdlInputSource::OpenController(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // The device index is only a place in SDL's current list. The instance id stays with the
    // controller while it is connected, and later events carry it, so it is the map's key.
    int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (controllers_.count(id)) {
        SDL_GameControllerClose(c);  // already open: SDL reports devices present at start twice
        return;
    }
    // SDL leaves controller sensors off until asked; without this no sensor updates would arrive.
    if (SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL)) {
        SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE);
    }
    controllers_[id].controller = c;
}

// An id that is not open is ignored. The handle is closed before the erase, as the map entry holds
// it.
void SdlInputSource::CloseController(int32_t id) {
    auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
    controllers_.erase(it);
}

// Sends only the directions whose value differs from the one last sent. A stick flung from -0.5 to
// 0.25 on the left x axis sends PadLeftStickLeft 0 first, then PadLeftStickRight 0.25, so the old
// direction is released.
void SdlInputSource::PadChanged(Pad& pad, std::vector<InputEvent>& events) {
    for (size_t i = 0; i < std::size(kDirections); ++i) {
        const Direction& d = kDirections[i];
        const float v = std::max(0.0f, pad.axes[d.axis] * d.sign);
        if (v == pad.sent[i]) continue;
        events.push_back(InputEvent::PadAxis(d.key, v));
        pad.sent[i] = v;
    }
}

int SdlInputSource::FingerId(int64_t sdlFinger, bool allocate) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    // Negative, so the caller drops moves and lifts of a finger whose touch was never registered.
    if (!allocate) return -100;
    // The lowest id not in use, as phones number their fingers.
    int id = 0;
    // With fingers 0 and 1 down, lifting 0 frees that id and the next touch gets 0 again, while
    // the other finger remains 1.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& kv) { return kv.second == id; })) {
        ++id;
    }
    fingers_[sdlFinger] = id;
    return id;
}

void SdlInputSource::Translate(const void* raw, std::vector<InputEvent>& events) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            if (window_ && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                            e.window.event == SDL_WINDOWEVENT_RESIZED)) {
                window_->RefreshScreenSize();
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetFocused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocused(true);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Scancodes name the key's physical place, not the letter printed on it. Keys without
            // a mapping are dropped.
            KeyCode k = SdlKeyMap::FromScancode(e.key.keysym.scancode);
            if (k == KeyCode::None) break;
            InputEvent ev = InputEvent::Key(k, e.type == SDL_KEYDOWN);
            // A held key arrives as further key downs; the flag lets readers tell them from the
            // first press.
            ev.repeat = e.key.repeat != 0;
            events.push_back(ev);
            break;
        }
        case SDL_TEXTINPUT: {
            InputEvent ev;
            ev.type = T::Text;
            // Typed text comes apart from the key events, as UTF-8, so one keystroke may produce
            // both.
            ev.text = e.text.text;
            events.push_back(ev);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Mouse buttons get negative ids, which cannot collide with fingers, counted from 0.
            // Here 0 marks any other button, which is ignored.
            int id = e.button.button == SDL_BUTTON_LEFT     ? -1
                     : e.button.button == SDL_BUTTON_RIGHT  ? -2
                     : e.button.button == SDL_BUTTON_MIDDLE ? -3
                                                            : 0;
            if (id == 0) break;
            events.push_back(
                InputEvent::Pointer(e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                                    id, ToScreen(window_, e.button.x, e.button.y)));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Moves carry the left button's id, whichever button is held.
            events.push_back(
                InputEvent::Pointer(T::PointerMove, -1, ToScreen(window_, e.motion.x, e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            // SDL gives finger positions as fractions from the top left: (0.25, 0.1) on a 1000x500
            // screen becomes (250, 450).
            Vector2 p{e.tfinger.x * Screen::width(), (1 - e.tfinger.y) * Screen::height()};
            T t = e.type == SDL_FINGERDOWN ? T::PointerDown
                  : e.type == SDL_FINGERUP ? T::PointerUp
                                           : T::PointerMove;
            events.push_back(InputEvent::Pointer(t, id, p));
            // Freed only after the lift has been sent under this id.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added controller `which` is a device index; for a removed one, below, it is
            // the instance id.
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                // A pulled-out pad leaves nothing pushed.
                std::fill(std::begin(it->second.axes), std::end(it->second.axes), 0.0f);
                // Must come before CloseController, which erases the pad and with it the record of
                // what was last sent.
                PadChanged(it->second, events);
            }
            CloseController(e.cdevice.which);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = controllers_.find(e.caxis.which);
            if (it == controllers_.end()) break;
            Pad& pad = it->second;
            // Keeps an axis number beyond the array from being written past its end.
            if (e.caxis.axis >= std::size(pad.axes)) break;
            // A trigger at rest may read the bottom of the raw range; its direction counts 0.
            pad.axes[e.caxis.axis] = StickValue(e.caxis.value);
            PadChanged(pad, events);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // One button may send two keys with the same state: D-pad left gives PadDpadLeft for
            // the bindings and LeftArrow for the menus, while X gives only PadX.
            if (KeyCode k = PadButtonKey(e.cbutton.button); k != KeyCode::None)
                events.push_back(InputEvent::Key(k, down));
            if (KeyCode k = PadMenuKey(e.cbutton.button); k != KeyCode::None)
                events.push_back(InputEvent::Key(k, down));
            break;
        }
        case SDL_CONTROLLERSENSORUPDATE:
            // Other controller sensors, such as a gyroscope, report through this event too and are
            // skipped.
            if (e.csensor.sensor == SDL_SENSOR_ACCEL)
                events.push_back(Acceleration(e.csensor.data));
            break;
        case SDL_SENSORUPDATE:
            // Only the sensor opened by OpenAccelerometer counts, recognised by its instance id.
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(
                                                        static_cast<SDL_Sensor*>(accelerometer_))) {
                events.push_back(Acceleration(e.sensor.data));
            }
            break;
        default:
            break;
    }
}

// Appends without clearing, so events already in the list stay ahead of these.
void SdlInputSource::Poll(std::vector<InputEvent>& events) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(&e, events);
}

}  // namespace paddock
