// The menu's state machine: the opening screen, Back on every screen, the profile and the
// driver card, the volume setting, the reset dialog, the links and the loading screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "career/CardUpdateSC.h"
#include "career/PlayerData.h"
#include "career/TextUpdateSC.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIInput.h"

namespace paddock::test {
namespace {

using State = MenuScript::MenuState;

// The opening test goes through this whole list, so a second panel left open beside the expected
// one is noticed. A new screen's panel needs its name here to be covered.
const char* kPanels[] = {
    "mainPanel",    "carSelection",         "trackSelection",   "settingsPanel", "profilePanel",
    "sponsorPanel", "tiresPanel",           "enginePanel",      "staffPanel",    "partnersPanel",
    "wingsPanel",   "playerStandingsPanel", "teamStandingPanel"};

// A championship to continue outranks the profile: with that flag set the track list opens whether
// or not a profile exists. Without it, the profile decides between the main menu and the profile
// form.
TEST_F(MenuTest, OpensOnTheScreenTheStoredProgressAsksFor) {
    struct Case {
        bool profile;
        bool continueChampionship;
        State state;
        const char* panel;
    };
    const Case cases[] = {
        {false, false, State::ProfilePanel, "profilePanel"},  // first start: the scene's state
        {true, false, State::Main, "mainPanel"},
        {true, true, State::TrackSelection, "trackSelection"},  // back from a championship race
        {false, true, State::TrackSelection, "trackSelection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("profile ") + (c.profile ? "yes" : "no") + ", continue " +
                     (c.continueChampionship ? "yes" : "no"));
        PlayerPrefs::DeleteAll();
        if (c.profile) PlayerPrefs::SetInt("PROFILECREATED", 1);
        if (c.continueChampionship) PlayerPrefs::SetInt("CONTINUECHAMPIONSHIP", 1);
        // The time scale is shared by the whole process and outlives a scene, so a pause would
        // freeze the menu unless the menu sets it back to 1.
        Time::SetTimeScale(0);  // a race left paused
        Open();
        EXPECT_EQ(menu().menuState, c.state);
        for (const char* p : kPanels) EXPECT_EQ(Shown(p), std::string(p) == c.panel) << p;
        EXPECT_EQ(Shown("ProfileNextButton"), c.profile);
        // The flag works once: opening the menu uses it up, so the next start goes by the profile
        // again.
        EXPECT_EQ(PlayerPrefs::GetInt("CONTINUECHAMPIONSHIP"), 0);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_TRUE(PlayerPrefs::HasKey("Currency")) << "the first start stores the money";
        EXPECT_EQ(engine_->scene()->name(), "Menu");
    }
}

// One menu is walked through the whole table. A row sets the state directly and refreshes the
// panels, so it does not depend on how the screen is normally reached.
TEST_F(MenuTest, BackLeadsOneScreenUpAndDoesNothingOnThePartScreens) {
    struct Case {
        State from;
        State to;
    };
    const Case cases[] = {
        {State::CarSelection, State::Main},
        {State::TrackSelection, State::CarSelection},
        {State::ProfilePanel, State::Main},
        {State::SponsorPanel, State::Main},
        {State::TiresPanel, State::TiresPanel},
        {State::EnginePanel, State::EnginePanel},
        {State::StaffPanel, State::StaffPanel},
        {State::PartnersPanel, State::PartnersPanel},
        {State::WingsPanel, State::WingsPanel},
        {State::PlayerStandingsPanel, State::CarSelection},
        {State::TeamStandingsPanel, State::CarSelection},
        {State::Settings, State::Main},  // last: only leaving the settings stores the volume
    };
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        menu().menuState = c.from;
        menu().UpdateUIPanels();
        menu().Back();
        EXPECT_EQ(menu().menuState, c.to);
        EXPECT_FALSE(engine_->quitRequested());
        // Once stored, the key stays for the rest of the test, so a row placed after Settings
        // would find it and fail.
        EXPECT_EQ(PlayerPrefs::HasKey("Sound"), c.from == State::Settings);
    }
    // The carSelection hub keeps the driver table beside it, the team screen the team table.
    menu().menuState = State::TeamStandingsPanel;
    menu().UpdateUIPanels();
    EXPECT_TRUE(Shown("carSelection"));
    EXPECT_TRUE(Shown("teamStandingPanel"));
    EXPECT_FALSE(Shown("playerStandingsPanel"));
}

TEST_F(MenuTest, BackOnTheMainMenuAndEscapeQuit) {
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    Open();
    menu().Back();
    EXPECT_TRUE(engine_->quitRequested());

    // Opening again brings a new engine, so the quit request of the first half does not carry
    // over.
    Open();
    menu().ToSettings();
    // The key press is given straight to Input and Update is called by hand, with no engine frame
    // between them, so the menu sees exactly this press.
    Input::ProcessFrame({InputEvent::Key(KeyCode::Escape, true)}, 0.016f);
    menu().Update();  // Escape is Back: settings to the main menu
    EXPECT_EQ(menu().menuState, State::Main);
    // The input state is shared between tests. Without the reset, Escape would still count as held
    // in the next one.
    Input::Reset();
}

// Next moves the car on show but not the stored choice. From the stored 1 it goes to 2, and Back
// returns to 1.
TEST_F(MenuTest, BackOnTheCarSelectionDropsAnUnconfirmedBrowse) {
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    PlayerPrefs::SetInt("ISSPONSORCHOOSEN", 1);
    PlayerPrefs::SetInt("PlayerVehicleIndex", 1);
    PlayerPrefs::SetInt("Falcon", 1);  // bought
    Open();
    EXPECT_EQ(menu().playerVehicleIndex(), 1);
    EXPECT_TRUE(Shown("Car1"));
    EXPECT_FALSE(Shown("Car0"));
    menu().ToCarSelection();
    menu().Next();
    // The name label and the display cars follow the new index when the menu refreshes.
    Frames(1);
    EXPECT_EQ(menu().playerVehicleIndex(), 2);
    EXPECT_EQ(TextOf("carName"), "Apex");
    EXPECT_TRUE(Shown("Car2"));
    EXPECT_FALSE(Shown("Car1"));
    menu().Back();
    EXPECT_EQ(menu().playerVehicleIndex(), 1);
    EXPECT_EQ(menu().menuState, State::Main);
}

TEST_F(MenuTest, TheVolumeIsHeardAtOnceButStoredOnlyWhenTheSettingsAreLeft) {
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    Open();
    // This reference belongs to the scene of the first engine. The second Open destroys that
    // scene, which is why the slider is looked up again at the end.
    Slider& volume = *Object("Volume").GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume.value(), 1) << "no stored volume reads as full";
    menu().ToSettings();
    volume.SetValue(0.3f);
    Frames(1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    // Moving the slider changes the sound but not the store, so a game closed on this screen would
    // keep the old volume.
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound"));
    menu().Back();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound"), 0.3f);

    Open();  // a restart puts the slider where it was left
    EXPECT_FLOAT_EQ(Object("Volume").GetComponent<Slider>()->value(), 0.3f);
}

// A stored name without PROFILECREATED is enough to fill the field but not to show the next
// button: that depends on the flag, which saving sets.
TEST_F(MenuTest, SavingTheProfileStoresItAndFillsTheDriverCard) {
    PlayerPrefs::SetString("PlayerName", "Old Name");
    Open();
    InputField& name = *Object("PlayerNameField").GetComponent<InputField>();
    EXPECT_EQ(name.text(), "Old Name") << "a stored name is put into the field";
    EXPECT_FALSE(Shown("ProfileNextButton"));
    name.SetText("Mika Laine");
    Object("TeamNameField").GetComponent<InputField>()->SetText("");  // stored as typed, empty
    Object("Gender").GetComponent<Text>()->text = "Female";
    Object("Age").GetComponent<Text>()->text = "27";
    Object("Nation").GetComponent<Dropdown>()->SetValue(2);
    // The gender is stored twice: its text under Gender and the option's index under GenderValue.
    // The text goes on the card, the index picks the picture.
    Object("GenderDropdown").GetComponent<Dropdown>()->SetValue(1);

    menu().Savebutton();
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Mika Laine");
    EXPECT_TRUE(PlayerPrefs::HasKey("TeamName"));
    EXPECT_EQ(PlayerPrefs::GetString("TeamName"), "");
    EXPECT_EQ(PlayerPrefs::GetString("Gender"), "Female");
    EXPECT_EQ(PlayerPrefs::GetString("Age"), "27");
    EXPECT_EQ(PlayerPrefs::GetInt("Nation"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("GenderValue"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PROFILECREATED"), 1);
    EXPECT_EQ(TextOf("cardDriverName"), "Mika Laine");
    EXPECT_EQ(TextOf("cardGender"), "Female");
    EXPECT_EQ(TextOf("cardAge"), "27");
    // Pictures are compared by identity, so Load must return the very texture the menu holds.
    // Nation 2 and gender 1 both lead to Pics/C, as the two lists number their pictures
    // differently: gender 0 is Pics/B.
    EXPECT_EQ(Object("cardNation").GetComponent<Image>()->sprite,
              Resources::Load<Texture2D>("Pics/C"));
    EXPECT_EQ(Object("Gender_Image").GetComponent<Image>()->sprite,
              Resources::Load<Texture2D>("Pics/C"));
    EXPECT_EQ(menu().menuState, State::ProfilePanel) << "saving keeps the form open";
    // The button is refreshed by the frame, not by the save itself.
    Frames(1);
    EXPECT_TRUE(Shown("ProfileNextButton"));

    // The next button stores what is chosen at that moment, then opens the main menu.
    Object("GenderDropdown").GetComponent<Dropdown>()->SetValue(0);
    // The dropdown was changed after the save, so the stored 1 is out of date. The call has to
    // store 0 and change the picture before it leaves the form.
    menu().Profilenextbutton();
    EXPECT_EQ(PlayerPrefs::GetInt("GenderValue"), 0);
    EXPECT_EQ(Object("Gender_Image").GetComponent<Image>()->sprite,
              Resources::Load<Texture2D>("Pics/B"));
    EXPECT_EQ(menu().menuState, State::Main);
    EXPECT_TRUE(Shown("mainPanel"));
}

// A reset does two things to the store: the money and the opponents' points are written as 0,
// while the other keys checked here are removed. The seeded values cover the profile, sponsor,
// parts and championship, so a group that is left out shows up.
TEST_F(MenuTest, TheResetDialogClearsEverythingAndOpensTheFirstStartAgain) {
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    PlayerPrefs::SetString("PlayerName", "Mika");
    PlayerPrefs::SetInt("ISSPONSORCHOOSEN", 1);
    PlayerPrefs::SetInt("SPONSOR2CHOOSEN", 1);
    PlayerPrefs::SetInt("TIRESET1BUYED", 1);
    PlayerPrefs::SetFloat("TOPSPEED", 50);
    PlayerPrefs::SetInt("TRACK1PLAYED", 1);
    PlayerPrefs::SetInt("opponent18points", 45);
    PlayerPrefs::SetInt("Currency", 12345);
    Open();
    EXPECT_EQ(PlayerData::currency, 12345);

    menu().ResetGame();
    EXPECT_TRUE(Shown("DialogPanel"));
    // Opening the dialog changes nothing yet; No must close it with the seeded values still in
    // place.
    menu().DialogNoButton();
    EXPECT_FALSE(Shown("DialogPanel"));
    EXPECT_EQ(PlayerPrefs::GetInt("ISSPONSORCHOOSEN"), 1) << "no keeps everything";

    menu().ResetGame();
    {
        LogCapture log;
        menu().DialogYesButton();
        EXPECT_TRUE(log.Contains("Player data has been reset."));
    }
    EXPECT_EQ(PlayerData::currency, 0);
    // The default of -1 tells a stored 0 from a missing key, which would otherwise read the same.
    // The loop below does this for opponents 1 to 18.
    EXPECT_EQ(PlayerPrefs::GetInt("Currency", -1), 0);
    for (int n = 1; n <= 18; ++n) {
        EXPECT_EQ(PlayerPrefs::GetInt("opponent" + std::to_string(n) + "points", -1), 0) << n;
    }
    for (const char* key : {"PROFILECREATED", "PlayerName", "ISSPONSORCHOOSEN", "SPONSOR2CHOOSEN",
                            "TIRESET1BUYED", "TOPSPEED", "TRACK1PLAYED"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    }
    Frames(2);  // the menu is loaded afresh at the end of the frame
    EXPECT_EQ(menu().menuState, State::ProfilePanel);
    EXPECT_TRUE(Shown("profilePanel"));
    EXPECT_FALSE(Shown("ProfileNextButton"));
    EXPECT_TRUE(menu().raceTracks[1].locked) << "the reloaded list starts from the scene again";
}

// On an empty store the starting money is below the price of tire set 1, and that is what opens
// the dialog.
TEST_F(MenuTest, TheNotEnoughMoneyDialogClosesWithOk) {
    Open();
    menu().BuyTireSet1();
    EXPECT_TRUE(Shown("notEnoughMoneyDialogPanel"));
    menu().NotEnoughMoneyDialogOkButton();
    EXPECT_FALSE(Shown("notEnoughMoneyDialogPanel"));
}

TEST_F(MenuTest, LinksOpenTheirSetAddressesAndNothingElse) {
    std::vector<std::string> opened;
    // The opener takes the place of the real browser and records what it is asked to open. It
    // holds a reference to the local list, so it must be removed before the test ends.
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Open();
    menu().ToFacebook();
    menu().ToTwitter();
    {
        LogCapture log;
        menu().ToMoregames();  // the fixture's third address is no web address
        EXPECT_TRUE(log.ContainsSubstring("Refused to open"));
    }
    // The exact list is compared, so a refused address that still reached the opener would show up
    // as a third entry.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://social.example/paddock",
                                                "https://micro.example/paddock"}));
    menu().linksResource = "Settings/Missing";
    {
        LogCapture log;
        // Start is called again by hand because that is where the menu reads its link settings;
        // changing the name alone has no effect on addresses already loaded.
        menu().Start();
        EXPECT_TRUE(log.ContainsSubstring("no settings"));
    }
    menu().ToFacebook();
    EXPECT_EQ(opened.size(), 2u) << "without settings the links do nothing";
    Application::SetUrlOpener(nullptr);
}

// The same menu goes through the four rows. The last one repeats the first, to show that buttons
// hidden by a bad resource come back.
TEST_F(MenuTest, ALinkButtonShowsOnlyWhileItsLinkHasAnAddress) {
    struct Case {
        const char* resource;
        bool facebook, twitter, moregames;
    };
    const Case cases[] = {
        {"Settings/Links", true, true, true},      // all three set (one is refused when pressed)
        {"Settings/OneLink", false, true, false},  // an empty address and a missing one
        {"Settings/Missing", false, false, false},
        {"Settings/Links", true, true, true},  // and back, once addresses are set again
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        menu().linksResource = c.resource;
        LogCapture log;  // the missing settings are reported
        // Start reads the named settings and sets the three buttons at once, so no frame is needed
        // before the checks.
        menu().Start();
        EXPECT_EQ(Shown("Facebook"), c.facebook);
        EXPECT_EQ(Shown("Twitter"), c.twitter);
        EXPECT_EQ(Shown("MoreGames"), c.moregames);
    }
}

// Touch needs a touch screen, and tilt needs a touch screen and an accelerometer together. The pad
// with a motion sensor has just the second and gets neither.
TEST_F(MenuTest, TouchAndTiltAreOfferedOnlyOnATouchScreen) {
    struct Case {
        const char* machine;
        InputDevices devices;
        bool touch, tilt;
    };
    const Case cases[] = {
        {"desktop", {.keyboard = true, .gamepads = 1}, false, false},
        {"headless", {}, false, false},
        // A pad's motion sensor is an accelerometer, but nothing there is touched.
        {"desktop with a motion pad",
         {.keyboard = true, .gamepads = 1, .accelerometer = true},
         false,
         false},
        {"tablet without a tilt sensor", {.touchScreen = true}, true, false},
        {"phone", {.touchScreen = true, .accelerometer = true}, true, true},
        {"desktop again", {.keyboard = true}, false, false},
    };
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    Open();
    menu().ToSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        Input::SetDevices(c.devices);
        // The devices may change while the menu is open, and the next frame must take that up. The
        // final desktop row checks that the options shown for the phone are hidden again.
        Frames(1);
        EXPECT_EQ(Shown("Touch"), c.touch);
        EXPECT_EQ(Shown("Tilt"), c.tilt);
        // The caption would stand alone without a control below it, so it shows when at least one
        // of the two does.
        EXPECT_EQ(Shown("ControlsCaption"), c.touch || c.tilt);
    }
    // The device list is shared state, so it is emptied for the tests that follow.
    Input::SetDevices({});
}

TEST_F(MenuTest, LinkSettingsThatAreAFolderOrNamedWithANulAreRefused) {
    Open();
    // A NUL would end the name at "Settings", which is a folder.
    for (const std::string& resource :
         {std::string("Settings/Folder"), std::string("Settings\0", 9)}) {
        // The second name is built with its length, eight letters and the NUL making 9. Without
        // the length the string would end before the NUL and the case would test the plain folder
        // name.
        menu().linksResource = resource;
        LogCapture log;
        menu().Start();
        EXPECT_TRUE(log.ContainsSubstring("Menu links: ")) << resource;
        EXPECT_TRUE(log.ContainsSubstring("the link buttons are hidden")) << resource;
    }
    // After a refusal no address from the first, good load may be left behind.
    EXPECT_TRUE(menu().LinkAddress("facebook").empty());
}

// Loading is spread over frames. While the menu is still the active scene, the number it reports
// must match its bar, and the track's scene then takes over.
TEST_F(MenuTest, TheLoadingScreenShowsTheProgressUntilTheTrackSceneIsActive) {
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    Open();
    menu().ToTrackSelection();
    menu().LoadTrack();
    EXPECT_TRUE(Shown("ProgressPanel"));
    Slider* bar = Object("ProgressBar").GetComponent<Slider>();
    float last = -1;
    // The limit of 300 frames keeps a load that hangs from blocking the run; the scene check after
    // the loop then fails. The bar is read before the frame runs, since that frame may replace the
    // scene and destroy it.
    for (int i = 0; i < 300 && SceneName() == "Menu"; ++i) {
        last = bar->value();
        EXPECT_EQ(menu().loadProgress, static_cast<int>(bar->value()));
        Frames(1);
    }
    EXPECT_EQ(SceneName(), "FixtureTrack");
    // The start value of -1 is replaced only inside the loop, so this shows that the loading
    // screen was seen for at least one pass.
    EXPECT_GE(last, 0);
}

// The card and the car are built by hand in the open menu scene, so an engine frame updates them
// like objects of the scene. The store is filled after they exist and before that frame.
TEST_F(MenuTest, CardAndCarDecalsFollowTheStoredProfile) {
    Open();
    GameObject* card = GameObject::Create("Card");
    Text* driver = card->AddComponent<Text>();
    Image* flag = card->AddComponent<Image>();
    auto* cu = card->AddComponent<CardUpdateSC>();
    cu->cardDriverName = driver;
    cu->cardNation = flag;
    cu->cardNationImages = {Resources::Load<Texture2D>("Pics/A"),
                            Resources::Load<Texture2D>("Pics/B")};

    GameObject* car = GameObject::Create("Car");
    auto* decals = car->AddComponent<TextUpdateSC>();
    GameObject* door = GameObject::Create("Door");
    decals->RightDoorPlayerName = door->AddComponent<TextMesh>();
    GameObject* window = GameObject::Create("Window");
    decals->BackWindowTeamName = window->AddComponent<TextMesh>();
    GameObject* bumper = GameObject::Create("Bumper");
    auto* bumperRenderer = bumper->AddComponent<MeshRenderer>();
    // The flag is drawn as the main texture of the bumper's material, so the renderer needs a
    // material before the first update.
    bumperRenderer->SetSharedMaterial(std::make_shared<Material>());
    decals->LeftBumperFlag = bumperRenderer;
    // The card and the decals share one list of two pictures, so nation 1 must give the same
    // texture on both.
    decals->NationImages = cu->cardNationImages;

    PlayerPrefs::SetString("PlayerName", "Ana");
    PlayerPrefs::SetString("TeamName", "Blue Team");
    PlayerPrefs::SetInt("Nation", 1);
    Frames(1);
    EXPECT_EQ(driver->text, "Ana");
    EXPECT_EQ(flag->sprite, cu->cardNationImages[1]);
    EXPECT_EQ(decals->RightDoorPlayerName->text, "Ana");
    EXPECT_EQ(decals->BackWindowTeamName->text, "Blue Team");
    EXPECT_EQ(bumperRenderer->material()->mainTexture, cu->cardNationImages[1]);

    // The list has indexes 0 and 1. An index of 7 must neither read past its end nor clear the
    // picture, so the flag of nation 1 remains.
    PlayerPrefs::SetInt("Nation", 7);  // no such option: the pictures stay
    Frames(1);
    EXPECT_EQ(flag->sprite, cu->cardNationImages[1]);
}

}  // namespace
}  // namespace paddock::test
