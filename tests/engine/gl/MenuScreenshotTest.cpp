// The menu as a player sees it, drawn under a virtual screen: the profile form on a first
// start, the main menu, the sponsor cards, the garage and the season's track list, reached by
// pressing the menu's own buttons. Each picture is kept as an artefact to look at.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "career/MenuScript.h"
#include "career/PlayerData.h"
#include "engine/core/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/ui/UIInput.h"

namespace paddock::test {
namespace {

class MenuScreens : public RenderFixture {
  protected:
    void Press(const std::string& name) {
        ASSERT_TRUE(UIInput::Press(name)) << name;
        engine_->RunFrames(1);
    }
    MenuScript::MenuState State() const {
        GameObject* go = GameObject::Find("Menu");
        MenuScript* m = go ? go->GetComponent<MenuScript>() : nullptr;
        return m ? m->menuState : MenuScript::MenuState::Main;
    }
    void Shoot(const std::string& name) {
        Picture p = Draw(3);
        EXPECT_GT(p.Contrast(), 0.03f) << name << " is blank";
        EXPECT_TRUE(p.Save("menu_" + name + ".png")) << name;
    }
};

TEST_F(MenuScreens, ProfileMainSponsorsGarageAndTrackListDraw) {
    if (!OpenWindow(1280, 720)) return;
    PlayerPrefs::DeleteAll();
    PlayerData::currency = 0;
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    engine_->RunFrames(1);
    ASSERT_EQ(State(), MenuScript::MenuState::ProfilePanel);
    Shoot("profile_form");

    ASSERT_TRUE(UIInput::Press("PlayerName"));
    UIInput::TypeText("Mika Laine");
    UIInput::Submit();
    Press("Save");
    Press("ProfileNext");
    ASSERT_EQ(State(), MenuScript::MenuState::Main);
    Shoot("main_menu");

    Press("Career");
    ASSERT_EQ(State(), MenuScript::MenuState::SponsorPanel);
    Shoot("sponsor_panel");
    Press("Sponsor2Accept");
    Press("SponsorNext");
    ASSERT_EQ(State(), MenuScript::MenuState::CarSelection);
    Shoot("garage");

    Press("Select");  // the free car: one not bought can not be raced
    ASSERT_EQ(State(), MenuScript::MenuState::TrackSelection);
    Shoot("track_list");
    PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace paddock::test
