// The shipped menu scene and the way into a race and back: buttons pressed by name through the
// profile, the sponsor, the garage and the track list launch the first Grand Prix behind the
// loading screen with the chosen preferences; the race's post-race flow returns to the menu on
// the track list with the next Grand Prix unlocked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "career/CardUpdateSC.h"
#include "career/MenuScript.h"
#include "career/Menu_RaceTypeSelection.h"
#include "career/PlayerData.h"
#include "career/TrackInfo.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/sqlite/SqliteStore.h"
#include "hud/RaceUI.h"
#include "hud/SpeedUnits.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Utf8.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UIInput.h"
#include "race/RaceManager.h"
#include "vehicle/Car_Controller.h"

namespace paddock::test {
namespace {

// Every test starts with empty preferences and no money, so it stores the flags it needs before
// loading the menu. Tests then act through named buttons and run frames to let the scripts
// respond.
class MenuScene : public ::testing::Test {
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
        EngineAssembly::Assemble(*engine_, {.sound = EngineAssembly::Sound::None, .input = false});
    }
    void TearDown() override {
        // Reset here and not at the end of the race test, because a failed ASSERT leaves a test
        // early and the flag would then drive the player's car in the next one.
        RaceManager::playerAutopilot = false;
        engine_.reset();
        PlayerPrefs::DeleteAll();
        Resources::ClearCache();
    }
    std::string SceneName() const { return Scene::active() ? Scene::active()->name() : ""; }
    // Looked up anew on each call because loading a scene replaces its objects. It is null where
    // no Menu object exists, so a pointer taken from it must not be kept across a scene change.
    MenuScript* Menu() const {
        GameObject* go = GameObject::Find("Menu");
        return go ? go->GetComponent<MenuScript>() : nullptr;
    }
    // A failed ASSERT here ends only this helper, not the calling test. That is why the tests
    // assert the menu state after the presses that matter.
    void Press(const std::string& name) {
        ASSERT_TRUE(UIInput::Press(name)) << name;
        engine_->RunFrames(1);
    }
    // The name is checked before each frame, so it returns at once if the scene is already active.
    // The limit of 600 frames is 12 seconds of game time (600 x 0.02), after which the result is
    // false instead of an endless wait.
    bool RunUntilScene(const std::string& name) {
        for (int i = 0; i < 600 && SceneName() != name; ++i) engine_->RunFrames(1);
        return SceneName() == name;
    }
    std::unique_ptr<Engine> engine_;
};

TEST_F(MenuScene, TheBuildListStartsWithTheMenuWhichLoadsWholeAndOpensOnTheProfile) {
    // This has to stop the test, since front() on an empty list is undefined.
    ASSERT_FALSE(engine_->buildList().names().empty());
    EXPECT_EQ(engine_->buildList().names().front(), "Menu");
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    engine_->RunFrames(1);
    MenuScript* menu = Menu();
    ASSERT_NE(menu, nullptr);
    // No profile flag is stored, so the menu asks for the profile first.
    EXPECT_EQ(menu->menuState, MenuScript::MenuState::ProfilePanel);
    EXPECT_EQ(menu->raceTracks.size(), 10u);
    EXPECT_GE(menu->menuCars.size(), 3u);
    for (size_t i = 0; i < menu->raceTracks.size(); ++i) {
        // A new player has only the first Grand Prix open: index 0 is unlocked, 1 to 9 are locked.
        EXPECT_EQ(menu->raceTracks[i].locked, i > 0) << i;
        EXPECT_FALSE(menu->raceTracks[i].sceneName.empty());
        EXPECT_NE(menu->raceTracks[i].trackMap, nullptr);
    }
    for (const MenuScript::MenuCar& car : menu->menuCars) {
        // Each garage car needs two things: a template under PlayerCars for the race and a model
        // in the menu scene. A car added to only one of them fails here.
        EXPECT_NE(Resources::LoadTemplate("PlayerCars/" + car.resourceName), nullptr) << car.name;
        EXPECT_NE(car.car.get(), nullptr);
    }
    // The pictures and the dropdown entries must stay equal in number, so a nation or gender added
    // to one list needs its counterpart in the other.
    EXPECT_EQ(menu->cardNationImages.size(), menu->Nation->options.size());
    EXPECT_EQ(menu->GenderImages.size(), menu->Gender_Dropdown->options.size());
}

TEST_F(MenuScene, ButtonsLaunchTheFirstGrandPrixAndThePostRaceFlowReturnsToTheNextTrack) {
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    engine_->RunFrames(1);

    // Profile.
    ASSERT_TRUE(UIInput::Press("PlayerName"));
    // The text goes to the field pressed just before, and Submit ends the entry before Save stores
    // the name.
    UIInput::TypeText("Mika Laine");
    UIInput::Submit();
    Press("Save");
    Press("ProfileNext");
    ASSERT_EQ(Menu()->menuState, MenuScript::MenuState::Main);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Mika Laine");

    // Career: sign a sponsor, buy the first engine with the fee and earlier winnings, pick the
    // car.
    Press("Career");
    ASSERT_EQ(Menu()->menuState, MenuScript::MenuState::SponsorPanel);
    Press("Sponsor2Accept");
    // The fee is read from the menu and not written as a number, so the sponsor's terms can change
    // without breaking the sums below.
    const int fee = Menu()->MainSponsorFirstPayment;
    EXPECT_GT(fee, 0);
    EXPECT_EQ(PlayerData::currency, fee);
    Press("SponsorNext");
    ASSERT_EQ(Menu()->menuState, MenuScript::MenuState::CarSelection);
    // Exactly the price is added, so after the purchase the balance must be the fee again: fee +
    // cost - cost.
    PlayerData::AddCurrency(Menu()->EngineSet1Cost);
    Press("Engine");
    Press("Buy");  // engine set 1, the only buy button shown
    EXPECT_EQ(PlayerData::currency, fee);
    // The purchase is stored as a bonus of 50, which the race car is expected to carry further
    // down.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TOPSPEED"), 50.0f);
    Press("Back");  // the part screens lead back to the garage with their own button
    ASSERT_EQ(Menu()->menuState, MenuScript::MenuState::CarSelection);
    Press("Next");
    Press("Select");  // the Falcon was not bought: it can not be raced
    ASSERT_EQ(Menu()->menuState, MenuScript::MenuState::CarSelection);
    Press("Prev");
    Press("Select");  // the free car
    ASSERT_EQ(Menu()->menuState, MenuScript::MenuState::TrackSelection);
    Press("Minus");  // race type stays Circuit at its lower limit
    // Laps and opponents are set directly on the selector to keep the race short. This must happen
    // before Race is pressed, as the values are expected in the preferences once the track has
    // loaded.
    Menu_RaceTypeSelection* selector = Menu()->GetComponent<Menu_RaceTypeSelection>();
    selector->laps = 2;
    selector->opponents = 3;
    RaceManager::playerAutopilot = true;  // the computer drives the player's race
    // Taken after the sponsor's fee and the engine purchase, so the difference at the finish is
    // the race's total alone.
    const int moneyAtTheStart = PlayerData::currency;
    Press("Race");
    EXPECT_TRUE(GameObject::Find("ProgressPanel") != nullptr) << "the loading screen shows";

    ASSERT_TRUE(RunUntilScene("solenne_bowl"));
    EXPECT_EQ(PlayerPrefs::GetString("PlayerCar"), "Sprint");
    EXPECT_EQ(PlayerPrefs::GetInt("Laps"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Opponents"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("RaceType"), 1);
    // The race's scripts get two frames to start before their results are read.
    engine_->RunFrames(2);
    RaceManager* race = RaceManager::instance.get();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->totalLaps, 2);
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    Car_Controller* car = player->GetComponent<Car_Controller>();
    ASSERT_NE(car, nullptr);
    // Compared with the car's own starting value, so a change in the car's tuning does not matter;
    // only the stored 50 has to be added, and only once.
    EXPECT_FLOAT_EQ(car->topSpeed, car->topSpeedStart + 50.0f) << "the engine set reaches the race";

    // Grand Prix 1 raced to the player's finish, then the post-race panels back to the menu.
    ASSERT_NE(RaceUI::instance.get(), nullptr);
    EXPECT_EQ(RaceUI::instance->TrackNumber, 1) << "the first Grand Prix carries its number";
    // The limit is 400 seconds of game time (20000 x 0.02). The loop also ends when that runs out,
    // so the ASSERT after it tells a finish from a timeout.
    for (int i = 0; i < 20000 && !race->raceCompleted; ++i) engine_->RunFrames(1);
    ASSERT_TRUE(race->raceCompleted) << "the player finished two laps under the computer";
    // Two laps are 7.8 km, and covering them in 90 seconds would need an average of 312 km/h. A
    // smaller time would mean that the race ended without being driven.
    EXPECT_GT(Time::time(), 90.0f) << "two laps of a 3.9 km track take over a minute and a half";
    EXPECT_EQ(PlayerPrefs::GetInt("TRACK1PLAYED"), 1);
    EXPECT_EQ(PlayerData::currency, moneyAtTheStart + RaceUI::instance->Total_Amount)
        << "the race's total is settled into the money";
    // With a total of zero the sum above would hold even if nothing had been paid out.
    EXPECT_NE(RaceUI::instance->Total_Amount, 0);
    engine_->RunFrames(1);
    // The button has the same name on all four steps. It is pressed directly and not through the
    // helper, so that a missing one ends the test and names the step.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(UIInput::Press("Next")) << "post-race step " << i;
        engine_->RunFrames(1);
    }
    ASSERT_TRUE(RunUntilScene("Menu"));
    engine_->RunFrames(1);
    MenuScript* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuState, MenuScript::MenuState::TrackSelection);
    EXPECT_EQ(PlayerPrefs::GetInt("CONTINUECHAMPIONSHIP"), 0);
    // One race opens exactly one more track: the first is played, the second unlocked, the third
    // still locked.
    EXPECT_TRUE(menu->raceTracks[0].played);
    EXPECT_FALSE(menu->raceTracks[1].locked);
    EXPECT_TRUE(menu->raceTracks[2].locked);
    EXPECT_FALSE(GameObject::Find("Race")) << "the raced track has no race button";
    Press("Next");
    EXPECT_NE(GameObject::Find("Race"), nullptr) << "the next Grand Prix can be raced";
    // The time scale is shared by all scenes, so a value left by the race would carry over into
    // the menu.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(MenuScene, NamesInEveryScriptAreTypedStoredInTheProfileAndComeBackUnchanged) {
    namespace fs = std::filesystem;
    // The process number in the name keeps test runs working at the same time from sharing one
    // file.
    const fs::path file =
        fs::temp_directory_path() / ("paddock-names-" + std::to_string(getpid()) + ".sqlite");
    struct Case {
        std::string typed, kept;
    };
    const Case cases[] = {
        {"Łukasz Żółć", "Łukasz Żółć"},
        {"Σπύρος Παπαδόπουλος", "Σπύρος Παπαδόπουλος"},     // 19 code points, 36 bytes
        {"Дмитрий Александрович", "Дмитрий Александрови"},  // cut at 20 code points
        {"李小龍 Nguyễn 🏎🏎🏎", "李小龍 Nguyễn 🏎🏎🏎"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each name starts without a file from the one before; removing a file that does not exist
        // is no error.
        fs::remove(file);
        {
            // The inner block destroys this store before the file is opened again, so what is read
            // afterwards must have come through the file.
            SqliteStore store(file.string());
            ASSERT_TRUE(store.IsPersistent());
            PlayerPrefs::SetStore(&store);
            ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
            engine_->RunFrames(1);
            ASSERT_TRUE(UIInput::Press("PlayerName"));
            UIInput::TypeText(c.typed);
            UIInput::Submit();
            Press("Save");
            EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), c.kept);
            // The limit counts code points, not bytes: the Russian name has 21 and loses its last
            // letter, while the 20 that are kept still take 39 bytes.
            EXPECT_LE(Utf8::Length(PlayerPrefs::GetString("PlayerName")), 20u);
            // PlayerPrefs was given the address of a local store, so it must be detached before
            // the block ends and destroys that store.
            PlayerPrefs::SetStore(nullptr);
        }
        // A restart: the profile from the file, the name back in its field and on the card.
        SqliteStore reopened(file.string());
        // Read from the store itself before the menu loads, so a failure here points to the
        // storage and a later one to the menu.
        EXPECT_EQ(reopened.GetString("PlayerName"), c.kept);
        PlayerPrefs::SetStore(&reopened);
        ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
        engine_->RunFrames(1);
        ASSERT_TRUE(Menu()->playerNameField);
        EXPECT_EQ(Menu()->playerNameField->text(), c.kept);
        // The main menu's driver card, where a made profile opens.
        engine_->RunFrames(1);
        const auto cards = Scene::active()->FindObjectsOfType<CardUpdateSC>();
        ASSERT_FALSE(cards.empty());
        ASSERT_TRUE(cards.front()->cardDriverName);
        EXPECT_EQ(cards.front()->cardDriverName->text, c.kept);
        PlayerPrefs::SetStore(nullptr);
    }
    fs::remove(file);
}

TEST_F(MenuScene, TheTrackListShowsEachBuiltTracksLengthCornersAndThePlayersBestLap) {
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    // This flag makes the menu open directly on the track list.
    PlayerPrefs::SetInt("CONTINUECHAMPIONSHIP", 1);
    // The key is BestTime followed by the scene name. Only one track gets a time, so the others
    // must show the label with nothing after it and not the time of a neighbour.
    PlayerPrefs::SetString("BestTimeashgrove_hills", "01:48:22");
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    engine_->RunFrames(1);
    MenuScript* menu = Menu();
    ASSERT_EQ(menu->menuState, MenuScript::MenuState::TrackSelection);
    // The list opens on its first track and each Next moves one on, which keeps the shown track in
    // step with the index. The press after the last track is not checked.
    for (size_t i = 0; i < menu->raceTracks.size(); ++i) {
        const std::string scene = menu->raceTracks[i].sceneName;
        SCOPED_TRACE(scene);
        const std::optional<TrackInfo> info = TrackInfo::Read(scene);
        ASSERT_TRUE(info) << "the track builder measured every Grand Prix";
        // These are only rough lower limits. The labels are compared with the same measured data
        // the menu should show, so a rebuilt track needs no new numbers here.
        EXPECT_GT(info->length, 1500.0f);
        EXPECT_GE(info->corners, 2) << "an oval has two";
        EXPECT_EQ(menu->circuitLenghtText->text, "CIRCUIT LENGHT " + info->LengthText());
        EXPECT_EQ(menu->trackCornersText->text, "CORNERS " + std::to_string(info->corners));
        EXPECT_EQ(menu->trackBestTime->text,
                  "Best time : " + std::string(scene == "ashgrove_hills" ? "01:48:22" : ""));
        Press("Next");
    }
}

TEST_F(MenuScene, TheGarageShowsTheShownCarsMeasuredFiguresInThePlayersSpeedUnit) {
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    PlayerPrefs::SetInt("ISSPONSORCHOOSEN", 1);
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    engine_->RunFrames(1);
    MenuScript* menu = Menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->carFigures);
    menu->ToCarSelection();
    engine_->RunFrames(1);
    // The garage's cars in order: Sprint, Falcon, Apex (tools/cars/make_cars.py measures them).
    const char* mph[] = {"0-100 mph  6.2 s\nTop speed  150 mph\n100-0 mph  64 m",
                         "0-100 mph  5.3 s\nTop speed  165 mph\n100-0 mph  64 m",
                         "0-100 mph  4.8 s\nTop speed  180 mph\n100-0 mph  64 m"};
    // The text is compared before moving on, so the first row belongs to the car the garage opens
    // with. The third Next finds no further car and the last one stays shown, which the metric
    // check below relies on.
    for (const char* shown : mph) {
        EXPECT_EQ(menu->carFigures->text, shown);
        menu->Next();
        engine_->RunFrames(1);
    }
    // The unit is changed while the garage is open, and the label has to follow within one frame.
    SpeedUnits::Store(SpeedUnits::Unit::Kmh);
    engine_->RunFrames(1);
    // Still the third car: 180 mph is 289.7 km/h, shown as 290, and 100 mph is 160.9, shown as
    // 161. The seconds and metres stay as they were because only the speeds are converted.
    EXPECT_EQ(menu->carFigures->text, "0-161 km/h  4.8 s\nTop speed  290 km/h\n161-0 km/h  64 m");
}

TEST_F(MenuScene, AStoredContinueFlagOpensTheTrackList) {
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    PlayerPrefs::SetInt("CONTINUECHAMPIONSHIP", 1);
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    engine_->RunFrames(1);
    EXPECT_EQ(Menu()->menuState, MenuScript::MenuState::TrackSelection);
    EXPECT_NE(GameObject::Find("TrackSelection"), nullptr);
    // A hidden panel is not found by name, so null here means that the main menu is not shown
    // under the track list.
    EXPECT_EQ(GameObject::Find("MainPanel"), nullptr);
    // The flag works once: it is back at 0 after use, so the next start of the menu does not jump
    // to the track list again.
    EXPECT_EQ(PlayerPrefs::GetInt("CONTINUECHAMPIONSHIP"), 0);
}

TEST_F(MenuScene, QuickRaceLoadsTheSpeedwayWithTheLastPreferences) {
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    // The number of laps is the only race setting stored, and it has to reach the race without a
    // visit to the garage or the track list.
    PlayerPrefs::SetInt("Laps", 4);
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    engine_->RunFrames(1);
    Press("QuickRace");
    ASSERT_TRUE(RunUntilScene("speedway"));
    engine_->RunFrames(1);
    ASSERT_NE(RaceManager::instance.get(), nullptr);
    EXPECT_EQ(RaceManager::instance->totalLaps, 4);
}

}  // namespace
}  // namespace paddock::test
