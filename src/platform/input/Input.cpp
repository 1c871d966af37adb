/*
 * Holds one shared input state and answers the queries from it. ProcessFrame takes up changed
 * bindings, clears the last frame's edges, applies the events in order and only then moves the
 * key-driven axis values, so those values already reflect this frame's keys. A named axis has
 * three inputs, smoothed keys, axis events and pad directions, and the one furthest from zero
 * wins. During a replay the named lookups try the recorded values first and fall back to the live
 * state. Nothing is locked, so calls must not run concurrently.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <limits>
#include <set>

#include "platform/Debug.h"
#include "platform/Mathf.h"
#include "platform/input/InputBindings.h"

namespace paddock {

namespace {

struct AxisState {
    float value = 0;    // smoothed from the keys
    float gamepad = 0;  // last value a source reported
};

struct State {
    std::vector<InputAxis> axes = Input::DefaultAxes();
    // Runs parallel to axes: one index serves both, so code that adds or replaces axes must do the
    // same here. It is sized from axes, which therefore has to be declared first.
    std::vector<AxisState> axisStates = std::vector<AxisState>(axes.size());
    // Bit 0 means no key and is never set. held lasts across frames, while down and up live for
    // one frame.
    std::bitset<kKeyCodeCount> held, down, up;
    std::string typed;
    Vector3 acceleration;
    Vector2 mouse;
    bool mouseHeld[3] = {}, mouseDown[3] = {}, mouseUp[3] = {};
    std::vector<Touch> touches;
    InputDevices devices;
    InputKind lastKind = InputKind::None;
    std::set<std::string> reportedUnknown;
    std::array<float, kKeyCodeCount> pad{};  // stick and trigger directions, 0..1
    // The largest value stands for "none applied yet", which makes the next ProcessFrame take the
    // bindings.
    uint64_t bindingsApplied = std::numeric_limits<uint64_t>::max();
    // A replay's values for the frame, which win over the devices while replaying.
    bool replaying = false;
    std::vector<Input::ReplayedAxis> replayed;
    InputKind replayedKind = InputKind::None;
    Vector3 replayedAcceleration;
};

// A stick or trigger direction counts as held from here.
constexpr float kPadPressed = 0.5f;
// At 1000 per second a frame of 1 ms is already enough to go from 0 to 1.
constexpr float kInstant = 1000;  // buttons: no smoothing

// Built on first use, so the state does not depend on the order in which static objects are
// initialised.
State& S() {
    static State s;
    return s;
}

const Input::ReplayedAxis* Replayed(const std::string& name);

// Finds the first axis with exactly this name, or returns -1. The set insert succeeds once per
// name, so a lookup repeated every frame does not flood the log.
int IndexOf(const std::string& name) {
    const auto& axes = S().axes;
    for (size_t i = 0; i < axes.size(); ++i) {
        if (axes[i].name == name) return static_cast<int>(i);
    }
    if (S().reportedUnknown.insert(name).second) {
        Debug::LogError("Input axis or button '" + name + "' is not set up");
    }
    return -1;
}

// Codes outside the table become 0, which callers test as "no key" before they touch the bitsets.
size_t Bit(KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeyCodeCount ? static_cast<size_t>(i) : 0;
}

// Includes stick and trigger directions, whose bits SetPad keeps, so a trigger bound to a button
// works as one.
bool AnyOf(const std::bitset<kKeyCodeCount>& bits, const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys) {
        if (size_t b = Bit(k); b && bits[b]) return true;
    }
    return false;
}

// Keys and controller buttons; the stick and trigger directions count in PadDirection.
bool AnyDigital(const std::bitset<kKeyCodeCount>& bits, const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys) {
        if (size_t b = Bit(k); b && !IsPadAxis(k) && bits[b]) return true;
    }
    return false;
}

// Opposite keys held together cancel to 0. Pad directions are left out because PadDirection adds
// their analog amount; counted here, a half push would act as a full key press.
float KeyDirection(const InputAxis& a) {
    const auto& held = S().held;
    return (AnyDigital(held, a.positive) ? 1.0f : 0.0f) -
           (AnyDigital(held, a.negative) ? 1.0f : 0.0f);
}

// Controls on the same side do not add up: pushes of 0.4 and 0.7 give 0.7.
float Furthest(const std::vector<KeyCode>& keys) {
    float v = 0;
    for (KeyCode k : keys) {
        if (IsPadAxis(k)) v = std::max(v, S().pad[Bit(k)]);
    }
    return v;
}

float PadDirection(const InputAxis& a) {
    return Furthest(a.positive) - Furthest(a.negative);
}

// On a tie the first argument wins, so in GetAxisRaw a key at 1 beats a stick at -1.
float Further(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

using Action = InputBindings::Action;

// The axes and buttons the player's bindings make.
std::vector<InputAxis> BoundAxes(const InputBindings& b) {
    return {
        {"Horizontal", b.Controls(Action::SteerLeft), b.Controls(Action::SteerRight), 3, 3, true},
        {"Vertical", b.Controls(Action::Brake), b.Controls(Action::Throttle), 3, 3, true},
        {"Nitro", {}, b.Controls(Action::Nitro), kInstant, kInstant, false},
        {"Respawn", {}, b.Controls(Action::Respawn), kInstant, kInstant, false},
        {"Camera", {}, b.Controls(Action::Camera), kInstant, kInstant, false},
        {"LookBack", {}, b.Controls(Action::LookBack), kInstant, kInstant, false},
        {"Pause", {}, b.Controls(Action::Pause), kInstant, kInstant, false},
    };
}

// Gives the bound axes and buttons the keys of the bindings in use, keeping their state, so a
// change made mid-race takes over smoothly.
void ApplyBindings(State& s) {
    // Runs every frame, so an unchanged version returns before any table is built.
    const uint64_t version = InputBindings::CurrentVersion();
    if (version == s.bindingsApplied) return;
    s.bindingsApplied = version;
    for (InputAxis& bound : BoundAxes(InputBindings::Current())) {
        auto it = std::find_if(s.axes.begin(), s.axes.end(),
                               [&](const InputAxis& a) { return a.name == bound.name; });
        // A table given to SetAxes may lack a bound name. It is added with a state of its own,
        // which keeps the two vectors the same length.
        if (it == s.axes.end()) {
            s.axes.push_back(std::move(bound));
            s.axisStates.emplace_back();
        } else {
            // Only the controls are replaced; the speeds and snap of the existing axis stay. Keys
            // set on a bound name through SetAxes therefore last only until the next ProcessFrame.
            it->negative = std::move(bound.negative);
            it->positive = std::move(bound.positive);
        }
    }
}

void SetPad(State& s, KeyCode k, float value) {
    const size_t b = Bit(k);
    if (!b) return;
    s.pad[b] = Mathf::Clamp(value, 0.0f, 1.0f);
    // Edges come from crossing the threshold: 0.3 to 0.6 sets down, 0.6 to 0.9 sets nothing, 0.9
    // to 0.4 sets up.
    const bool pressed = s.pad[b] >= kPadPressed;
    if (pressed && !s.held[b]) {
        s.held[b] = true;
        s.down[b] = true;
    } else if (!pressed && s.held[b]) {
        s.held[b] = false;
        s.up[b] = true;
    }
}

void ApplyPointer(State& s, const InputEvent& e) {
    if (e.pointerId < 0) {
        s.mouse = e.position;
        // Negative ids are the mouse: -1, -2 and -3 become buttons 0, 1 and 2. Any lower id only
        // moves the cursor.
        int b = -e.pointerId - 1;
        if (b < 0 || b > 2) return;
        if (e.type == InputEvent::Type::PointerDown && !s.mouseHeld[b]) {
            s.mouseHeld[b] = true;
            s.mouseDown[b] = true;
        } else if (e.type == InputEvent::Type::PointerUp && s.mouseHeld[b]) {
            s.mouseHeld[b] = false;
            s.mouseUp[b] = true;
        }
        return;
    }
    auto it = std::find_if(s.touches.begin(), s.touches.end(),
                           [&](const Touch& t) { return t.fingerId == e.pointerId; });
    if (e.type == InputEvent::Type::PointerDown) {
        // A second press of an id still in the list is ignored, so each finger has one entry.
        if (it == s.touches.end()) {
            s.touches.push_back({e.pointerId, e.position, {0, 0}, Touch::Phase::Began});
        }
        return;
    }
    if (it == s.touches.end()) return;
    // Adds up all moves of the frame: from 10 by way of 14 to 19 gives 9. It needs the old
    // position, so it must come before the next line.
    it->deltaPosition = it->deltaPosition + (e.position - it->position);
    it->position = e.position;
    if (e.type == InputEvent::Type::PointerUp) {
        it->phase = Touch::Phase::Ended;
    } else if (it->phase != Touch::Phase::Began) {
        // A finger that landed this frame stays Began even if it also moved, so readers still see
        // the start.
        it->phase = Touch::Phase::Moved;
    }
}

}  // namespace

std::vector<InputAxis> Input::DefaultAxes() {
    using K = KeyCode;
    // State calls this function while S() is still constructing it, so nothing here may call S().
    std::vector<InputAxis> axes = BoundAxes(InputBindings::Defaults());
    axes.push_back({"Submit", {}, {K::Return, K::KeypadEnter}, kInstant, kInstant, false});
    axes.push_back({"Cancel", {}, {K::Escape}, kInstant, kInstant, false});
    axes.push_back({"Jump", {}, {K::Space}, kInstant, kInstant, false});
    axes.push_back({"Fire1", {}, {K::LeftControl}, kInstant, kInstant, false});
    return axes;
}

float Input::GetAxis(const std::string& name) {
    if (const ReplayedAxis* r = Replayed(name)) return r->value;
    int i = IndexOf(name);
    if (i < 0) return 0;
    const AxisState& a = S().axisStates[static_cast<size_t>(i)];
    // Smoothed keys at 0.4 against an axis event of -0.9 read -0.9; the inputs are compared by
    // size, not summed.
    return Further(Further(a.value, a.gamepad), PadDirection(S().axes[static_cast<size_t>(i)]));
}

// Reads the held keys directly, so a key counts in full at once; axis events and pad directions
// are unsmoothed in GetAxis too.
float Input::GetAxisRaw(const std::string& name) {
    if (const ReplayedAxis* r = Replayed(name)) return r->raw;
    int i = IndexOf(name);
    if (i < 0) return 0;
    const InputAxis& axis = S().axes[static_cast<size_t>(i)];
    const float keys = KeyDirection(axis);
    const float pad = S().axisStates[static_cast<size_t>(i)].gamepad;
    return Further(Further(keys, pad), PadDirection(axis));
}

float Input::GetPadValue(KeyCode key) {
    if (!Bit(key)) return 0;
    if (IsPadAxis(key)) return S().pad[Bit(key)];
    return GetKey(key) ? 1.0f : 0.0f;
}

bool Input::GetKey(KeyCode key) {
    return Bit(key) && S().held[Bit(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return Bit(key) && S().down[Bit(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return Bit(key) && S().up[Bit(key)];
}

// Both sides of an axis count. With several keys on one button, the up bits report each release,
// even while another key still holds it.
static bool ButtonKeys(const std::string& name, const std::bitset<kKeyCodeCount>& bits) {
    int i = IndexOf(name);
    if (i < 0) return false;
    const InputAxis& a = S().axes[static_cast<size_t>(i)];
    return AnyOf(bits, a.positive) || AnyOf(bits, a.negative);
}

bool Input::GetButton(const std::string& name) {
    if (const ReplayedAxis* r = Replayed(name)) return r->held;
    return ButtonKeys(name, S().held);
}
bool Input::GetButtonDown(const std::string& name) {
    if (const ReplayedAxis* r = Replayed(name)) return r->down;
    return ButtonKeys(name, S().down);
}
bool Input::GetButtonUp(const std::string& name) {
    if (const ReplayedAxis* r = Replayed(name)) return r->up;
    return ButtonKeys(name, S().up);
}
// Controller buttons and pad directions past the threshold share these bits; mouse buttons and
// touches do not.
bool Input::anyKey() {
    return S().held.any();
}
bool Input::anyKeyDown() {
    return S().down.any();
}
const std::string& Input::inputString() {
    return S().typed;
}
Vector3 Input::acceleration() {
    if (S().replaying) return S().replayedAcceleration;
    return S().acceleration;
}
// Reads the live pad values, so it follows the real stick during a replay as well.
Vector2 Input::leftStick() {
    using K = KeyCode;
    return {GetPadValue(K::PadLeftStickRight) - GetPadValue(K::PadLeftStickLeft),
            GetPadValue(K::PadLeftStickUp) - GetPadValue(K::PadLeftStickDown)};
}
Vector2 Input::mousePosition() {
    return S().mouse;
}

bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 3 && S().mouseHeld[b];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && S().mouseDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && S().mouseUp[b];
}
int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
const std::vector<Touch>& Input::touches() {
    return S().touches;
}

const InputDevices& Input::devices() {
    return S().devices;
}

InputKind Input::lastInputKind() {
    if (S().replaying) return S().replayedKind;
    return S().lastKind;
}

void Input::SetDevices(const InputDevices& devices) {
    S().devices = devices;
}

Touch Input::GetTouch(int index) {
    // An index out of range gives a default Touch instead of failing.
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)]
                                                            : Touch{};
}

void Input::ProcessFrame(const std::vector<InputEvent>& events, float dt) {
    State& s = S();
    // Comes before the events, so an axis event can already find a name the bindings have just
    // added.
    ApplyBindings(s);
    s.down.reset();
    s.up.reset();
    s.typed.clear();
    s.lastKind = InputKind::None;
    for (int b = 0; b < 3; ++b) s.mouseDown[b] = s.mouseUp[b] = false;
    // Ended touches stay listed for the frame in which they ended and are dropped here. The rest
    // count as Stationary until an event moves them.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (Touch& t : s.touches) {
        t.phase = Touch::Phase::Stationary;
        t.deltaPosition = {0, 0};
    }

    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                // The back key does not count: a phone has one beside its touch screen.
                if (!e.repeat && Bit(e.key) && e.key != KeyCode::Escape) {
                    s.lastKind = InputKind::KeysOrPad;
                }
                // The held check keeps key repeats from setting down again. A key pressed and
                // released within one frame leaves both down and up set, so a short tap is not
                // lost.
                if (size_t b = Bit(e.key); b && !s.held[b]) {
                    s.held[b] = true;
                    s.down[b] = true;
                }
                break;
            case InputEvent::Type::KeyUp:
                if (size_t b = Bit(e.key); b && s.held[b]) {
                    s.held[b] = false;
                    s.up[b] = true;
                }
                break;
            case InputEvent::Type::Text:
                s.typed += e.text;
                break;
            case InputEvent::Type::Axis:
                if (IsPadAxis(e.key)) {
                    SetPad(s, e.key, e.value);
                    if (e.value > 0) s.lastKind = InputKind::KeysOrPad;
                } else if (int i = IndexOf(e.name); i >= 0) {
                    // This value stays until the next event for the axis, as no frame start clears
                    // it; a source has to report the return to 0.
                    s.axisStates[static_cast<size_t>(i)].gamepad =
                        Mathf::Clamp(e.value, -1.0f, 1.0f);
                    // A stick let go back to rest is no new input.
                    if (e.value != 0) s.lastKind = InputKind::KeysOrPad;
                }
                break;
            case InputEvent::Type::Acceleration:
                s.acceleration = e.vector;
                break;
            case InputEvent::Type::PointerDown:
                if (e.pointerId >= 0) s.lastKind = InputKind::Touch;  // a finger, not the mouse
                ApplyPointer(s, e);
                break;
            case InputEvent::Type::PointerUp:
            case InputEvent::Type::PointerMove:
                ApplyPointer(s, e);
                break;
            case InputEvent::Type::NamedPointerDown:
            case InputEvent::Type::NamedPointerUp:
            case InputEvent::Type::NamedPress:
                break;  // for the user interface only
        }
    }

    // With a speed of 3 and frames of 0.02 s, a held key moves its axis 0.06 a frame and reaches 1
    // in 17 frames.
    for (size_t i = 0; i < s.axes.size(); ++i) {
        const InputAxis& a = s.axes[i];
        float& v = s.axisStates[i].value;
        float target = KeyDirection(a);
        if (target != 0) {
            // Turning from 0.9 to the other side starts at 0, so that same frame ends at -0.06
            // instead of 0.84.
            if (a.snap && v * target < 0) v = 0;
            v = Mathf::MoveTowards(v, target, a.sensitivity * dt);
        } else {
            v = Mathf::MoveTowards(v, 0, a.gravity * dt);
        }
    }
}

void Input::Reset() {
    // Copied first because the fresh State brings the default table; SetAxes then puts this one
    // back and sizes the states to match.
    std::vector<InputAxis> axes = S().axes;
    S() = State{};  // a replay ends with the rest
    SetAxes(std::move(axes));
}

// Searches by itself instead of through IndexOf, so asking about an unknown name logs no error.
bool Input::HasAxis(const std::string& name) {
    for (const InputAxis& a : S().axes) {
        if (a.name == name) return true;
    }
    return false;
}

const std::vector<InputAxis>& Input::axes() {
    return S().axes;
}

void Input::SetAxes(std::vector<InputAxis> axes) {
    S().axes = std::move(axes);
    S().axisStates.assign(S().axes.size(), AxisState{});
    // Forces ApplyBindings to run on the next frame even though the bindings' version has not
    // changed.
    S().bindingsApplied = std::numeric_limits<uint64_t>::max();
}

namespace {
// Null means the live state answers, either because no replay runs or because it lacks the name.
// The pointer is good only until the recorded list is replaced or cleared.
const Input::ReplayedAxis* Replayed(const std::string& name) {
    const State& s = S();
    if (!s.replaying) return nullptr;
    for (const Input::ReplayedAxis& r : s.replayed) {
        if (r.name == name) return &r;
    }
    return nullptr;
}
}  // namespace

std::vector<Input::ReplayedAxis> Input::ReadAxes() {
    std::vector<ReplayedAxis> out;
    for (const InputAxis& a : S().axes) {
        // Goes through the public getters, so during a replay it returns the replayed values for
        // the names covered.
        out.push_back({a.name, GetAxis(a.name), GetAxisRaw(a.name), GetButton(a.name),
                       GetButtonDown(a.name), GetButtonUp(a.name)});
    }
    return out;
}

// Each call replaces the whole set. ProcessFrame does not clear the recorded down and up, so an
// edge lasts until the next call or the end of the replay.
void Input::SetReplayed(std::vector<ReplayedAxis> axes, InputKind kind, Vector3 acceleration) {
    State& s = S();
    s.replaying = true;
    s.replayed = std::move(axes);
    s.replayedKind = kind;
    s.replayedAcceleration = acceleration;
}

// ProcessFrame has kept the live state current meanwhile, so readings go straight on from what the
// devices hold now.
void Input::EndReplay() {
    State& s = S();
    s.replaying = false;
    s.replayed.clear();
}

bool Input::replaying() {
    return S().replaying;
}

}  // namespace paddock
