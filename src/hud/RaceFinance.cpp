/*
 * Works out what a finished race earned and cost, shows each amount on the finance panel and pays
 * the balance into the player's account. The amounts live in the RaceUI, partly preset and partly
 * filled in here from the place, a random repair bill and stored contracts. The signs on the lines
 * are only text; the total adds income and subtracts costs separately. Settle has no guard against
 * repetition: each call draws and pays again, so it must be called once per race.
 */
#include "hud/RaceFinance.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "career/PlayerData.h"
#include "hud/HudText.h"
#include "hud/RaceUI.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Random.h"
#include "race/Statistics.h"

namespace paddock {

namespace {

// A finance line: the sign is part of the line's text, not derived from the amount.
std::string MoneyLine(const char* sign, int amount) {
    std::string line(sign);
    line += std::to_string(amount);
    line += '$';
    return line;
}

// 32-bit wrap-around as the money type has it, without signed-overflow UB.
int Add(int a, int b) {
    // Unsigned arithmetic wraps by definition: 2147483647 + 1 comes out as -2147483648.
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int Sub(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

using K = ProfileKeys;

int StoredSum(std::initializer_list<ProfileKey> keys) {
    int sum = 0;
    for (const ProfileKey& k : keys) sum = Add(sum, PlayerPrefs::GetInt(k));
    return sum;
}

}  // namespace

void RaceFinance::Settle() {
    RaceUI& ui = ui_;
    const GameObject* player = GameObject::FindWithTag("Player");
    const Statistics* stats = player ? player->GetComponent<Statistics>() : nullptr;
    // Place 0 stands for no player or no statistics and matches no prize below.
    const int position = stats ? stats->rank : 0;

    // The prize is taken only where the place matches a table index, so a place of 0 or past the
    // end never indexes the table and leaves RaceRevenue_Amount as it was. With prizes {500, 300,
    // 100}, place 2 earns 300.
    for (size_t i = 1; i <= ui.RaceRevenueAmounts.size(); ++i) {
        if (static_cast<int>(i) == position) {
            ui.RaceRevenue_Amount = ui.RaceRevenueAmounts[position - 1];
        }
        HudText::Set(ui.RaceRevenue, MoneyLine("+", ui.RaceRevenue_Amount));
    }

    // A scene without repair bills charges none rather than drawing from an empty table.
    if (!ui.RepairAmounts.empty()) {
        ui.Repair_Amount =
            ui.RepairAmounts[Random::Range(0, static_cast<int>(ui.RepairAmounts.size()))];
    }
    HudText::Set(ui.Repair, MoneyLine("-", ui.Repair_Amount));

    // Both sums are read from the preferences at settlement and replace whatever the fields held;
    // staff counts as a cost, sponsors as income.
    ui.Staff_Amount =
        StoredSum({K::TechnicalDirector, K::CommercialManager, K::ChiefDesigner, K::Doctor});
    ui.Sponsor_Amount =
        StoredSum({K::EngineCover, K::SidePods, K::FrontWing, K::RearWing, K::MainSponsor});

    HudText::Set(ui.TVRights, MoneyLine("+", ui.TVRgihts_Amount));
    HudText::Set(ui.Sponsor, MoneyLine("+", ui.Sponsor_Amount));
    HudText::Set(ui.Tires, MoneyLine("-", ui.Tires_Amount));
    HudText::Set(ui.Staff, MoneyLine("-", ui.Staff_Amount));
    HudText::Set(ui.Travel, MoneyLine("-", ui.Travel_Amount));
    HudText::Set(ui.Other, MoneyLine("-", ui.Other_Amount));

    // Income of 300 + 200 + 100 less costs of 50 + 80 + 120 + 40 + 10 leaves 300.
    int total = Add(Add(ui.RaceRevenue_Amount, ui.TVRgihts_Amount), ui.Sponsor_Amount);
    for (int cost :
         {ui.Tires_Amount, ui.Repair_Amount, ui.Staff_Amount, ui.Travel_Amount, ui.Other_Amount}) {
        total = Sub(total, cost);
    }
    ui.Total_Amount = total;

    // The empty sign leaves a loss its own minus, as in "-50$".
    HudText::Set(ui.Total, MoneyLine("", ui.Total_Amount));
    // A balance of exactly zero is shown in red, like a loss.
    if (Text* t = ui.Total.get()) t->color = ui.Total_Amount > 0 ? Color::green() : Color::red();

    PlayerData::AddCurrency(ui.Total_Amount);
}

}  // namespace paddock
