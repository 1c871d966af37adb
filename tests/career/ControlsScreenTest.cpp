// The controls screen of the shipped menu, through its buttons and the keys a test presses: it
// opens from the settings, a cell takes the next key (or controller control), Escape cancels a
// question and then leads back to the settings, shared controls turn both rows red, and
// "RESET TO DEFAULTS" brings the game's keys back. Every change is in the profile at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "career/MenuScript.h"
#include "career/PlayerData.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/IInputSource.h"
#include "platform/input/InputBindings.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UINavigation.h"

namespace paddock::test {
namespace {

using A = InputBindings::Action;

class Feed : public IInputSource {
  public:
    void Poll(std::vector<InputEvent>& events) override {
        events.insert(events.end(), pending.begin(), pending.end());
        pending.clear();
    }
    std::vector<InputEvent> pending;
};

class ControlsScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(ProfileKeys::ProfileCreated, 1);  // opens on the main menu
        PlayerData::currency = 0;
        Time::SetTimeScale(1);
        Resources::ClearCache();
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        o.fixedFrameTime = 0.02f;
        engine_ = std::make_unique<Engine>(o);
        auto feed = std::make_unique<Feed>();
        feed_ = feed.get();
        EngineAssembly::Options parts;
        parts.sound = EngineAssembly::Sound::None;
        parts.inputSources.push_back(std::move(feed));
        EngineAssembly::Assemble(*engine_, std::move(parts));
        ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
        engine_->RunFrames(1);
        menu_ = GameObject::Find("Menu")->GetComponent<MenuScript>();
        ASSERT_NE(menu_, nullptr);
    }
    void TearDown() override {
        engine_.reset();
        PlayerPrefs::DeleteAll();
        Resources::ClearCache();
    }
    void Press(const std::string& name) {
        ASSERT_TRUE(UIInput::Press(name)) << name;
        engine_->RunFrames(1);
    }
    /// A key (or controller button) pressed for a frame, then let go.
    void Tap(KeyCode key) {
        feed_->pending.push_back(InputEvent::Key(key, true));
        engine_->RunFrames(1);
        feed_->pending.push_back(InputEvent::Key(key, false));
        engine_->RunFrames(1);
    }
    Text* Label(const std::string& path) const {
        Transform* t = menu_->controlsPanel->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<Text>() : nullptr;
    }
    std::string Cell(A action, int slot) const {
        Text* t = Label(std::string("Rows/") + ControlsScreen::RowName(action) + "/" +
                        ControlsScreen::CellName(action, slot) + "/Label");
        return t ? t->text : "(no cell)";
    }
    bool Red(A action) const {
        Text* t = Label(std::string("Rows/") + ControlsScreen::RowName(action) + "/Name");
        return t && t->color.r > 0.9f && t->color.g < 0.5f;
    }
    std::string Stored(A action) const {
        return PlayerPrefs::GetString(InputBindings::StoredKey(action));
    }

    std::unique_ptr<Engine> engine_;
    Feed* feed_ = nullptr;
    MenuScript* menu_ = nullptr;
};

TEST_F(ControlsScreenTest, RebindsThroughItsButtonsAndShowsConflicts) {
    ASSERT_EQ(menu_->menuState, MenuScript::MenuState::Main);
    Press("Settings");
    Press("Controls");
    ASSERT_TRUE(menu_->controls().open());
    EXPECT_FALSE(menu_->settingsPanel->activeSelf());
    EXPECT_EQ(Label("Rows/Throttle/Name")->text, "THROTTLE");
    EXPECT_EQ(Cell(A::Throttle, 0), "UP ARROW");
    EXPECT_EQ(Cell(A::Throttle, 2), "RIGHT TRIGGER");
    EXPECT_EQ(Cell(A::Nitro, 1), "-");
    for (int a = 0; a < InputBindings::kActionCount; ++a)
        EXPECT_FALSE(Red(InputBindings::ActionAt(a)));

    // A key cell takes the next key, and it is stored at once.
    Press("ThrottleKey");
    EXPECT_EQ(Cell(A::Throttle, 0), "PRESS A KEY");
    Tap(KeyCode::T);
    EXPECT_EQ(Cell(A::Throttle, 0), "T");
    EXPECT_EQ(Stored(A::Throttle), "T,W,PadRightTrigger,PadLeftStickUp");
    EXPECT_EQ(InputBindings::Current().Get(A::Throttle, 0), KeyCode::T);

    // A controller cell waits through keys for a controller's button or push.
    Press("ThrottleAltPad");
    EXPECT_EQ(Cell(A::Throttle, 3), "PRESS A BUTTON");
    Tap(KeyCode::G);
    EXPECT_EQ(Cell(A::Throttle, 3), "PRESS A BUTTON");
    feed_->pending.push_back(InputEvent::PadAxis(KeyCode::PadRightStickUp, 1));
    engine_->RunFrames(1);
    feed_->pending.push_back(InputEvent::PadAxis(KeyCode::PadRightStickUp, 0));
    engine_->RunFrames(1);
    EXPECT_EQ(Cell(A::Throttle, 3), "RIGHT STICK UP");

    // The camera's key on nitro too: both rows red, the others not.
    Press("NitroAltKey");
    Tap(KeyCode::V);
    EXPECT_EQ(Cell(A::Nitro, 1), "V");
    EXPECT_TRUE(Red(A::Nitro));
    EXPECT_TRUE(Red(A::Camera));
    EXPECT_FALSE(Red(A::Pause));
    EXPECT_FALSE(Label("Prompt")->text.empty());

    // Escape cancels a question and stays on the screen; Backspace clears the cell.
    Press("PauseKey");
    Tap(KeyCode::Escape);
    EXPECT_TRUE(menu_->controls().open());
    EXPECT_FALSE(menu_->controls().waiting());
    EXPECT_EQ(Cell(A::Pause, 0), "ESCAPE");
    Press("NitroAltKey");
    Tap(KeyCode::Backspace);
    EXPECT_EQ(Cell(A::Nitro, 1), "-");
    EXPECT_FALSE(Red(A::Camera));

    // Reset: the stored keys are gone and the game's keys are back.
    Press("ResetControls");
    EXPECT_FALSE(PlayerPrefs::HasKey(InputBindings::StoredKey(A::Throttle)));
    EXPECT_EQ(Cell(A::Throttle, 0), "UP ARROW");
    EXPECT_EQ(Cell(A::Throttle, 3), "LEFT STICK UP");
    EXPECT_EQ(InputBindings::Current(), InputBindings::Defaults());

    // Escape leads back to the settings, and from there to the main menu.
    Tap(KeyCode::Escape);
    EXPECT_FALSE(menu_->controls().open());
    EXPECT_TRUE(menu_->settingsPanel->activeSelf());
    EXPECT_EQ(menu_->menuState, MenuScript::MenuState::Settings);
    Tap(KeyCode::Escape);
    EXPECT_EQ(menu_->menuState, MenuScript::MenuState::Main);
}

TEST_F(ControlsScreenTest, KeysOnAFocusedCellAskAndTheNextKeyIsTheAnswer) {
    Press("Settings");
    Press("Controls");
    // Enter presses the focused cell; the Space that follows is bound, not a second press.
    UINavigation::Focus(
        menu_->controlsPanel->transform()->Find("Rows/Nitro/NitroAltKey")->gameObject());
    Tap(KeyCode::Return);
    EXPECT_EQ(Cell(A::Nitro, 1), "PRESS A KEY");
    Tap(KeyCode::Space);
    EXPECT_EQ(Cell(A::Nitro, 1), "SPACE");
    // Space presses it as well, and Enter is then the answer.
    Tap(KeyCode::Space);
    EXPECT_EQ(Cell(A::Nitro, 1), "PRESS A KEY");
    Tap(KeyCode::Return);
    EXPECT_EQ(Cell(A::Nitro, 1), "RETURN");
    EXPECT_EQ(InputBindings::Current().Get(A::Nitro, 1), KeyCode::Return);
}

TEST_F(ControlsScreenTest, ItsBackButtonLeadsToTheSettingsAndTheGameResetDeletesTheBindings) {
    Press("Settings");
    Press("Controls");
    Press("CameraKey");
    Tap(KeyCode::F2);
    ASSERT_EQ(Stored(A::Camera), "F2,,PadY,");
    Press("Back");
    EXPECT_FALSE(menu_->controls().open());
    EXPECT_EQ(menu_->menuState, MenuScript::MenuState::Settings);

    Press("Reset");  // the game reset, confirmed
    Press("Yes");
    EXPECT_FALSE(PlayerPrefs::HasKey(InputBindings::StoredKey(A::Camera)));
    EXPECT_EQ(InputBindings::Current().Get(A::Camera, 0), KeyCode::V);
}

}  // namespace
}  // namespace paddock::test
