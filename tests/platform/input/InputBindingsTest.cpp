// The player's key bindings: the defaults are the keys and controller controls the game always
// had, the stored form reads back, a stored value that can not be read gives the defaults with
// a log line, conflicts are found, a change reaches Input's axes and buttons on the next frame,
// and the bindings survive closing and reopening a real profile file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/sqlite/SqliteStore.h"
#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"

namespace paddock {
namespace {

using A = InputBindings::Action;
using K = KeyCode;
using Slots = InputBindings::Slots;

// Seconds per frame, so 50 frames make a second.
constexpr float kDt = 0.02f;

// PlayerPrefs and Input are static and outlive a test, so both are cleared before and after each
// one; otherwise bindings stored or keys held by one test would show in the next.
class Bindings : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        Input::Reset();
        // A frame without events, so each test begins after a processed frame with nothing
        // pressed.
        Input::ProcessFrame({}, kDt);
    }
    void TearDown() override {
        PlayerPrefs::DeleteAll();
        Input::Reset();
    }
};

TEST_F(Bindings, DefaultsAreTheGamesKeysAndControllerControls) {
    const InputBindings d = InputBindings::Defaults();
    struct Row {
        A action;
        Slots slots;
    };
    // Slots 0 and 1 hold keys, slots 2 and 3 controller controls; None leaves a slot free.
    const Row rows[] = {
        {A::SteerLeft, {K::LeftArrow, K::A, K::PadLeftStickLeft, K::None}},
        {A::SteerRight, {K::RightArrow, K::D, K::PadLeftStickRight, K::None}},
        {A::Throttle, {K::UpArrow, K::W, K::PadRightTrigger, K::PadLeftStickUp}},
        {A::Brake, {K::DownArrow, K::S, K::PadLeftTrigger, K::PadLeftStickDown}},
        {A::Nitro, {K::LeftShift, K::None, K::PadX, K::None}},
        {A::Respawn, {K::Return, K::None, K::PadBack, K::None}},
        {A::Camera, {K::V, K::None, K::PadY, K::None}},
        {A::LookBack, {K::C, K::None, K::PadLeftShoulder, K::None}},
        {A::Pause, {K::Escape, K::None, K::PadStart, K::None}},
    };
    // An action added without a row here fails the test instead of going unchecked.
    ASSERT_EQ(std::size(rows), static_cast<size_t>(InputBindings::kActionCount));
    for (const Row& r : rows) {
        SCOPED_TRACE(InputBindings::Label(r.action));
        EXPECT_EQ(d.slots(r.action), r.slots);
        EXPECT_FALSE(d.Conflicts(r.action));
    }
    // SetUp has deleted every stored key, so Load has nothing to read and must fall back for each
    // action.
    EXPECT_EQ(InputBindings::Load(), d) << "an empty profile";
}

TEST_F(Bindings, StoredFormReadsBackAndRefusesWhatDoesNotFit) {
    const Slots some{K::T, K::None, K::PadA, K::PadRightTrigger};
    // A free slot is written as nothing between its commas, so the text has three commas whatever
    // is bound.
    EXPECT_EQ(InputBindings::Encode(some), "T,,PadA,PadRightTrigger");
    EXPECT_EQ(InputBindings::Decode("T,,PadA,PadRightTrigger"), some);
    // Four free slots are a valid value, unlike the empty text below: a player may clear every
    // control of an action.
    EXPECT_EQ(InputBindings::Decode(",,,"), Slots{});

    // One rule is broken in each text, and a single bad slot refuses the whole value: "PadA,,,"
    // fails although its other three slots are fine.
    const char* bad[] = {
        "",           // nothing, or a value stored with another type
        "T,,PadA",    // three slots
        "T,,PadA,,",  // five
        "Banana,,,",  // no such key
        "PadA,,,",    // a controller button in a key slot
        ",,T,",       // a key in a controller slot
        "None,,,",    // "None" is written as an empty slot
        " T,,,",      // names are exact
    };
    for (const char* text : bad) EXPECT_FALSE(InputBindings::Decode(text)) << '"' << text << '"';

    InputBindings b;
    // Set keeps the same split as the stored form: a controller button is refused in key slot 0, a
    // key in controller slot 2, and slot 4 lies past the last one. Only the key in slot 1 goes in.
    EXPECT_FALSE(b.Set(A::Nitro, 0, K::PadX));
    EXPECT_FALSE(b.Set(A::Nitro, 2, K::X));
    EXPECT_FALSE(b.Set(A::Nitro, 4, K::X));
    EXPECT_TRUE(b.Set(A::Nitro, 1, K::X));
    EXPECT_EQ(b.Get(A::Nitro, 1), K::X);
}

TEST_F(Bindings, AnUnreadableStoredValueGivesThatActionsDefaultsAndOneLogLine) {
    InputBindings mine = InputBindings::Defaults();
    ASSERT_TRUE(mine.Set(A::Camera, 0, K::F1));
    // Writes all actions, so it has to come before the two bad values below, which it would
    // overwrite.
    mine.Store();
    // Three of the four slots are readable, yet the action gets its full defaults and not a mix.
    PlayerPrefs::SetString(ProfileKeys::BindThrottle, "UpArrow,W,Sideways,");
    PlayerPrefs::SetInt(ProfileKeys::BindBrake, 7);  // another type under the key

    LogCapture log;
    // Keeps the expected complaints out of the test's output; the capture still receives them.
    Debug::SetPrintEnabled(false);
    const InputBindings loaded = InputBindings::Load();
    InputBindings::Load();  // the same values are not reported again
    Debug::SetPrintEnabled(true);
    EXPECT_EQ(loaded.Get(A::Camera, 0), K::F1) << "the readable ones are kept";
    EXPECT_EQ(loaded.slots(A::Throttle), InputBindings::Defaults().slots(A::Throttle));
    EXPECT_EQ(loaded.slots(A::Brake), InputBindings::Defaults().slots(A::Brake));
    int lines = 0;
    for (const LogEntry& e : log.entries())
        lines += e.message.find("can not be read") != std::string::npos;
    // One for throttle and one for brake. The second Load would make it four if it reported again.
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(log.ContainsSubstring("BINDTHROTTLE = \"UpArrow,W,Sideways,\""));
}

TEST_F(Bindings, AControlOnTwoActionsIsAConflictOfBoth) {
    InputBindings b = InputBindings::Defaults();
    // Nitro now holds V in slot 1 while Camera has it in slot 0 by default, so the conflict must
    // show from either side.
    ASSERT_TRUE(b.Set(A::Nitro, 1, K::V));  // the camera's key
    EXPECT_TRUE(b.Conflicts(A::Nitro));
    EXPECT_TRUE(b.Conflicts(A::Camera));
    // Shared looks at one slot, Conflicts at the whole action: Camera's slot 2 is PadY, which no
    // other action has.
    EXPECT_TRUE(b.Shared(A::Camera, 0));
    EXPECT_FALSE(b.Shared(A::Camera, 2)) << "only the V";
    EXPECT_FALSE(b.Conflicts(A::Pause));
    // Throttle has the Up arrow in slot 0 already. Both slots drive the same action, so nothing is
    // ambiguous.
    ASSERT_TRUE(b.Set(A::Throttle, 1, K::UpArrow));  // twice on one action is no conflict
    EXPECT_FALSE(b.Conflicts(A::Throttle));
    // Nitro has PadX in slot 2 by default.
    ASSERT_TRUE(b.Set(A::Pause, 3, K::PadX));  // controllers too
    EXPECT_TRUE(b.Conflicts(A::Pause));
    // Conflicts are worked out from the present slots: with V off Nitro, Camera is free again,
    // though nothing was set on Camera itself.
    ASSERT_TRUE(b.Set(A::Nitro, 1, K::None));
    EXPECT_FALSE(b.Conflicts(A::Camera));
}

TEST_F(Bindings, AChangeDrivesTheAxesAndButtonsFromTheNextFrame) {
    InputBindings b = InputBindings::Defaults();
    // Throttle is left with T as its only key, and W is cleared too. The right trigger stays in
    // its slot 2 and is added to Nitro, so one control serves an axis and a button at once.
    ASSERT_TRUE(b.Set(A::Throttle, 0, K::T));
    ASSERT_TRUE(b.Set(A::Throttle, 1, K::None));
    ASSERT_TRUE(b.Set(A::Nitro, 3, K::PadRightTrigger));
    // The only step that tells Input of the change: the next ProcessFrame must work with the
    // stored bindings.
    b.Store();

    Input::ProcessFrame({InputEvent::Key(K::UpArrow, true)}, kDt);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0) << "the Up arrow throttles no more";
    // The arrow is released before T counts, so the 1 can come from T alone.
    Input::ProcessFrame({InputEvent::Key(K::UpArrow, false), InputEvent::Key(K::T, true)}, kDt);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);

    // The trigger throttles in proportion and, pushed past halfway, holds nitro as well.
    Input::ProcessFrame(
        {InputEvent::Key(K::T, false), InputEvent::PadAxis(K::PadRightTrigger, 0.4f)}, kDt);
    // The trigger's value goes through as it is, without the ramp that keys have, and at 0.4 it is
    // still too weak to hold a button.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.4f, 1e-6f);
    EXPECT_FALSE(Input::GetButton("Nitro"));
    Input::ProcessFrame({InputEvent::PadAxis(K::PadRightTrigger, 0.9f)}, kDt);
    // Passing from 0.4 to 0.9 makes a press edge, as a key going down would.
    EXPECT_TRUE(Input::GetButtonDown("Nitro"));
    EXPECT_TRUE(Input::GetKey(K::PadRightTrigger));
    EXPECT_NEAR(Input::GetPadValue(K::PadRightTrigger), 0.9f, 1e-6f);
    // A trigger has no release event of its own; falling back to 0 is what lets the button go.
    Input::ProcessFrame({InputEvent::PadAxis(K::PadRightTrigger, 0)}, kDt);
    EXPECT_TRUE(Input::GetButtonUp("Nitro"));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);

    // Back to the defaults: the stored keys are gone and the Up arrow throttles again.
    InputBindings::DeleteStored();
    EXPECT_FALSE(PlayerPrefs::HasKey(ProfileKeys::BindThrottle));
    Input::ProcessFrame({InputEvent::Key(K::UpArrow, true)}, kDt);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
}

TEST_F(Bindings, SticksAndTriggersMakeTheAxesAsTheDefaultsSay) {
    struct Case {
        const char* what;
        std::vector<InputEvent> events;
        float horizontal, vertical;
    };
    // Each direction of a stick is a control of its own with a positive value, and the axis gives
    // it its sign: PadLeftStickLeft at 1 reads as -1. Both triggers pushed fully cancel, 1 - 1 =
    // 0.
    const Case cases[] = {
        {"stick right", {InputEvent::PadAxis(K::PadLeftStickRight, 0.7f)}, 0.7f, 0},
        {"stick left", {InputEvent::PadAxis(K::PadLeftStickLeft, 1)}, -1, 0},
        {"throttle trigger", {InputEvent::PadAxis(K::PadRightTrigger, 1)}, 0, 1},
        {"both triggers",
         {InputEvent::PadAxis(K::PadRightTrigger, 1), InputEvent::PadAxis(K::PadLeftTrigger, 1)},
         0,
         0},
        {"stick down brakes", {InputEvent::PadAxis(K::PadLeftStickDown, 0.6f)}, 0, -0.6f},
        {"right stick does nothing", {InputEvent::PadAxis(K::PadRightStickUp, 1)}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a trigger or stick pushed in one case would still count in the next.
        Input::Reset();
        Input::ProcessFrame(c.events, kDt);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-6f);
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.vertical, 1e-6f);
    }
}

// Not on the fixture: this test gives PlayerPrefs a store of its own. Each block opens the file
// anew, so what it reads must have come from disk and not from memory.
TEST(BindingsInAProfile, SurviveClosingAndReopeningTheFile) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "paddock-bindings-XXXXXX").string();
    // mkdtemp writes the directory's real name over the six X's in place, so the path may be built
    // only after this.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/profile.sqlite";
    InputBindings mine = InputBindings::Defaults();
    ASSERT_TRUE(mine.Set(A::Throttle, 0, K::T));
    ASSERT_TRUE(mine.Set(A::Pause, 3, K::PadRightStick));
    ASSERT_TRUE(mine.Set(A::LookBack, 2, K::None));
    {
        SqliteStore store(path);
        // Makes sure the store is backed by the file, since otherwise the reopening below would
        // prove nothing.
        ASSERT_TRUE(store.IsPersistent());
        PlayerPrefs::SetStore(&store);
        mine.Store();
        // Detached before the block ends: PlayerPrefs was given the address of a local store,
        // which is destroyed at the brace.
        PlayerPrefs::SetStore(nullptr);
    }  // closed as at quit
    {
        SqliteStore store(path);
        PlayerPrefs::SetStore(&store);
        EXPECT_EQ(InputBindings::Load(), mine);
        EXPECT_EQ(InputBindings::Current(), mine);
        // Only slot 0 was changed, from UpArrow to T; the other three are the defaults, written
        // out as well.
        EXPECT_EQ(PlayerPrefs::GetString(ProfileKeys::BindThrottle),
                  "T,W,PadRightTrigger,PadLeftStickUp");
        // The game reset deletes them with every other key.
        PlayerPrefs::DeleteAll();
        // Current follows the deletion at once, without a new Load or a frame in between.
        EXPECT_EQ(InputBindings::Current(), InputBindings::Defaults());
        PlayerPrefs::SetStore(nullptr);
    }
    {
        SqliteStore store(path);
        PlayerPrefs::SetStore(&store);
        // A third opening shows that the deletion reached the file, too.
        EXPECT_FALSE(PlayerPrefs::HasKey(ProfileKeys::BindThrottle));
        EXPECT_EQ(InputBindings::Load(), InputBindings::Defaults());
        PlayerPrefs::SetStore(nullptr);
    }
    fs::remove_all(dir);
}

TEST(BindingsLabels, ReadAsPrintedOnTheKeysAndTheController) {
    EXPECT_EQ(InputBindings::ControlLabel(K::UpArrow), "UP ARROW");
    EXPECT_EQ(InputBindings::ControlLabel(K::LeftShift), "LEFT SHIFT");
    EXPECT_EQ(InputBindings::ControlLabel(K::Alpha1), "1");
    EXPECT_EQ(InputBindings::ControlLabel(K::W), "W");
    EXPECT_EQ(InputBindings::ControlLabel(K::F10), "F10");
    EXPECT_EQ(InputBindings::ControlLabel(K::PadX), "PAD X");
    EXPECT_EQ(InputBindings::ControlLabel(K::PadLeftShoulder), "PAD LEFT SHOULDER");
    // Labels are not just the key's name in capitals: the D-pad gets its hyphen, and triggers and
    // sticks go without the PAD that buttons carry.
    EXPECT_EQ(InputBindings::ControlLabel(K::PadDpadUp), "D-PAD UP");
    EXPECT_EQ(InputBindings::ControlLabel(K::PadRightTrigger), "RIGHT TRIGGER");
    EXPECT_EQ(InputBindings::ControlLabel(K::PadLeftStickLeft), "LEFT STICK LEFT");
    // A free slot still needs something to show, while the stored form leaves it empty.
    EXPECT_EQ(InputBindings::ControlLabel(K::None), "-");
}

}  // namespace
}  // namespace paddock
