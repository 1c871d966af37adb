// The shipped Menu scene walked with the keys: each screen opens with the focus on its main
// action, and Escape closes an open list or dialog before it leads back, and leaves the part
// screens through their own button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "career/MenuScript.h"
#include "career/PlayerData.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/UINavigation.h"

namespace paddock::test {
namespace {

using State = MenuScript::MenuState;

// Each test gets its own engine over the shipped content. Preferences, money, time scale, resource
// cache and navigation are reached through static calls and outlive an engine, so both ends of a
// test clear them and the order of tests does not matter.
class MenuNavigation : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        PlayerData::currency = 0;
        Time::SetTimeScale(1);
        Resources::ClearCache();
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        o.fixedFrameTime = 0.02f;
        engine_ = std::make_unique<Engine>(o);
        // The engine is assembled without sound and without input, so key presses reach the menu
        // only through Key below.
        EngineAssembly::Assemble(*engine_, {.sound = EngineAssembly::Sound::None, .input = false});
        UINavigation::Reset();
    }
    void TearDown() override {
        engine_.reset();
        Input::Reset();
        UINavigation::Reset();
        PlayerPrefs::DeleteAll();
        Resources::ClearCache();
    }
    // The two flags are stored before the load because the menu picks its first screen from the
    // preferences as it starts. With them it opens on the main menu. The returned reference is
    // good only while this scene stays loaded.
    MenuScript& Open(bool profile) {
        if (profile) {
            PlayerPrefs::SetInt("PROFILECREATED", 1);
            PlayerPrefs::SetInt("ISSPONSORCHOOSEN", 1);
        }
        EXPECT_TRUE(engine_->LoadSceneNow("Menu"));
        engine_->RunFrames(1);
        return *GameObject::Find("Menu")->GetComponent<MenuScript>();
    }
    // A key as the input system hands it on: to Input for the frame and to the navigation.
    void Key(KeyCode k) {
        // Press and release fall into one frame, so the key is not held over into the next; 0.02
        // matches the engine's fixed frame time.
        Input::ProcessFrame({InputEvent::Key(k, true), InputEvent::Key(k, false)}, 0.02f);
        UINavigation::BeginFrame({}, 0.02f);
        UINavigation::KeyDown(k, false, false);
        engine_->RunFrames(1);
        // An empty frame follows so that frames run later do not see this key press again.
        Input::ProcessFrame({}, 0.02f);
    }
    // With nothing focused this gives a readable word instead of following a null pointer, so a
    // failed comparison still says what happened.
    std::string Focused() const {
        GameObject* go = UINavigation::focused();
        return go ? go->name : "(none)";
    }
    std::unique_ptr<Engine> engine_;
};

TEST_F(MenuNavigation, EveryScreenOpensOnItsMainAction) {
    MenuScript& menu = Open(true);
    const struct {
        void (MenuScript::*open)();
        State state;
        const char* focus;
    } screens[] = {
        {&MenuScript::ToProfilePanel, State::ProfilePanel, "PlayerName"},
        {&MenuScript::ToSettings, State::Settings, "Volume"},
        {&MenuScript::ToCarSelection, State::CarSelection, "Select"},
        {&MenuScript::ToTrackSelection, State::TrackSelection, "Race"},
        {&MenuScript::toTiresPanel, State::TiresPanel, "Buy"},
        {&MenuScript::ToStaffpanel, State::StaffPanel, "Back"},  // its only button
    };
    EXPECT_EQ(Focused(), "Career") << "the main menu's first button";
    // The screens are opened straight after one another and checked without running a frame, so
    // each call has to set the state and move the focus itself, replacing the focus of the screen
    // before.
    for (const auto& s : screens) {
        (menu.*s.open)();
        EXPECT_EQ(menu.menuState, s.state);
        EXPECT_EQ(Focused(), s.focus) << static_cast<int>(s.state);
    }
    // The garage and the track list keep left and right for browsing.
    menu.ToCarSelection();
    EXPECT_FALSE(UINavigation::horizontalMovesFocus());
    // A form opened right after the garage shows that the browsing mode is switched back and does
    // not stick.
    menu.ToSettings();
    EXPECT_TRUE(UINavigation::horizontalMovesFocus());
}

TEST_F(MenuNavigation, EscapeClosesAListOrADialogFirstAndLeavesThePartScreensByTheirButton) {
    MenuScript& menu = Open(true);
    menu.ToProfilePanel();
    // The profile screen opens on the name field, so the focus is moved by hand for Return to
    // reach the dropdown.
    UINavigation::Focus(GameObject::Find("NationDropdown"));
    Key(KeyCode::Return);
    auto* nation = GameObject::Find("NationDropdown")->GetComponent<Dropdown>();
    // With the list closed, the first Escape would already leave the screen and the checks below
    // would mean nothing.
    ASSERT_TRUE(nation->IsExpanded());
    Key(KeyCode::Escape);
    EXPECT_FALSE(nation->IsExpanded());
    EXPECT_EQ(menu.menuState, State::ProfilePanel) << "the list closed, the form stays";
    Key(KeyCode::Escape);
    EXPECT_EQ(menu.menuState, State::Main);

    menu.ToSettings();
    // The reset only asks at this point: the dialog lies over the settings screen, whose state
    // stays, and closing it has to hand the focus back to that screen's main control.
    menu.ResetGame();
    EXPECT_EQ(Focused(), "No") << "the safe answer first";
    Key(KeyCode::Escape);
    EXPECT_FALSE(menu.DialogPanel->activeSelf());
    EXPECT_EQ(menu.menuState, State::Settings);
    EXPECT_EQ(Focused(), "Volume");

    // The first part screen is opened from the settings and the later ones from the garage. All
    // must end in the garage, so Escape follows the screen's own way out and not simply the
    // previous screen.
    for (auto open :
         {&MenuScript::toTiresPanel, &MenuScript::toEnginePanel, &MenuScript::ToWingspanel,
          &MenuScript::ToStaffpanel, &MenuScript::ToPartnersPanel}) {
        (menu.*open)();
        Key(KeyCode::Escape);
        EXPECT_EQ(menu.menuState, State::CarSelection) << "through its GARAGE button";
    }
}

}  // namespace
}  // namespace paddock::test
