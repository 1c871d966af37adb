// A championship season as a player would drive it, under the computer: the shipped menu
// publishes the team's amounts, the garage buys parts and a car in the order the prices are set
// for when the money covers them, each of the ten Grands Prix is raced from the track list and
// its post-race panels walked back to the menu, and after the tenth the season end starts the
// next season, whose first race is run too. Money and points are checked against the finance
// panel's lines after every race; the money curve is printed as a table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "career/MenuScript.h"
#include "career/Menu_RaceTypeSelection.h"
#include "career/PlayerData.h"
#include "career/Standings.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/sqlite/SqliteStore.h"
#include "hud/RaceUI.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/UIInput.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicle/Car_Controller.h"

namespace paddock::test {
namespace {

// What the garage buys, in the order the prices are set for: each item once the money covers
// it, not before the race it is planned for (tools/menu/make_menu.py).
struct Purchase {
    const char* what;
    const char* screen;  // the garage button that opens its screen ("" for a car)
    const char* flag;    // the stored key that says it was bought
    int plannedAfterRace;
};
const Purchase kOrder[] = {
    {"tire set 1", "Tires", "TIRESET1BUYED", 1},
    {"wing set 1", "Wings", "WINGSET1BUYED", 2},
    {"engine set 1", "Engine", "ENGINESET1BUYED", 6},
    {"Falcon", "", "Falcon", 10},
};

// One row of the money curve.
struct Row {
    int race = 0, track = 0, position = 0;
    int prize = 0, repair = 0, total = 0, money = 0, points = 0;
    std::string car, bought;
};

// The per-race amounts the menu stores for the race to settle.
struct MenuAmounts {
    int sponsors = PlayerPrefs::GetInt("MAINSPONSOR") + PlayerPrefs::GetInt("ENGIENECOVER") +
                   PlayerPrefs::GetInt("SIDEPODS") + PlayerPrefs::GetInt("FRONRWING") +
                   PlayerPrefs::GetInt("REARWING");
    int staff = PlayerPrefs::GetInt("TECHNICALDIRECTIR") +
                PlayerPrefs::GetInt("COMMERCIALMANAGER") + PlayerPrefs::GetInt("CHIEFDESIGNER") +
                PlayerPrefs::GetInt("DOCTOR");
};

// "+1500$" and "-300$" as the finance panel writes them; a total has no "+".
int Amount(const Ref<Text>& line) {
    const std::string t = line ? line->text : std::string();
    if (t.empty() || t.back() != '$') return 0x7fffffff;
    return std::stoi(t.substr(t[0] == '+' ? 1 : 0, t.size() - 1 - (t[0] == '+' ? 1 : 0)));
}

class Season : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("paddock-season-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        store_ = std::make_unique<SqliteStore>((dir_ / "profile.sqlite").string());
        PlayerData::currency = 0;
        Time::SetTimeScale(1);
        Resources::ClearCache();
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        o.fixedFrameTime = 0.02f;
        engine_ = std::make_unique<Engine>(o);
        EngineAssembly::Assemble(
            *engine_,
            {.store = store_.get(), .sound = EngineAssembly::Sound::None, .input = false});
        RaceManager::playerAutopilot = true;
    }
    void TearDown() override {
        RaceManager::playerAutopilot = false;
        engine_.reset();
        PlayerPrefs::SetStore(nullptr);
        store_.reset();
        Resources::ClearCache();
        std::filesystem::remove_all(dir_);
    }

    std::string SceneName() const { return Scene::active() ? Scene::active()->name() : ""; }
    MenuScript* Menu() const {
        GameObject* go = GameObject::Find("Menu");
        return go ? go->GetComponent<MenuScript>() : nullptr;
    }
    bool Press(const std::string& name) {
        if (!UIInput::Press(name)) return false;
        engine_->RunFrames(1);
        return true;
    }
    bool RunUntilScene(const std::string& name) {
        for (int i = 0; i < 600 && SceneName() != name; ++i) engine_->RunFrames(1);
        engine_->RunFrames(1);
        return SceneName() == name;
    }
    bool Bought(const Purchase& p) const { return PlayerPrefs::GetInt(p.flag) == 1; }
    int Price(const Purchase& p) const {
        MenuScript* m = Menu();
        const std::string what = p.what;
        if (what == "tire set 1") return m->TireSet1Cost;
        if (what == "wing set 1") return m->WingSet1Cost;
        if (what == "engine set 1") return m->EngineSet1Cost;
        for (const MenuScript::MenuCar& car : m->menuCars)
            if (car.name == what) return car.price;
        ADD_FAILURE() << "no price for " << what;
        return 0;
    }

    /// From the track list: the garage buys what is due and affordable, through its buttons.
    /// Returns what was bought, for the table.
    std::string Shop(int racesRun) {
        std::string bought;
        EXPECT_TRUE(Press("Back"));  // the track list leads back to the garage
        EXPECT_EQ(Menu()->menuState, MenuScript::MenuState::CarSelection);
        for (const Purchase& p : kOrder) {
            if (Bought(p)) continue;
            if (racesRun < p.plannedAfterRace) break;
            const int price = Price(p), before = PlayerData::currency;
            if (before < price) break;  // the order waits for the money
            if (*p.screen) {
                EXPECT_TRUE(Press(p.screen));
                EXPECT_TRUE(Press("Buy")) << p.what;  // the family's next set is the one shown
                EXPECT_TRUE(Press("Back"));
            } else {
                while (Menu()->menuCars[Menu()->playerVehicleIndex()].name != p.what) {
                    if (!Press("Next")) break;
                }
                EXPECT_TRUE(Press("Buy")) << p.what;
            }
            EXPECT_TRUE(Bought(p)) << p.what << " with " << before << "$ for " << price << "$";
            EXPECT_EQ(PlayerData::currency, before - price) << p.what;
            EXPECT_EQ(store_->GetInt("Currency"), PlayerData::currency);
            bought += (bought.empty() ? "" : ", ") + std::string(p.what);
        }
        // Race the best car owned: the last in the list that is free or bought.
        const std::vector<MenuScript::MenuCar>& cars = Menu()->menuCars;
        int best = 0;
        for (int i = 0; i < static_cast<int>(cars.size()); ++i)
            if (cars[i].price == 0 || PlayerPrefs::GetInt(cars[i].name) == 1) best = i;
        while (Menu()->playerVehicleIndex() > best && Press("Prev")) {
        }
        while (Menu()->playerVehicleIndex() < best && Press("Next")) {
        }
        EXPECT_TRUE(Press("Select"));
        EXPECT_EQ(Menu()->menuState, MenuScript::MenuState::TrackSelection);
        return bought;
    }

    /// Races Grand Prix `track` from the track list and walks its panels; fills `row`.
    void RaceGrandPrix(int track, Row& row) {
        MenuScript* menu = Menu();
        ASSERT_NE(menu, nullptr);
        for (int i = 1; i < track; ++i) ASSERT_TRUE(Press("Next"));
        // The race as the track list offers it: the authored laps and a full field.
        const Menu_RaceTypeSelection* selector = menu->GetComponent<Menu_RaceTypeSelection>();
        EXPECT_EQ(selector->raceType, 1) << "a Circuit race";
        EXPECT_EQ(selector->opponents, 17);
        const std::string scene = menu->raceTracks[track - 1].sceneName;
        row.car = menu->menuCars[menu->playerVehicleIndex()].name;
        const int moneyBefore = PlayerData::currency;
        const int pointsBefore = PlayerPrefs::GetInt("opponent18points");
        ASSERT_TRUE(Press("Race")) << "track " << track << " offers its race";
        ASSERT_TRUE(RunUntilScene(scene)) << scene;

        RaceManager* race = RaceManager::instance.get();
        RaceUI* ui = RaceUI::instance.get();
        ASSERT_NE(race, nullptr);
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->TrackNumber, track);
        EXPECT_EQ(race->totalRacers, 18);
        for (int i = 0; i < 60000 && !race->raceCompleted; ++i) engine_->RunFrames(1);
        ASSERT_TRUE(race->raceCompleted) << scene << ": the player finished under the computer";

        // The money moved by the panel's total, which is the sum of its lines.
        const Statistics* stats = GameObject::FindWithTag("Player")->GetComponent<Statistics>();
        row.position = stats->rank;
        ASSERT_GE(row.position, 1);
        ASSERT_LE(row.position, 18);
        row.prize = Amount(ui->RaceRevenue);
        row.repair = -Amount(ui->Repair);
        row.total = ui->Total_Amount;
        EXPECT_EQ(row.prize, ui->RaceRevenueAmounts.at(row.position - 1));
        const int lines = Amount(ui->RaceRevenue) + Amount(ui->TVRights) + Amount(ui->Sponsor) +
                          Amount(ui->Tires) + Amount(ui->Repair) + Amount(ui->Staff) +
                          Amount(ui->Travel) + Amount(ui->Other);
        EXPECT_EQ(Amount(ui->Total), row.total);
        EXPECT_EQ(lines, row.total) << "the finance lines add up to the total";
        // The menu published its amounts at its start; the race settled exactly those.
        MenuAmounts published;
        EXPECT_GT(published.sponsors, 0);
        EXPECT_GT(published.staff, 0);
        EXPECT_EQ(Amount(ui->Sponsor), published.sponsors);
        EXPECT_EQ(Amount(ui->Staff), -published.staff);
        EXPECT_EQ(PlayerData::currency, moneyBefore + row.total);
        EXPECT_EQ(PlayerPrefs::GetInt("TRACK" + std::to_string(track) + "PLAYED"), 1);

        // Results -> finance (points awarded) -> drivers -> teams -> the menu or the season end.
        ASSERT_EQ(ui->menuState, RaceUI::MenuState::Results);
        ASSERT_TRUE(Press("Next"));
        EXPECT_EQ(ui->menuState, RaceUI::MenuState::Finance);
        const int award = Standings::instance->RewardPoints.at(row.position - 1);
        EXPECT_EQ(PlayerPrefs::GetInt("opponent18points"), pointsBefore + award);
        ASSERT_TRUE(Press("Next"));
        EXPECT_EQ(PlayerPrefs::GetInt("team9points"), PlayerPrefs::GetInt("opponent17points") +
                                                          PlayerPrefs::GetInt("opponent18points"));
        ASSERT_TRUE(Press("Next"));
        EXPECT_EQ(ui->menuState, RaceUI::MenuState::TeamStands);
        ASSERT_TRUE(Press("Next"));
        row.money = PlayerData::currency;
        row.points = PlayerPrefs::GetInt("opponent18points");
        EXPECT_EQ(store_->GetInt("Currency"), row.money) << "the money is in the profile file";
    }

    std::filesystem::path dir_;
    std::unique_ptr<SqliteStore> store_;
    std::unique_ptr<Engine> engine_;
};

void PrintCurve(const std::vector<Row>& rows, int fee) {
    std::printf("\nMoney curve (signing fee %d$)\n", fee);
    std::printf("race track car     pos   prize  repair   total    money points  bought after\n");
    std::printf("                                          (after the purchases)\n");
    for (const Row& r : rows) {
        std::printf("%4d %5d %-7s %4d %7d %7d %7d %8d %6d  %s\n", r.race, r.track, r.car.c_str(),
                    r.position, r.prize, r.repair, r.total, r.money, r.points, r.bought.c_str());
    }
}

TEST_F(Season, TenGrandsPrixPayTheGarageInOrderAndTheNextSeasonKeepsMoneyAndParts) {
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    engine_->RunFrames(1);
    ASSERT_TRUE(UIInput::Press("PlayerName"));
    UIInput::TypeText("Season Tester");
    UIInput::Submit();
    ASSERT_TRUE(Press("Save"));
    ASSERT_TRUE(Press("ProfileNext"));
    ASSERT_TRUE(Press("Career"));
    ASSERT_TRUE(Press("Sponsor3Accept"));
    const int fee = Menu()->MainSponsorFirstPayment;
    EXPECT_EQ(PlayerData::currency, fee);
    ASSERT_TRUE(Press("SponsorNext"));
    ASSERT_TRUE(Press("Select"));  // the free car, to the track list
    ASSERT_EQ(Menu()->menuState, MenuScript::MenuState::TrackSelection);

    std::vector<Row> rows;
    for (int track = 1; track <= 10; ++track) {
        SCOPED_TRACE("Grand Prix " + std::to_string(track));
        Row row;
        row.race = row.track = track;
        RaceGrandPrix(track, row);
        if (HasFatalFailure()) break;
        if (track < 10) {
            ASSERT_TRUE(RunUntilScene("Menu"));
            ASSERT_EQ(Menu()->menuState, MenuScript::MenuState::TrackSelection);
            EXPECT_TRUE(Menu()->raceTracks[track - 1].played);
            EXPECT_FALSE(Menu()->raceTracks[track].locked);
            row.bought = Shop(track);
            row.money = PlayerData::currency;
        }
        rows.push_back(row);
    }
    if (HasFatalFailure()) {
        PrintCurve(rows, fee);
        return;
    }

    // The season end: the totals, then the next season from nothing but the money and the car.
    RaceUI* ui = RaceUI::instance.get();
    ASSERT_EQ(ui->menuState, RaceUI::MenuState::SeasonFinished);
    const int points = PlayerPrefs::GetInt("opponent18points");
    EXPECT_EQ(rows.back().points, points);
    const int money = PlayerData::currency;
    ASSERT_TRUE(Press("Next"));  // NEW SEASON
    ASSERT_TRUE(RunUntilScene("Menu"));
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(PlayerPrefs::GetInt("TRACK" + std::to_string(n) + "PLAYED"), 0);
    for (int n = 1; n <= 18; ++n)
        EXPECT_EQ(PlayerPrefs::GetInt("opponent" + std::to_string(n) + "points"), 0) << n;
    EXPECT_EQ(PlayerData::currency, money);
    EXPECT_EQ(store_->GetInt("Currency"), money);
    EXPECT_EQ(PlayerPrefs::GetInt("SPONSOR3CHOOSEN"), 1);
    EXPECT_EQ(Menu()->menuState, MenuScript::MenuState::Main);
    EXPECT_TRUE(Menu()->raceTracks[1].locked) << "the second Grand Prix is locked again";
    std::vector<bool> kept;
    for (const Purchase& p : kOrder) kept.push_back(Bought(p));

    // Season two, race one: the parts and the car bought last season go racing.
    ASSERT_TRUE(Press("Career"));  // signed: straight to the garage
    ASSERT_EQ(Menu()->menuState, MenuScript::MenuState::CarSelection);
    ASSERT_TRUE(Press("Select"));
    const std::string bought = Shop(10);
    Row row;
    row.race = 11;
    row.track = 1;
    row.bought = "";
    rows.back().bought = bought;
    rows.back().money = PlayerData::currency;
    RaceGrandPrix(1, row);
    rows.push_back(row);
    PrintCurve(rows, fee);
    ASSERT_FALSE(HasFatalFailure());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(!kept[i] || Bought(kOrder[i])) << kOrder[i].what << " stays bought";
    if (PlayerPrefs::GetInt("ENGINESET1BUYED") == 1) {
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TOPSPEED"), 50.0f);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("opponent18points"),
              Standings::instance->RewardPoints.at(row.position - 1))
        << "the new season's points start from 0";
}

}  // namespace
}  // namespace paddock::test
