#pragma once
// What the player is doing this frame: keys, named axes and buttons, the mouse, touches and
// the device's tilt. The input system fills it once a frame from its sources, before Start
// and Update, so every component sees the same state for the whole frame.
//
// Axes: "Horizontal" (steer left / right) and "Vertical" (brake / throttle) take their keys and
// controller controls from the player's bindings (InputBindings; by default the arrows, A/D and
// S/W, the left stick and the triggers). Keys move the value toward their direction at 3 per
// second, fall back at 3 per second and snap to 0 when turned the other way; a stick or trigger
// wins whenever it is pushed further than the keys, and so does an axis event of that name.
// Buttons from the bindings: "Nitro", "Respawn", "Camera", "LookBack", "Pause"; fixed ones:
// "Submit" (Return), "Cancel" (Escape), "Jump" (Space), "Fire1" (left Control). A change of the
// bindings applies from the next frame.
#include <string>
#include <vector>

#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/input/InputAxis.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputKind.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace paddock {

class Input {
  public:
    /// -1..1, smoothed. An unknown name logs an error once and reads 0.
    static float GetAxis(const std::string& name);
    /// -1, 0 or 1 from the keys, or the gamepad's value when it is pushed further.
    static float GetAxisRaw(const std::string& name);

    /// Controller buttons are keys too; a stick or trigger direction is held from halfway.
    static bool GetKey(KeyCode key);
    /// 0..1: how far a stick or trigger direction is pushed; a key or button reads 0 or 1.
    static float GetPadValue(KeyCode key);
    /// Only in the frame the key went down.
    static bool GetKeyDown(KeyCode key);
    /// Only in the frame the key came up.
    static bool GetKeyUp(KeyCode key);
    /// Any key of the named axis or button held / gone down / come up.
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static bool anyKey();
    static bool anyKeyDown();
    /// Text typed this frame, UTF-8.
    static const std::string& inputString();

    /// A gamepad's left stick alone (x right, y up, -1..1 after its dead zone), which moves the
    /// focus in menus; the driving axes mix it with the triggers.
    static Vector2 leftStick();

    /// (g) the device's acceleration: x to the right, y up the screen, z out of it.
    static Vector3 acceleration();
    /// The phone's back key, which is Escape.
    static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }

    /// (screen px) from the bottom-left, y up.
    static Vector2 mousePosition();
    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    /// The keyboard, pads, touch screen and tilt sensor the sources know of.
    static const InputDevices& devices();
    /// The kind of the frame's last key press, pad push (an axis moved off its rest) or finger
    /// down; None in a frame without any. Key repeats, releases and the back key (Escape) do
    /// not count.
    static InputKind lastInputKind();

    // Frame loop side.
    /// Starts a new frame: clears last frame's edges, applies `events` in order, then moves
    /// the axes by `unscaledDeltaTime` seconds.
    static void ProcessFrame(const std::vector<InputEvent>& events, float unscaledDeltaTime);
    /// What the sources say the machine has; the input system sets it every frame.
    static void SetDevices(const InputDevices& devices);
    /// Nothing held, axes at rest (start-up, tests).
    static void Reset();
    static bool HasAxis(const std::string& name);
    static const std::vector<InputAxis>& axes();
    /// Replaces the axis and button table (and resets their state); the bound axes and buttons
    /// take the bindings again on the next frame.
    static void SetAxes(std::vector<InputAxis> axes);
    static std::vector<InputAxis> DefaultAxes();

    // Replays.
    /// What a named axis or button of the table read in one frame.
    struct ReplayedAxis {
        std::string name;
        float value = 0;  ///< GetAxis
        float raw = 0;    ///< GetAxisRaw
        bool held = false, down = false, up = false;
        bool operator==(const ReplayedAxis&) const = default;
    };
    /// Every axis and button of the table as it reads now (what a replay records of a frame).
    static std::vector<ReplayedAxis> ReadAxes();
    /// From now on the axes and buttons in `axes` (by name), the last input kind and the tilt
    /// read these values instead of the devices', until EndReplay; the devices' state still
    /// moves underneath. Names the table lacks are ignored.
    static void SetReplayed(std::vector<ReplayedAxis> axes, InputKind kind, Vector3 acceleration);
    static void EndReplay();
    static bool replaying();
};

}  // namespace paddock
