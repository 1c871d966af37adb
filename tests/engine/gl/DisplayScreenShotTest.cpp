// The Display screen as a player sees it: reached from the settings by its button, showing the
// settings in force, and a change made on it applied to the drawing at once. The picture is
// kept as an artefact.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "career/DisplayScreen.h"
#include "career/MenuScript.h"
#include "career/PlayerData.h"
#include "engine/core/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/render/Display.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"

namespace paddock::test {
namespace {

class DisplayScreenShot : public RenderFixture {
  protected:
    void TearDown() override {
        PlayerPrefs::DeleteAll();
        Display::SetOverrides({});
        Display::Apply({});
        RenderFixture::TearDown();
    }
    void Press(const std::string& name) {
        ASSERT_TRUE(UIInput::Press(name)) << name;
        engine_->RunFrames(1);
    }
    MenuScript* Menu() const {
        GameObject* go = GameObject::Find("Menu");
        return go ? go->GetComponent<MenuScript>() : nullptr;
    }
};

TEST_F(DisplayScreenShot, ReachedFromSettingsAndAppliedAtOnce) {
    if (!OpenWindow(1280, 720)) return;
    PlayerPrefs::DeleteAll();
    PlayerData::currency = 0;
    PlayerPrefs::SetString(ProfileKeys::PlayerName, "Mika Laine");
    PlayerPrefs::SetInt(ProfileKeys::ProfileCreated, 1);
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    engine_->RunFrames(1);
    ASSERT_TRUE(Menu());
    ASSERT_EQ(Menu()->menuState, MenuScript::MenuState::Main);
    Press("Settings");
    ASSERT_EQ(Menu()->menuState, MenuScript::MenuState::Settings);
    EXPECT_TRUE(Draw(2).Save("menu_settings.png"));
    Press("Display");
    ASSERT_EQ(Menu()->menuState, MenuScript::MenuState::Display);

    auto* screen = Menu()->GetComponent<DisplayScreen>();
    ASSERT_TRUE(screen);
    Dropdown* sizes = screen->windowSizeDropdown.get();
    ASSERT_TRUE(sizes);
    EXPECT_EQ(sizes->options.size(), screen->sizes().size());
    EXPECT_EQ(sizes->captionText->text, "1280 x 720") << "the size in force is shown";
    EXPECT_EQ(screen->windowModeDropdown->captionText->text, "WINDOWED");
    EXPECT_EQ(screen->qualityDropdown->captionText->text, "MEDIUM");
    EXPECT_EQ(screen->renderScaleText->text, "100 %");

    // The quality list pressed as a player would: open it, pick HIGH.
    Press("Quality");
    Press("Item 2: HIGH");
    EXPECT_EQ(screen->qualityDropdown->captionText->text, "HIGH");
    EXPECT_EQ(Display::current().quality, DisplaySettings::Quality::High);
    EXPECT_EQ(PlayerPrefs::GetString(ProfileKeys::GraphicsQuality), "High");
    screen->renderScaleSlider->SetValue(75);
    engine_->RunFrames(1);
    EXPECT_EQ(screen->renderScaleText->text, "75 %");
    EXPECT_EQ(PlayerPrefs::GetInt(ProfileKeys::RenderScale), 75);

    Picture p = Draw(3);
    EXPECT_EQ(render_->sceneWidth(), 960) << "the garage behind the screen is drawn at 75 %";
    EXPECT_EQ(p.width, 1280);
    EXPECT_GT(p.Contrast(), 0.03f) << "the Display screen is blank";
    EXPECT_TRUE(p.Save("menu_display.png"));

    // Escape (the back key) leads back to the settings.
    Press("Back");
    EXPECT_EQ(Menu()->menuState, MenuScript::MenuState::Settings);
}

}  // namespace
}  // namespace paddock::test
