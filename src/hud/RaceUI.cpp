#include "hud/RaceUI.h"

#include <cstdint>
#include <string>

#include "career/PlayerData.h"
#include "hud/SoundManager.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(RaceUI)

void RaceUI::Reflect(TypeBuilder<RaceUI>& t) {
    t.Field("countdown", &RaceUI::countdown)
        .Field("raceInfo", &RaceUI::raceInfo)
        .Field("menuState", &RaceUI::menuState)
        .Field("racePanel", &RaceUI::racePanel)
        .Field("pausePanel", &RaceUI::pausePanel)
        .Field("resultsPanel", &RaceUI::resultsPanel)
        .Field("financePanel", &RaceUI::financePanel)
        .Field("playerStandingsPanel", &RaceUI::playerStandingsPanel)
        .Field("teamStandingsPanel", &RaceUI::teamStandingsPanel)
        .Field("seasonFinishedPanel", &RaceUI::seasonFinishedPanel)
        .Field("TrackNumber", &RaceUI::TrackNumber)
        .Field("RaceRevenueAmounts", &RaceUI::RaceRevenueAmounts)
        .Field("RepairAmounts", &RaceUI::RepairAmounts)
        .Field("RaceRevenue_Amount", &RaceUI::RaceRevenue_Amount)
        .Field("Repair_Amount", &RaceUI::Repair_Amount)
        .Field("TVRgihts_Amount", &RaceUI::TVRgihts_Amount)
        .Field("Sponsor_Amount", &RaceUI::Sponsor_Amount)
        .Field("Tires_Amount", &RaceUI::Tires_Amount)
        .Field("Staff_Amount", &RaceUI::Staff_Amount)
        .Field("Travel_Amount", &RaceUI::Travel_Amount)
        .Field("Other_Amount", &RaceUI::Other_Amount)
        .Field("Total_Amount", &RaceUI::Total_Amount)
        .Field("RaceRevenue", &RaceUI::RaceRevenue)
        .Field("TVRights", &RaceUI::TVRights)
        .Field("Sponsor", &RaceUI::Sponsor)
        .Field("Tires", &RaceUI::Tires)
        .Field("Repair", &RaceUI::Repair)
        .Field("Staff", &RaceUI::Staff)
        .Field("Travel", &RaceUI::Travel)
        .Field("Other", &RaceUI::Other)
        .Field("Total", &RaceUI::Total);
}

namespace {

void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->text = s;
}

// The race library is built on this one, so the player's statistics are found by their
// registered type name rather than by a cast that would need the race library's symbols.
const Statistics* StatisticsOf(const GameObject* car) {
    if (!car) return nullptr;
    for (const auto& c : car->components()) {
        if (!c->destroyPending() && c->typeName() == "Statistics") {
            return static_cast<const Statistics*>(c.get());
        }
    }
    return nullptr;
}

// A finance line: the sign is part of the line's text, not derived from the amount.
std::string MoneyLine(const char* sign, int amount) {
    std::string line(sign);
    line += std::to_string(amount);
    line += '$';
    return line;
}

}  // namespace

void RaceUI::Awake() { instance = this; }

void RaceUI::ShowRaceInfo(const std::string& info, float time) {
    StartCoroutine(RaceInfo(info, time));
}

Routine RaceUI::RaceInfo(std::string info, float time) {
    if (!raceInfo) co_return;
    // Messages never queue and never replace one another.
    if (!raceInfo->text.empty()) co_return;
    raceInfo->text = info;
    co_await WaitSeconds{time};
    SetText(raceInfo, "");
}

void RaceUI::UpdateUIPanels() {
    const int state = static_cast<int>(menuState);
    if (state < 0 || state > 6) return;
    const Ref<GameObject>* panels[] = {&racePanel,          &pausePanel,         &resultsPanel,
                                       &financePanel,       &playerStandingsPanel,
                                       &teamStandingsPanel, &seasonFinishedPanel};
    for (int i = 0; i < 7; ++i) {
        if (GameObject* panel = panels[i]->get()) panel->SetActive(i == state);
    }
}

void RaceUI::PlayButtonSFX() {
    if (SoundManager::instance) SoundManager::instance->PlaySound("Button", true);
}

void RaceUI::HandlePanelActivation() {
    RaceManager* race = RaceManager::instance.get();
    const bool paused = race && race->racePaused;
    const bool completed = race && race->raceCompleted;
    // Three independent steps: after the finish every call ends in Results.
    if (!paused) {
        menuState = MenuState::Race;
        UpdateUIPanels();
        PlayButtonSFX();
    }
    if (paused) {
        menuState = MenuState::Pause;
        UpdateUIPanels();
        PlayButtonSFX();
    }
    if (completed) {
        menuState = MenuState::Results;
        UpdateUIPanels();
        PlayButtonSFX();
    }
}

void RaceUI::Finance() {
    const Statistics* stats = StatisticsOf(GameObject::FindWithTag("Player"));
    const int position = stats ? stats->rank : 0;

    for (size_t i = 1; i <= RaceRevenueAmounts.size(); ++i) {
        if (static_cast<int>(i) == position) RaceRevenue_Amount = RaceRevenueAmounts[position - 1];
        SetText(RaceRevenue, MoneyLine("+", RaceRevenue_Amount));
    }

    if (!RepairAmounts.empty()) {
        Repair_Amount = RepairAmounts[Random::Range(0, static_cast<int>(RepairAmounts.size()))];
    }
    SetText(Repair, MoneyLine("-", Repair_Amount));

    Staff_Amount = PlayerPrefs::GetInt("TECHNICALDIRECTIR") + PlayerPrefs::GetInt("COMMERCIALMANAGER") +
                   PlayerPrefs::GetInt("CHIEFDESIGNER") + PlayerPrefs::GetInt("DOCTOR");
    Sponsor_Amount = PlayerPrefs::GetInt("ENGIENECOVER") + PlayerPrefs::GetInt("SIDEPODS") +
                     PlayerPrefs::GetInt("FRONRWING") + PlayerPrefs::GetInt("REARWING") +
                     PlayerPrefs::GetInt("MAINSPONSOR");

    SetText(TVRights, MoneyLine("+", TVRgihts_Amount));
    SetText(Sponsor, MoneyLine("+", Sponsor_Amount));
    SetText(Tires, MoneyLine("-", Tires_Amount));
    SetText(Staff, MoneyLine("-", Staff_Amount));
    SetText(Travel, MoneyLine("-", Travel_Amount));
    SetText(Other, MoneyLine("-", Other_Amount));

    // 32-bit wrap-around as the money type has it, without signed-overflow UB.
    auto add = [](int a, int b) {
        return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    };
    auto sub = [](int a, int b) {
        return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    };
    int total = add(add(RaceRevenue_Amount, TVRgihts_Amount), Sponsor_Amount);
    total = sub(sub(sub(sub(sub(total, Tires_Amount), Repair_Amount), Staff_Amount), Travel_Amount),
                Other_Amount);
    Total_Amount = total;

    SetText(Total, MoneyLine("", Total_Amount));
    if (Text* t = Total.get()) t->color = Total_Amount > 0 ? Color::green() : Color::red();

    PlayerData::AddCurrency(Total_Amount);
}

}  // namespace paddock
