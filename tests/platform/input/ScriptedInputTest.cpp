// Scripted input through the frame loop: events at frames and at game times reach Input and
// the user interface before Update; malformed scripts are refused with file and place.
#include <gtest/gtest.h>

#include "InputProbes.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "platform/GameObject.h"
#include "platform/ui/InputField.h"

namespace paddock::test {
namespace {

// One run of 40 frames is recorded row by row, and the checks then read the rows back by frame
// number. Running first and judging later lets a single script cover keys, axes, tilt, presses and
// typing, and lets the checks look at the frames just before and after a change.
TEST(ScriptedInput, DrivesKeysAxesTiltAndTheInterfaceByFrameAndTime) {
    EngineOptions o;
    o.contentRoot = INPUT_FIXTURES;
    Engine engine(o);
    ASSERT_TRUE(engine.LoadSceneNow("Pads"));
    std::string error;
    auto script = ScriptedInputSource::Load(INPUT_SCRIPTS "/Drive.json", error);
    ASSERT_TRUE(script) << error;
    // Sound and physics are switched off, so the run needs no audio output and nothing but the
    // input path is put under test.
    EngineAssembly::Options parts;  // input alone
    parts.sound = EngineAssembly::Sound::None;
    parts.physics = false;
    // The script is given up to the assembly here and the local pointer must not be used
    // afterwards. The last check of the test therefore asks the input system for the source again.
    parts.inputSources.push_back(std::move(script));
    InputSystem* input = EngineAssembly::Assemble(engine, std::move(parts)).input;
    engine.RunFrames(40);

    const auto* rec = GameObject::Find("Recorder")->GetComponent<InputRecorder>();
    // This stops the test on a short run, because the checks below read rows as far as frame 40.
    // With 40 rows and a row for frame 40, the frames count from 1.
    ASSERT_EQ(rec->rows.size(), 40u);
    // Confirms that At takes a frame number and not a zero-based index, which the frame checks
    // below rely on.
    EXPECT_EQ(rec->At(3).frame, 3u);
    // Escape: a tap at frame 3, its edges in their own frames only.
    for (uint64_t f : {2, 3, 4, 5}) {
        EXPECT_EQ(rec->At(f).escapeDown, f == 3) << f;
        EXPECT_EQ(rec->At(f).escapeHeld, f == 3) << f;
        // The release edge comes one frame after the press: down and held are true in frame 3, up
        // is true in frame 4, and frame 5 is quiet again.
        EXPECT_EQ(rec->At(f).escapeUp, f == 4) << f;
    }
    EXPECT_EQ(rec->At(4).accelerationX, 0);
    EXPECT_FLOAT_EQ(rec->At(5).accelerationX, 0.3f);
    // A tilt is a state and not an edge: the value that arrived in frame 5 still holds 35 frames
    // later, with 0 before it in frame 4.
    EXPECT_FLOAT_EQ(rec->At(40).accelerationX, 0.3f);
    // Half a second of game time is frame 30 at 60 frames per second.
    EXPECT_EQ(rec->At(29).verticalRaw, 0);
    // 0.5 s x 60 = 30, so the raw axis is 0 in frame 29 and 1 in frame 30.
    EXPECT_EQ(rec->At(30).verticalRaw, 1);
    // The smoothed reading is already at its full value in the frame the event arrives; a ramp
    // would show something between 0 and 1 here.
    EXPECT_EQ(rec->At(30).vertical, 1) << "a stick value is not smoothed";
    // The pedal is held from its pointer down up to its pointer up.
    for (uint64_t f : {9, 10, 19, 20}) EXPECT_EQ(rec->At(f).brakeHeld, f >= 10 && f < 20) << f;
    // The button's handler has run before Update of the frame it is pressed in.
    EXPECT_EQ(rec->At(11).pauses, 0);
    // The count is a running total: 0 after frame 11, 1 in frame 12 and 2 by frame 22, so a
    // handler that ran one frame late would fail here.
    EXPECT_EQ(rec->At(12).pauses, 1);
    EXPECT_EQ(rec->At(22).pauses, 2) << "the click at the button's screen position";

    auto* field = GameObject::Find("NameField")->GetComponent<InputField>();
    // Read after the run, so this is the end state: the typed text is kept although the field has
    // given up the focus.
    EXPECT_EQ(field->text(), "Nin");
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(input->GetSource<ScriptedInputSource>()->finished());
}

// One refused script: the name becomes the test's name, the text is parsed as if it were run.json,
// and the expected part must occur somewhere in the error.
struct BadScript {
    const char* name;
    const char* text;
    const char* expected;
};

class ScriptRefused : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptRefused, WithFileAndPlace) {
    std::string error;
    // A refusal is a null result together with a filled error; both are checked, so a parser that
    // reports a fault but still returns a script fails.
    EXPECT_EQ(ScriptedInputSource::Parse(GetParam().text, "run.json", error), nullptr);
    // A substring match lets a case give just the place and the start of the message, or span two
    // lines to check that a second fault follows the first.
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// GoogleTest finds this by argument lookup in the struct's own namespace, and prints the case's
// name instead of the raw bytes of its pointers.
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << c.name;
}

// Places are given as line:column for broken JSON and as a path into the document for a wrong
// event. In UnclosedJson the second line has 16 characters, so the text ends at 2:17; in
// EveryFaultListed, /1/key is the key of the second event. Names must be unique and made of
// letters, digits or underscores, since the lambda at the end passes them to GoogleTest.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRefused,
    ::testing::Values(
        BadScript{"UnclosedJson", "[{\"frame\": 1,\n \"key\": \"Escape\"",
                  "run.json:2:17: parse error"},
        BadScript{"NotAList", "{\"frame\": 1}", "run.json: /: expected a list of events"},
        BadScript{"EventNotAnObject", "[3]", "run.json: /0: an event is an object"},
        BadScript{"NoFrameOrTime", "[{\"key\": \"Escape\"}]",
                  "/0: an event needs exactly one of \"frame\" and \"time\""},
        BadScript{"BothFrameAndTime", "[{\"frame\": 1, \"time\": 2, \"key\": \"Escape\"}]",
                  "/0: an event needs exactly one of \"frame\""},
        BadScript{"NegativeFrame", "[{\"frame\": -1, \"key\": \"Escape\"}]",
                  "/0/frame: expected a whole number of frames"},
        BadScript{"FractionalFrame", "[{\"frame\": 1.5, \"key\": \"Escape\"}]",
                  "/0/frame: expected a whole number of frames"},
        BadScript{"NegativeTime", "[{\"time\": -2, \"key\": \"Escape\"}]",
                  "/0/time: expected seconds of game time"},
        BadScript{"NoAction", "[{\"frame\": 1}]", "/0: an event needs exactly one of \"axis\""},
        BadScript{"TwoActions", "[{\"frame\": 1, \"press\": \"A\", \"key\": \"B\"}]",
                  "/0: an event needs exactly one of \"axis\""},
        BadScript{"UnknownKey", "[{\"frame\": 1, \"key\": \"Esc\"}]",
                  "/0/key: expected a key name"},
        BadScript{"DownNotTrueOrFalse", "[{\"frame\": 1, \"key\": \"Escape\", \"down\": 1}]",
                  "/0/down: expected true or false"},
        BadScript{"UnknownAxis", "[{\"frame\": 1, \"axis\": \"Throttle\", \"value\": 1}]",
                  "/0/axis: expected the name of an input axis"},
        BadScript{"AxisWithoutValue", "[{\"frame\": 1, \"axis\": \"Vertical\"}]",
                  "/0/value: an axis event needs a \"value\" from -1 to 1"},
        BadScript{"AxisValueOutOfRange", "[{\"frame\": 1, \"axis\": \"Vertical\", \"value\": 2}]",
                  "/0/value: an axis event needs"},
        BadScript{"AccelerationOfTwo", "[{\"frame\": 1, \"acceleration\": [1, 2]}]",
                  "/0/acceleration: expected [x, y, z]"},
        BadScript{"EmptyPressName", "[{\"frame\": 1, \"press\": \"\"}]",
                  "/0/press: expected the name of a user-interface object"},
        BadScript{"ClickNotNumbers", "[{\"frame\": 1, \"click\": [1, \"a\"]}]",
                  "/0/click: expected [x, y] in screen pixels"},
        BadScript{"FieldOfAnotherAction", "[{\"frame\": 1, \"press\": \"A\", \"value\": 1}]",
                  "/0/value: unknown field 'value'"},
        BadScript{"MisspeltFieldInEvents", "{\"events\": [{\"frame\": 1, \"presss\": \"A\"}]}",
                  "/events/0/presss: unknown field 'presss'"},
        BadScript{"UnknownTopLevelField", "{\"events\": [], \"speed\": 2}",
                  "/speed: unknown field 'speed'"},
        // Numbers a double cannot hold, or that a float would turn into infinity.
        BadScript{"NumberPastADouble", "[{\"frame\": 1, \"click\": [1e400, 0]}]",
                  "run.json: parse error: number overflow"},
        BadScript{"NumberPastAFloat", "[{\"frame\": 1, \"click\": [1e39, 0]}]",
                  "/0/click: expected [x, y] in screen pixels"},
        BadScript{"DevicesNotAList", "{\"events\": [], \"devices\": \"touchScreen\"}",
                  "/devices: expected a list of \"keyboard\""},
        BadScript{"UnknownDevice", "{\"events\": [], \"devices\": [\"touchScreen\", \"mouse\"]}",
                  "/devices/1: expected a list of"},
        // Every fault is listed, not only the first.
        BadScript{"EveryFaultListed",
                  "[{\"frame\": -1, \"press\": \"A\"}, {\"frame\": 2, \"key\": \"Nope\"}]",
                  "run.json: /0/frame: expected a whole number of frames, 0 or more\nrun.json: "
                  "/1/key:"}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

TEST(ScriptRefused, MissingFileFolderOrNestingPastTheLimit) {
    std::string error;
    EXPECT_EQ(ScriptedInputSource::Load("/nonexistent/run.json", error), nullptr);
    EXPECT_EQ(error, "/nonexistent/run.json: cannot be read");
    EXPECT_EQ(ScriptedInputSource::Load(INPUT_SCRIPTS, error), nullptr);
    // The folder exists, so it must be told apart from a missing file; the message is matched in
    // part because the path in front of it depends on the build.
    EXPECT_NE(error.find("is a folder, not a file"), std::string::npos) << error;
    // 200000 levels is far past the limit, and the refusal comes at the first bracket beyond it:
    // 128 are accepted and the one in column 129 is reported.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_EQ(ScriptedInputSource::Parse(deep, "run.json", error), nullptr);
    EXPECT_EQ(error, "run.json:1:129: nested deeper than 128 levels");
}

TEST(ScriptedInput, ClaimsTheDevicesItNamesAndNoneOtherwise) {
    std::string error;
    auto phone = ScriptedInputSource::Parse(
        "{\"devices\": [\"touchScreen\", \"accelerometer\", \"gamepad\"], \"events\": []}",
        "run.json", error);
    ASSERT_TRUE(phone) << error;
    InputDevices d;
    // AddDevices fills in the struct it is given, so a fresh one is used for each script; a
    // gamepad is counted, while the others are flags.
    phone->AddDevices(d);
    EXPECT_TRUE(d.touchScreen);
    EXPECT_TRUE(d.accelerometer);
    EXPECT_EQ(d.gamepads, 1);
    EXPECT_FALSE(d.keyboard);
    // A bare list is accepted as well as an object with events, but it has no place to name
    // devices, so nothing is claimed.
    auto plain = ScriptedInputSource::Parse("[]", "run.json", error);
    ASSERT_TRUE(plain) << error;
    InputDevices none;
    plain->AddDevices(none);
    EXPECT_FALSE(none.keysOrPad() || none.touchScreen || none.accelerometer);
}

TEST(ScriptedInput, PlaysAControllersSticksTriggersAndButtons) {
    std::string error;
    auto script = ScriptedInputSource::Parse(
        R"([{"frame": 0, "axis": "PadRightTrigger", "value": 0.8},
            {"frame": 0, "key": "PadX", "down": true}])",
        "pad.json", error);
    ASSERT_TRUE(script) << error;
    std::vector<InputEvent> events;
    // Polled directly, without an engine: events for frame 0 are due at the first poll and come
    // out in script order.
    script->Poll(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEvent::Type::Axis);
    // An axis event carries the stick or trigger in the same key field that a button event uses,
    // so the type must be read first.
    EXPECT_EQ(events[0].key, KeyCode::PadRightTrigger);
    EXPECT_FLOAT_EQ(events[0].value, 0.8f);
    EXPECT_EQ(events[1].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(events[1].key, KeyCode::PadX);
    // A controller button is no stick.
    EXPECT_FALSE(ScriptedInputSource::Parse(R"([{"frame": 0, "axis": "PadX", "value": 1}])",
                                            "pad.json", error));
}

TEST(ScriptedInput, EmptyScriptIsFinishedAtOnce) {
    std::string error;
    auto s = ScriptedInputSource::Parse("{\"events\": []}", "run.json", error);
    ASSERT_TRUE(s) << error;
    // Holds before any poll, so code waiting for the script to end does not wait for an event that
    // never comes.
    EXPECT_TRUE(s->finished());
}

}  // namespace
}  // namespace paddock::test
