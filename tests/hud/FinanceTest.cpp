// The money settlement of a finished race on a bare screen: prize by position, the drawn
// repair bill, the stored staff and sponsor amounts, the lines and the total's colour.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "career/PlayerData.h"
#include "engine/core/Engine.h"
#include "hud/RaceUI.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "race/Statistics.h"

namespace paddock::test {
namespace {

// Settles a race without driving one: each test sets a finishing position, amounts and stored keys
// by hand, calls Finance() and compares the resulting total, texts and balance. SetUp builds a
// scene holding the screen, its nine text lines and one car. The stored preferences and the
// balance are static and outlive a test, so both are reset before each one. The screen and car are
// plain pointers that this class does not free.
class Finance : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        PlayerData::currency = 0;
        engine_.NewScene("Finance");
        ui_ = GameObject::Create("HUD")->AddComponent<RaceUI>();
        for (Ref<Text>* line :
             {&ui_->RaceRevenue, &ui_->TVRights, &ui_->Sponsor, &ui_->Tires, &ui_->Repair,
              &ui_->Staff, &ui_->Travel, &ui_->Other, &ui_->Total}) {
            *line = GameObject::Create("Line")->AddComponent<Text>();
        }
        GameObject* car = GameObject::Create("Car");
        stats_ = car->AddComponent<Statistics>();
        // The test passes the car to the screen nowhere; this tag marks it as the player's, and
        // its rank picks the prize.
        car->tag = "Player";
    }
    void TearDown() override { PlayerPrefs::DeleteAll(); }

    Engine engine_;
    RaceUI* ui_ = nullptr;
    Statistics* stats_ = nullptr;
};

// One settlement: total = prize + 300 + 5 * sponsorEach - 200 - 150 - 4 * staffEach - 100 - 50.
// The worked example gives 900 + 300 + 500 - 200 - 150 - 400 - 100 - 50 = 800.
struct FinanceCase {
    const char* what;
    int position;
    // Entry position - 1 is paid; place 9 in a table of two falls back to initialPrize.
    std::vector<int> prizes;
    int initialPrize;
    int staffEach, sponsorEach;  // stored amounts, every key of the group
    int expectTotal;
    const char* expectTotalText;
    // Empty when the prize line stays unwritten, although initialPrize still enters the total: 60
    // + 300 - 500 = -140.
    const char* expectPrize;
    // Only a total above zero is green; exactly zero is red.
    bool green;
};

TEST_F(Finance, TheRaceIsSettledOnceIntoTheMoney) {
    // TV 300, tires 200, repair 150, travel 100, other 50 in every case.
    const FinanceCase cases[] = {
        {"worked example", 3, {1500, 1200, 900}, 0, 100, 100, 800, "800$", "+900$", true},
        {"exactly zero", 1, {700}, 0, 125, 0, 0, "0$", "+700$", false},
        {"a loss", 2, {1000, 400}, 0, 250, 0, -800, "-800$", "+400$", false},
        {"beyond the prize table", 9, {1000, 400}, 75, 0, 0, -125, "-125$", "+75$", false},
        {"no prize table", 1, {}, 60, 0, 0, -140, "-140$", "", false},
    };
    for (const FinanceCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        // A start other than 0 tells adding to the balance from overwriting it.
        PlayerData::currency = 5;
        // Keys match by exact spelling and an absent one counts as 0, so these must stay as the
        // settlement reads them.
        for (const char* k :
             {"TECHNICALDIRECTIR", "COMMERCIALMANAGER", "CHIEFDESIGNER", "DOCTOR"}) {
            PlayerPrefs::SetInt(k, c.staffEach);
        }
        for (const char* k : {"ENGIENECOVER", "SIDEPODS", "FRONRWING", "REARWING", "MAINSPONSOR"}) {
            PlayerPrefs::SetInt(k, c.sponsorEach);
        }
        stats_->rank = c.position;
        ui_->RaceRevenueAmounts = c.prizes;
        ui_->RaceRevenue_Amount = c.initialPrize;
        // A one-entry table leaves the random draw no choice, which fixes the bill at 150.
        ui_->RepairAmounts = {150};
        ui_->TVRgihts_Amount = 300;
        ui_->Tires_Amount = 200;
        ui_->Travel_Amount = 100;
        ui_->Other_Amount = 50;
        // Removes the previous case's prize, so that an empty line in the last case proves nothing
        // was written.
        ui_->RaceRevenue->text = "";

        ui_->Finance();

        EXPECT_EQ(ui_->Total_Amount, c.expectTotal);
        EXPECT_EQ(ui_->Total->text, c.expectTotalText);
        EXPECT_EQ(ui_->Total->color, c.green ? Color::green() : Color::red());
        EXPECT_EQ(ui_->RaceRevenue->text, c.expectPrize);
        EXPECT_EQ(ui_->TVRights->text, "+300$");
        // Built by appending: GCC 12 warns falsely about a string literal plus a string here.
        auto amount = [](char sign, int v) {
            std::string s(1, sign);
            s += std::to_string(v);
            s += '$';
            return s;
        };
        EXPECT_EQ(ui_->Sponsor->text, amount('+', 5 * c.sponsorEach));
        EXPECT_EQ(ui_->Tires->text, "-200$");
        EXPECT_EQ(ui_->Repair->text, "-150$");
        EXPECT_EQ(ui_->Staff->text, amount('-', 4 * c.staffEach));
        EXPECT_EQ(ui_->Travel->text, "-100$");
        EXPECT_EQ(ui_->Other->text, "-50$");
        EXPECT_EQ(PlayerData::currency, 5 + c.expectTotal);
        EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 5 + c.expectTotal) << "the money is stored";
    }
}

TEST_F(Finance, ALossCanTakeTheMoneyBelowZero) {
    PlayerData::currency = 100;
    stats_->rank = 18;
    // No prize table is set, so the total is -(900 + 600), and 100 - 1500 leaves -1400 with no
    // stop at zero.
    ui_->RepairAmounts = {900};
    ui_->Tires_Amount = 600;
    ui_->Finance();
    EXPECT_EQ(ui_->Total->text, "-1500$");
    EXPECT_EQ(PlayerData::currency, -1400);
}

TEST_F(Finance, TheRepairBillIsDrawnFromItsTable) {
    stats_->rank = 1;
    ui_->RepairAmounts = {100, 200, 300, 400};
    std::set<int> seen;
    // The fixed seed makes the draws repeatable. If the four bills are equally likely, 40 draws
    // miss one in only about 4 of 100,000 sequences.
    Random::InitState(11);
    for (int race = 0; race < 40; ++race) {
        ui_->Finance();
        seen.insert(ui_->Repair_Amount);
        EXPECT_EQ(ui_->Repair->text, std::to_string(-ui_->Repair_Amount) + "$");
    }
    EXPECT_EQ(seen, (std::set<int>{100, 200, 300, 400}));
    ui_->RepairAmounts = {250};
    for (int race = 0; race < 5; ++race) {
        ui_->Finance();
        EXPECT_EQ(ui_->Repair_Amount, 250);
    }
}

TEST_F(Finance, AbsentStoredAmountsCountAsNothing) {
    stats_->rank = 1;
    ui_->RepairAmounts = {0};
    ui_->RaceRevenueAmounts = {1000};
    ui_->Finance();
    // The sign belongs to the line, so an amount of 0 keeps it.
    EXPECT_EQ(ui_->Staff->text, "-0$");
    EXPECT_EQ(ui_->Sponsor->text, "+0$");
    EXPECT_EQ(ui_->Total_Amount, 1000);
}

}  // namespace
}  // namespace paddock::test
