// The balance of the career's money, from the amounts the shipped menu and the built tracks
// carry: what every finishing place nets, and the races after which a driver who finishes in the
// same place every time can buy the garage's parts and cars in the order they are priced for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "career/MenuScript.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "hud/RaceUI.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"

namespace paddock::test {
namespace {

// The amounts of one race and of the garage, as the scenes hold them.
struct Amounts {
    int fee = 0, sponsors = 0, staff = 0;
    std::vector<int> prizes, repairs;
    int tv = 0, running = 0;                         // running: tires, travel and other costs
    std::vector<std::pair<std::string, int>> order;  // what to buy, in order, and its price

    int Net(int position, int repair) const {
        return prizes.at(position - 1) + tv + sponsors - staff - running - repair;
    }
    int AverageRepair() const {
        return std::accumulate(repairs.begin(), repairs.end(), 0) /
               static_cast<int>(repairs.size());
    }
    int WorstRepair() const { return *std::max_element(repairs.begin(), repairs.end()); }
};

class Economy : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        PlayerPrefs::DeleteAll();
        Resources::ClearCache();
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        auto engine = std::make_unique<Engine>(o);
        EngineAssembly::Assemble(*engine, {.sound = EngineAssembly::Sound::None, .input = false});
        Amounts& a = amounts_;
        ASSERT_TRUE(engine->LoadSceneNow("Menu"));
        const MenuScript* m = GameObject::Find("Menu")->GetComponent<MenuScript>();
        a.fee = m->MainSponsorFirstPayment;
        a.sponsors = m->MainSponsorPaymentPerRace + m->EngineCoverCost + m->SidePodsCost +
                     m->FrontWingCost + m->RearWingCost;
        a.staff = m->TechnicalDirectorCost + m->CommercialManagerCost + m->ChiefDesignerCost +
                  m->DoctorCost;
        auto car = [&](const std::string& name) {
            for (const MenuScript::MenuCar& c : m->menuCars)
                if (c.name == name) return c.price;
            ADD_FAILURE() << "no car " << name;
            return 0;
        };
        a.order = {{"tire set 1", m->TireSet1Cost},     {"wing set 1", m->WingSet1Cost},
                   {"engine set 1", m->EngineSet1Cost}, {"Falcon", car("Falcon")},
                   {"tire set 2", m->TireSet2Cost},     {"wing set 2", m->WingSet2Cost},
                   {"engine set 2", m->EngineSet2Cost}, {"Apex", car("Apex")}};
        // Every Grand Prix carries the same race screen; the first one stands for them.
        ASSERT_TRUE(engine->LoadSceneNow("solenne_bowl"));
        const RaceUI* ui = RaceUI::instance.get();
        ASSERT_NE(ui, nullptr);
        a.prizes = ui->RaceRevenueAmounts;
        a.repairs = ui->RepairAmounts;
        a.tv = ui->TVRgihts_Amount;
        a.running = ui->Tires_Amount + ui->Travel_Amount + ui->Other_Amount;
        engine.reset();
        PlayerPrefs::DeleteAll();
        Resources::ClearCache();
    }

    /// The race after which each item of the order is bought by a driver finishing `position`
    /// every race with the average repair bill, buying as soon as the money covers the next.
    static std::vector<int> BuyingRaces(int position, int races) {
        const Amounts& a = amounts_;
        std::vector<int> when;
        int money = a.fee;
        size_t next = 0;
        for (int race = 1; race <= races && next < a.order.size(); ++race) {
            money += a.Net(position, a.AverageRepair());
            while (next < a.order.size() && money >= a.order[next].second) {
                money -= a.order[next++].second;
                when.push_back(race);
            }
        }
        return when;
    }

    static Amounts amounts_;
};
Amounts Economy::amounts_;

TEST_F(Economy, EveryPlaceNetsMoneyAndBetterPlacesNetMore) {
    const Amounts& a = amounts_;
    ASSERT_EQ(a.prizes.size(), 18u);
    ASSERT_FALSE(a.repairs.empty());
    for (int p = 1; p <= 18; ++p) {
        // The last place of a first race from the back of the grid, with the worst repair
        // bill, still leaves a new player where the signing fee put them.
        EXPECT_GE(a.Net(p, a.WorstRepair()), 0) << "place " << p;
        if (p > 1) {
            EXPECT_LT(a.prizes[p - 1], a.prizes[p - 2]) << "place " << p;
        }
    }
    // Ten 9th places, each with the worst repair bill, gain money over the season.
    EXPECT_GT(10 * a.Net(9, a.WorstRepair()), 0);
    // The signing fee alone buys no part before the first race: results pay for the garage.
    EXPECT_LT(a.fee, a.order.front().second);
}

TEST_F(Economy, ADriverWhoFinishesNinthBuysTheGarageInTheOrderItIsPricedFor) {
    struct Case {
        int position;
        // The latest race (of 30) after which each item may come: tires and wings after the
        // first races, the engine mid-season, the Falcon by early in the second season.
        std::vector<int> earliest, latest;
    };
    const Case cases[] = {
        {9, {1, 2, 5, 10}, {2, 3, 7, 14}},
        {3, {1, 1, 1, 3}, {1, 2, 3, 8}},
        {14, {1, 3, 9, 20}, {2, 5, 12, 28}},
    };
    std::printf("place  race after which each is bought\n");
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.position));
        const std::vector<int> when = BuyingRaces(c.position, 30);
        std::printf("%5d ", c.position);
        for (size_t i = 0; i < amounts_.order.size(); ++i) {
            std::printf(" %s:%s", amounts_.order[i].first.c_str(),
                        i < when.size() ? std::to_string(when[i]).c_str() : "-");
        }
        std::printf("\n");
        ASSERT_GE(when.size(), c.latest.size());
        for (size_t i = 0; i < c.latest.size(); ++i) {
            EXPECT_GE(when[i], c.earliest[i]) << amounts_.order[i].first;
            EXPECT_LE(when[i], c.latest[i]) << amounts_.order[i].first;
        }
    }
}

}  // namespace
}  // namespace paddock::test
