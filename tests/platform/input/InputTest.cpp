// Keys, axes with smoothing, buttons, mouse and touches, fed frame by frame.
#include <gtest/gtest.h>

#include <set>

#include "platform/Debug.h"
#include "platform/input/Input.h"

namespace paddock::test {
namespace {

using K = KeyCode;
// Seconds per frame. Keys move an axis by 3 a second, which makes 0.06 a frame; the expected
// values below are multiples of that.
constexpr float kDt = 0.02f;

// A set of keys kept down for a number of frames; an empty set lets everything go.
struct Hold {
    std::vector<KeyCode> keys;
    // At least 1: the presses and releases go out with the hold's first frame, so a hold of 0
    // frames would send none of them.
    int frames;
};

// Runs the holds in order, pressing and releasing keys at their boundaries.
void Play(const std::vector<Hold>& holds) {
    // Starts empty, so Play takes it that no key is down when it is called. The keys of the last
    // hold are not released at the end, and the caller reads the axes with them still down.
    std::set<KeyCode> held;
    for (const Hold& h : holds) {
        std::vector<InputEvent> events;
        std::set<KeyCode> next(h.keys.begin(), h.keys.end());
        // Only the differences between two holds are sent: a key in both stays down without a new
        // press. Releases go before presses, all in one frame, so a reversal has no frame in which
        // neither or both keys are down.
        for (KeyCode k : held) {
            if (!next.count(k)) events.push_back(InputEvent::Key(k, false));
        }
        for (KeyCode k : next) {
            if (!held.count(k)) events.push_back(InputEvent::Key(k, true));
        }
        held = next;
        // Later frames carry no events; the keys stay down because no release was sent, and only
        // time passes.
        for (int f = 0; f < h.frames; ++f)
            Input::ProcessFrame(f == 0 ? events : std::vector<InputEvent>{}, kDt);
    }
}

struct AxisCase {
    const char* what;
    const char* axis;
    std::vector<Hold> holds;
    // value is the smoothed axis, raw the plain -1, 0 or 1 of the keys, which changes at once.
    float value, raw;
};

class AxisSmoothing : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisSmoothing, RampsFallsAndSnaps) {
    Input::Reset();
    Play(GetParam().holds);
    // Compared with a tolerance, as the value is a sum of up to 80 rounded steps.
    EXPECT_NEAR(Input::GetAxis(GetParam().axis), GetParam().value, 1e-5f) << GetParam().what;
    EXPECT_FLOAT_EQ(Input::GetAxisRaw(GetParam().axis), GetParam().raw) << GetParam().what;
}

// Lets a failure print the case's name instead of the bytes of the struct.
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.what;
}

// Five frames give 5 x 0.06 = 0.3. Forty would give 2.4 and stop at 1; ten frames of falling then
// leave 1 - 0.6 = 0.4. Reversing drops the value to 0 first and then takes one step, so a single
// frame goes from 1 to -0.06 and not to 0.94.
INSTANTIATE_TEST_SUITE_P(
    Cases, AxisSmoothing,
    ::testing::Values(
        // 3 per second: 0.06 a frame at 50 frames per second.
        AxisCase{"ramps up", "Horizontal", {{{K::RightArrow}, 5}}, 0.3f, 1},
        AxisCase{"stops at one", "Horizontal", {{{K::RightArrow}, 40}}, 1.0f, 1},
        AxisCase{"falls back", "Horizontal", {{{K::RightArrow}, 40}, {{}, 10}}, 0.4f, 0},
        AxisCase{"rests at zero", "Horizontal", {{{K::RightArrow}, 40}, {{}, 40}}, 0.0f, 0},
        AxisCase{"snaps through zero when reversed",
                 "Horizontal",
                 {{{K::RightArrow}, 40}, {{K::LeftArrow}, 1}},
                 -0.06f,
                 -1},
        AxisCase{"both ways cancel", "Horizontal", {{{K::RightArrow, K::LeftArrow}, 5}}, 0.0f, 0},
        AxisCase{"A steers left", "Horizontal", {{{K::A}, 5}}, -0.3f, -1},
        AxisCase{"D steers right", "Horizontal", {{{K::D}, 10}}, 0.6f, 1},
        AxisCase{"W is throttle", "Vertical", {{{K::W}, 10}}, 0.6f, 1},
        AxisCase{"down arrow brakes", "Vertical", {{{K::DownArrow}, 40}}, -1.0f, -1},
        AxisCase{"S brakes", "Vertical", {{{K::S}, 3}}, -0.18f, -1},
        AxisCase{"other keys do nothing", "Vertical", {{{K::LeftArrow, K::Space}, 10}}, 0.0f, 0}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a test's name, so the spaces
        // are replaced. Two descriptions that differ only in such characters would clash.
        std::string n = info.param.what;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can have.
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

struct PadCase {
    const char* name;
    std::vector<KeyCode> keys;
    int frames;
    // The controller's value, sent once before the keys are played.
    float pad;
    float value, raw;
};

class GamepadAxis : public ::testing::TestWithParam<PadCase> {};

// Of keys and pad, the one further from zero makes the axis, whatever its sign. The smoothed and
// the raw value are decided apart, so they can come from different devices in the same frame.
TEST_P(GamepadAxis, WinsWhenPushedFurther) {
    Input::Reset();
    // Sent in one frame only: the pad keeps its value through the frames Play runs afterwards, as
    // a stick reports changes and not every frame.
    Input::ProcessFrame({InputEvent::AxisValue("Horizontal", GetParam().pad)}, kDt);
    Play({{GetParam().keys, GetParam().frames}});
    EXPECT_NEAR(Input::GetAxis("Horizontal"), GetParam().value, 1e-5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), GetParam().raw);
}

void PrintTo(const PadCase& c, std::ostream* os) {
    *os << c.name;
}

// After 2 frames the key is at 0.12, so the pad's 0.4 is the value, yet the key's raw 1 beats it.
// After 10 frames the key's 0.6 wins. Against -0.8 it loses again, while raw stays 1. A pad value
// of 1.7 is cut to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GamepadAxis,
    ::testing::Values(PadCase{"PadAlone", {}, 1, 0.4f, 0.4f, 0.4f},
                      PadCase{"PadAheadOfKeysAtPointTwelve", {K::RightArrow}, 2, 0.4f, 0.4f, 1},
                      PadCase{"KeysPastThePad", {K::RightArrow}, 10, 0.4f, 0.6f, 1},
                      PadCase{"PadFurtherTheOtherWay", {K::RightArrow}, 10, -0.8f, -0.8f, 1},
                      PadCase{"PadClampedAtOne", {}, 1, 1.7f, 1.0f, 1.0f}),
    [](const ::testing::TestParamInfo<PadCase>& info) { return std::string(info.param.name); });

TEST(InputKeys, EdgesOnlyInTheirFrame) {
    Input::Reset();
    struct Frame {
        std::vector<InputEvent> events;
        bool held, down, up;
    };
    // The frames build on each other, so their order matters: the repeat is only a repeat because
    // the key went down two frames before, and the second release finds the key already up.
    const std::vector<Frame> frames = {
        {{InputEvent::Key(K::Escape, true)}, true, true, false},
        {{}, true, false, false},
        {{[] {
             // The system's key repeat arrives as another press; it must keep the key held without
             // making a second down edge.
             auto e = InputEvent::Key(K::Escape, true);
             e.repeat = true;
             return e;
         }()},
         true,
         false,
         false},
        {{InputEvent::Key(K::Escape, false)}, false, false, true},
        {{}, false, false, false},
        {{InputEvent::Key(K::Escape, false)}, false, false, false},  // up without a down
        // A tap inside one frame: both edges, never held.
        {{InputEvent::Key(K::Escape, true), InputEvent::Key(K::Escape, false)}, false, true, true},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        Input::ProcessFrame(frames[i].events, kDt);
        EXPECT_EQ(Input::GetKey(K::Escape), frames[i].held) << "frame " << i;
        EXPECT_EQ(Input::GetKeyDown(K::Escape), frames[i].down) << "frame " << i;
        EXPECT_EQ(Input::GetKeyUp(K::Escape), frames[i].up) << "frame " << i;
        // The back key, the Cancel button and anyKeyDown all hang on Escape here, so each must
        // show the same edge and ignore the repeat.
        EXPECT_EQ(Input::backKeyDown(), frames[i].down) << "frame " << i;
        EXPECT_EQ(Input::GetButtonDown("Cancel"), frames[i].down) << "frame " << i;
        EXPECT_EQ(Input::anyKeyDown(), frames[i].down) << "frame " << i;
    }
    EXPECT_FALSE(Input::GetKey(K::LeftShift));
    Input::ProcessFrame({InputEvent::Key(K::LeftShift, true), InputEvent::Key(K::Return, true)},
                        kDt);
    EXPECT_TRUE(Input::GetKey(K::LeftShift));
    EXPECT_TRUE(Input::GetButton("Submit"));
    EXPECT_FALSE(Input::GetKey(K::None));
}

TEST(InputKeys, TextAndUnknownAxes) {
    Input::Reset();
    InputEvent t;
    t.type = InputEvent::Type::Text;
    t.text = "ab";
    // Text of several events in one frame is joined in order, and the next frame starts empty
    // again.
    Input::ProcessFrame({t, t}, kDt);
    EXPECT_EQ(Input::inputString(), "abab");
    Input::ProcessFrame({}, kDt);
    EXPECT_EQ(Input::inputString(), "");

    LogCapture log;
    // An unknown name reads as 0. Both calls ask for the same one, and the log must hold a single
    // line for the two.
    EXPECT_EQ(Input::GetAxis("Throttle"), 0);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0);
    EXPECT_EQ(log.Count("Input axis or button 'Throttle' is not set up"), 1) << "reported once";
}

TEST(InputKeys, NamesRoundTrip) {
    std::set<std::string> names;
    // Value 0 is left out, which is why kKeyCodeCount - 1 names are expected.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        auto k = static_cast<KeyCode>(i);
        // Stops here on a missing name, as building a string from null below would crash.
        ASSERT_NE(KeyCodeName(k), nullptr) << i;
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
        names.insert(KeyCodeName(k));
    }
    // The set drops doubles, so the count is right only when no two keys share a name.
    EXPECT_EQ(names.size(), static_cast<size_t>(kKeyCodeCount - 1));
    EXPECT_EQ(KeyCodeFromName("Escape"), K::Escape);
    EXPECT_EQ(KeyCodeFromName("F1"), K::F1);
    // Names are matched with their case.
    EXPECT_EQ(KeyCodeFromName("escape"), std::nullopt);
}

TEST(InputPointers, MouseButtonsAndTouchPhases) {
    Input::Reset();
    using T = InputEvent::Type;
    // Pointer -1 is the mouse and sets button 0; fingers have ids from 0 up.
    Input::ProcessFrame({InputEvent::Pointer(T::PointerDown, -1, {10, 20})}, kDt);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
    Input::ProcessFrame({InputEvent::Pointer(T::PointerUp, -1, {30, 40})}, kDt);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The release moves the pointer as well, without a move event before it.
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 40));

    const std::vector<std::pair<std::vector<InputEvent>, Touch::Phase>> frames = {
        {{InputEvent::Pointer(T::PointerDown, 0, {100, 100})}, Touch::Phase::Began},
        {{}, Touch::Phase::Stationary},
        {{InputEvent::Pointer(T::PointerMove, 0, {110, 95})}, Touch::Phase::Moved},
        {{InputEvent::Pointer(T::PointerUp, 0, {110, 95})}, Touch::Phase::Ended},
    };
    for (auto& [events, phase] : frames) {
        Input::ProcessFrame(events, kDt);
        // A lifted finger is still listed in the frame it ends in, so that its Ended phase can be
        // seen. GetTouch(0) is read only after this holds.
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, phase);
    }
    // Still readable after the loop, since no frame has been processed since the finger lifted.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(110, 95));
    Input::ProcessFrame({}, kDt);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "touches are not the mouse";
}

struct KindCase {
    const char* name;
    std::vector<InputEvent> events;
    InputKind kind;
};

// A press as the system sends it while a key is kept down.
InputEvent Repeat(KeyCode k) {
    InputEvent e = InputEvent::Key(k, true);
    e.repeat = true;
    return e;
}

InputEvent Tilt() {
    InputEvent e;
    e.type = InputEvent::Type::Acceleration;
    e.vector = {0.3f, 0, -0.9f};
    return e;
}

class InputKindOfFrame : public ::testing::TestWithParam<KindCase> {};

TEST_P(InputKindOfFrame, IsTheLastKeyPadOrFingerAndLastsOneFrame) {
    using T = InputEvent::Type;
    Input::Reset();
    // A finger already on the screen and a key already held, so moves and releases can happen.
    Input::ProcessFrame(
        {InputEvent::Pointer(T::PointerDown, 0, {5, 5}), InputEvent::Key(K::UpArrow, true)}, kDt);
    Input::ProcessFrame({}, kDt);
    // The finger and key from the setup must have stopped counting, or a case that expects None
    // could not tell its own events from theirs.
    ASSERT_EQ(Input::lastInputKind(), InputKind::None);
    Input::ProcessFrame(GetParam().events, kDt);
    EXPECT_EQ(Input::lastInputKind(), GetParam().kind);
    Input::ProcessFrame({}, kDt);
    EXPECT_EQ(Input::lastInputKind(), InputKind::None);
}

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

using T = InputEvent::Type;
// Only a fresh press, a pushed pad or a finger coming down counts. Escape, repeats, releases, the
// mouse, tilt and named presses give None. With two that count in one frame the later wins: a
// finger and then W is KeysOrPad, a pad and then a finger is Touch.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputKindOfFrame,
    ::testing::Values(
        KindCase{"KeyPress", {InputEvent::Key(K::LeftArrow, true)}, InputKind::KeysOrPad},
        KindCase{"KeyRepeat", {Repeat(K::UpArrow)}, InputKind::None},
        KindCase{"TheBackKey", {InputEvent::Key(K::Escape, true)}, InputKind::None},
        KindCase{"KeyRelease", {InputEvent::Key(K::UpArrow, false)}, InputKind::None},
        KindCase{"PadPushed", {InputEvent::AxisValue("Horizontal", -0.4f)}, InputKind::KeysOrPad},
        KindCase{"PadBackAtRest", {InputEvent::AxisValue("Vertical", 0)}, InputKind::None},
        KindCase{"FingerDown", {InputEvent::Pointer(T::PointerDown, 1, {9, 9})}, InputKind::Touch},
        KindCase{"FingerMovesAndLifts",
                 {InputEvent::Pointer(T::PointerMove, 0, {7, 7}),
                  InputEvent::Pointer(T::PointerUp, 0, {7, 7})},
                 InputKind::None},
        KindCase{"MouseClick",
                 {InputEvent::Pointer(T::PointerDown, -1, {9, 9}),
                  InputEvent::Pointer(T::PointerUp, -1, {9, 9})},
                 InputKind::None},
        KindCase{"Tilt", {Tilt()}, InputKind::None},
        KindCase{
            "NamedPress", {InputEvent::Named(T::NamedPress, "Accelerate_UI")}, InputKind::None},
        KindCase{"FingerThenKey",
                 {InputEvent::Pointer(T::PointerDown, 1, {9, 9}), InputEvent::Key(K::W, true)},
                 InputKind::KeysOrPad},
        KindCase{
            "PadThenFinger",
            {InputEvent::AxisValue("Vertical", 1), InputEvent::Pointer(T::PointerDown, 1, {9, 9})},
            InputKind::Touch}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(InputDeviceList, IsWhatTheSourcesSaidAndNothingAfterAReset) {
    InputDevices d;
    d.gamepads = 2;
    d.accelerometer = true;
    // Set from outside and kept across frames: ProcessFrame does not work the devices out from
    // events.
    Input::SetDevices(d);
    Input::ProcessFrame({}, kDt);
    EXPECT_EQ(Input::devices().gamepads, 2);
    EXPECT_TRUE(Input::devices().keysOrPad()) << "a pad without a keyboard";
    EXPECT_TRUE(Input::devices().accelerometer);
    EXPECT_FALSE(Input::devices().touchScreen);
    // Reset forgets the devices too, so they have to be set again after it.
    Input::Reset();
    EXPECT_FALSE(Input::devices().keysOrPad());
    EXPECT_FALSE(Input::devices().accelerometer);
}

TEST(InputTilt, AccelerationHoldsItsLastValue) {
    Input::Reset();
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, 0));
    InputEvent e;
    e.type = InputEvent::Type::Acceleration;
    e.vector = {1.4f, -0.2f, -0.9f};  // tilted past 1 g sideways
    Input::ProcessFrame({e}, kDt);
    // A frame without a reading keeps the last one, unlike typed text, which lasts a single frame.
    Input::ProcessFrame({}, kDt);
    // The 1.4 comes back unclamped, where a pad axis would have been cut to 1.
    EXPECT_EQ(Input::acceleration(), Vector3(1.4f, -0.2f, -0.9f));
}

}  // namespace
}  // namespace paddock::test
