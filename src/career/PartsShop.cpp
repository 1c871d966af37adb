/*
 * Sells part sets for the player's money and keeps the garage widgets in step with the profile. A
 * purchase goes through Buy, which pays by way of Afford and then stores the set's flag; bonuses
 * follow only when that succeeds. Purchases leave the buy buttons and marks alone: the Check
 * methods read the flags back and switch them. Prices and widgets are reached through pointers
 * into the menu, which must outlive this object.
 */
#include "career/PartsShop.h"

#include "career/MenuWidgets.h"
#include "career/PlayerData.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"

namespace paddock {

using W = MenuWidgets;

namespace {

// The bought flags of each family, in set order.
using K = ProfileKeys;
const char* const kTireFlags[3] = {K::TireSet1Buyed.name, K::TireSet2Buyed.name,
                                   K::TireSet3Buyed.name};
const char* const kEngineFlags[3] = {K::EngineSet1Buyed.name, K::EngineSet2Buyed.name,
                                     K::EngineSet3Buyed.name};
const char* const kWingFlags[3] = {K::WingSet1Buyed.name, K::WingSet2Buyed.name,
                                   K::WingSet3Buyed.name};

}  // namespace

bool PartsShop::Afford(int price) {
    W::Click();
    // Money equal to the price is enough: 25000 against a price of 25000 passes and leaves 0.
    if (PlayerData::currency < price) {
        W::Show(w_.notEnoughMoneyDialogPanel, true);
        return false;
    }
    PlayerData::DeductCurrency(price);
    return true;
}

bool PartsShop::Buy(const PartSets& family, const char* const (&flags)[3], int set) {
    if (!Afford(*family.costs[set])) return false;
    PlayerPrefs::SetInt(flags[set], 1);
    return true;
}

// Set bonuses add up rather than replace each other: all three tire sets together add 5 + 10 + 15
// = 30 to both the breaking and the handling value.
void PartsShop::BuyTireSet1() {
    if (!Buy(w_.tires, kTireFlags, 0)) return;
    AddBreakingMenu(5);
    AddHandlingMenu(5);
}

void PartsShop::BuyTireSet2() {
    if (!Buy(w_.tires, kTireFlags, 1)) return;
    AddBreakingMenu(10);
    AddHandlingMenu(10);
}

void PartsShop::BuyTireSet3() {
    if (!Buy(w_.tires, kTireFlags, 2)) return;
    AddBreakingMenu(15);
    AddHandlingMenu(15);
}

void PartsShop::BuyEngineSet1() {
    if (!Buy(w_.engines, kEngineFlags, 0)) return;
    AddTopSpeed(50.0f);
    AddTopSpeedMenu(5);
    AddAccelerationMenu(5);
}

void PartsShop::BuyEngineSet2() {
    if (!Buy(w_.engines, kEngineFlags, 1)) return;
    AddTopSpeed(50.0f);
    AddTopSpeedMenu(10);
    AddAccelerationMenu(10);
}

// Wing sets store just their flag and add no bonus, so the result of Buy is not needed.
void PartsShop::BuyWingSet1() {
    Buy(w_.wings, kWingFlags, 0);
}

void PartsShop::BuyWingSet2() {
    Buy(w_.wings, kWingFlags, 1);
}

void PartsShop::BuyWingSet3() {
    Buy(w_.wings, kWingFlags, 2);
}

void PartsShop::CloseNotEnoughMoneyDialog() {
    W::Click();
    W::Show(w_.notEnoughMoneyDialogPanel, false);
}

// The three families share one availability rule.
void PartsShop::CheckFamily(const PartSets& f, const char* const (&flags)[3]) {
    // The order must ascend, because a bought set shows the next set's buy button and that set's
    // own pass may hide it again. With sets 1 and 2 bought, the first pass shows button 2, then
    // the second hides it and shows button 3.
    for (int i = 0; i < 3; ++i) {
        if (!W::Flag(flags[i])) continue;
        W::Show(*f.buyButtons[i], false);
        W::Show(*f.boughtMarks[i], true);
        // The last set has no successor to unlock. Only entries 1 and 2 of lockMarks are reached,
        // so the absent mark of the first set is not dereferenced.
        if (i < 2) {
            W::Show(*f.lockMarks[i + 1], false);
            W::Show(*f.buyButtons[i + 1], true);
        }
    }
}

void PartsShop::CheckTires() {
    CheckFamily(w_.tires, kTireFlags);
}

void PartsShop::CheckEngines() {
    CheckFamily(w_.engines, kEngineFlags);
}

void PartsShop::CheckWings() {
    CheckFamily(w_.wings, kWingFlags);
}

void PartsShop::RefreshPriceLabels() {
    for (const PartSets* family : {&w_.tires, &w_.engines, &w_.wings}) {
        for (int i = 0; i < 3; ++i) {
            W::SetText(*family->costLabels[i], W::Dollars(*family->costs[i]));
        }
    }
}

void PartsShop::RefreshMoneyLabels() {
    const std::string money = "$ " + W::Grouped(PlayerData::currency);
    for (const Ref<Text>* label : w_.moneyLabels) W::SetText(*label, money);
}

void PartsShop::AddTopSpeedMenu(int amount) {
    W::AddInt(ProfileKeys::TopSpeedMenu, amount);
}

void PartsShop::AddAccelerationMenu(int amount) {
    W::AddInt(ProfileKeys::AccelerationMenu, amount);
}

void PartsShop::AddHandlingMenu(int amount) {
    W::AddInt(ProfileKeys::HandlingMenu, amount);
}

void PartsShop::AddBreakingMenu(int amount) {
    W::AddInt(ProfileKeys::BreakingMenu, amount);
}

void PartsShop::AddTopSpeed(float amount) {
    PlayerPrefs::SetFloat(ProfileKeys::TopSpeed,
                          PlayerPrefs::GetFloat(ProfileKeys::TopSpeed) + amount);
}

}  // namespace paddock
