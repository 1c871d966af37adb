#include "hud/RaceUI.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "career/PlayerData.h"
#include "career/Standings.h"
#include "hud/SoundManager.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIEvents.h"
#include "race/RaceManager.h"
#include "race/RaceTypeTable.h"
#include "race/RankManager.h"
#include "race/Statistics.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/RaceContext.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(RaceUI)
PADDOCK_UI_HANDLER(RaceUI, PauseResume)
PADDOCK_UI_HANDLER(RaceUI, NextToFinance)
PADDOCK_UI_HANDLER(RaceUI, NextToPlayerStandings)
PADDOCK_UI_HANDLER(RaceUI, NextToTeamStandings)
PADDOCK_UI_HANDLER(RaceUI, NextToMenu)
PADDOCK_UI_HANDLER(RaceUI, NextToResetedMenu)
PADDOCK_UI_HANDLER(RaceUI, ToPlayerStandings)
PADDOCK_UI_HANDLER(RaceUI, ToTeamStandings)
PADDOCK_UI_HANDLER(RaceUI, Restart)
PADDOCK_UI_HANDLER(RaceUI, Exit)
PADDOCK_UI_HANDLER(RaceUI, Quickfinish)

void RaceUI::Reflect(TypeBuilder<RaceUI>& t) {
    t.Field("rank", &RaceUI::rank)
        .Field("lap", &RaceUI::lap)
        .Field("currentLapTime", &RaceUI::currentLapTime)
        .Field("totalTime", &RaceUI::totalTime)
        .Field("previousLapTime", &RaceUI::previousLapTime)
        .Field("bestLapTime", &RaceUI::bestLapTime)
        .Field("wrongwayText", &RaceUI::wrongwayText)
        .Field("countdown", &RaceUI::countdown)
        .Field("raceInfo", &RaceUI::raceInfo)
        .Field("currentSpeed", &RaceUI::currentSpeed)
        .Field("currentGear", &RaceUI::currentGear)
        .Field("speedText3D", &RaceUI::speedText3D)
        .Field("needle", &RaceUI::needle)
        .Field("CircleImage", &RaceUI::CircleImage)
        .Field("start", &RaceUI::start)
        .Field("end", &RaceUI::end)
        .Field("current", &RaceUI::current)
        .Field("Tacometer", &RaceUI::Tacometer)
        .Field("raceStandings", &RaceUI::raceStandings)
        .Field("menuState", &RaceUI::menuState)
        .Field("racePanel", &RaceUI::racePanel)
        .Field("pausePanel", &RaceUI::pausePanel)
        .Field("resultsPanel", &RaceUI::resultsPanel)
        .Field("financePanel", &RaceUI::financePanel)
        .Field("playerStandingsPanel", &RaceUI::playerStandingsPanel)
        .Field("teamStandingsPanel", &RaceUI::teamStandingsPanel)
        .Field("seasonFinishedPanel", &RaceUI::seasonFinishedPanel)
        .Field("ProgressPanel", &RaceUI::ProgressPanel)
        .Field("ProgressBar", &RaceUI::ProgressBar)
        .Field("loadProgress", &RaceUI::loadProgress)
        .Field("screenFade", &RaceUI::screenFade)
        .Field("fadeSpeed", &RaceUI::fadeSpeed)
        .Field("fadeOnStart", &RaceUI::fadeOnStart)
        .Field("menuScene", &RaceUI::menuScene)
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

// The race library is built on this one, so racers' statistics are found by their registered
// type name rather than by a cast that would need the race library's symbols.
const Statistics* StatisticsOf(const GameObject* car) {
    if (!car) return nullptr;
    for (const auto& c : car->components()) {
        if (!c->destroyPending() && c->typeName() == "Statistics") {
            return static_cast<const Statistics*>(c.get());
        }
    }
    return nullptr;
}

}  // namespace

const Statistics* RaceUI::StatisticsKept(StatsSource& source, const GameObject* car) {
    const Scene* scene = car ? car->scene() : nullptr;
    if (!scene) return StatisticsOf(car);
    const uint64_t stamp = scene->TreeStamp();
    if (!source.known || source.car != car || source.scene != scene || source.stamp != stamp) {
        source = {true, car, scene, stamp, StatisticsOf(car)};
    }
    return source.stats;
}

namespace {

// Floats as the HUD prints them: shortest text up to seven significant digits (87.5, 120).
std::string FloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// A finance line: the sign is part of the line's text, not derived from the amount.
std::string MoneyLine(const char* sign, int amount) {
    std::string line(sign);
    line += std::to_string(amount);
    line += '$';
    return line;
}

// The rules of the race being run; a scene without a race manager shows a circuit race's HUD.
const RaceTypeTable::Entry& RulesNow() {
    RaceManager* race = RaceManager::instance.get();
    return RaceTypeTable::Of(race ? race->_raceType : RaceManager::RaceType::Circuit);
}

}  // namespace

void RaceUI::Awake() {
    instance = this;
}

void RaceUI::Start() {
    InitializeUI();
    if (fadeOnStart && screenFade) StartCoroutine(ScreenFadeOut(fadeSpeed));
    if (Image* ring = CircleImage.get()) {
        ring->type = Image::Type::Filled;
        ring->fillMethod = Image::FillMethod::Radial360;
        ring->fillOrigin = 0;
    }
}

void RaceUI::Update() {
    if (GameObject* taco = Tacometer.get()) taco->SetActive(!RaceContext::CameraChanged());
    if (!player) {
        player = GameObject::FindWithTag("Player");
        return;
    }
    UpdateUI();
    VehicleGUI();
}

// ---------------------------------------------------------------------------------------------
// Heads-up display

void RaceUI::InitializeUI() {
    for (RaceStandings& row : raceStandings) {
        SetText(row.pos, "");
        SetText(row.name, "");
        SetText(row.time, "");
        SetText(row.racePanelRank, "");
    }
    SetText(raceInfo, "");
    HandlePanelActivation();
    StartCoroutine([](RaceUI* self) -> Routine {
        co_await WaitSeconds{2};
        self->MobileUI();
    }(this));
}

void RaceUI::MobileUI() {
    GameObject* pause = GameObject::Find("Pause_UI");
    if (!pause) return;
    if (Button* button = pause->GetComponent<Button>()) {
        Ref<RaceUI> self(this);
        button->onClick.AddListener([self] {
            if (RaceUI* ui = self.get()) ui->PauseResume();
        });
    }
}

void RaceUI::UpdateUI() {
    switch (RulesNow().hud) {
        case RaceTypeTable::HudPanel::Laps:
            DefaultUI();
            break;
        case RaceTypeTable::HudPanel::TimeTrial:
            TimeTrialUI();
            break;
        case RaceTypeTable::HudPanel::Checkpoints:
            CheckpointRaceUI();
            break;
    }
    if (RaceManager::instance && RaceManager::instance->raceCompleted) UpdateRaceStandings();
}

namespace {

// The position, wrong-way and last/best lines every race type but checkpoints shares.
struct PlayerLines {
    const Statistics& s;
    std::string PosLine() const {
        const RankManager* ranking = RankManager::instance.get();
        int racers = ranking ? ranking->currentRacers : 0;
        // Out of the race, the player's place is one of the whole field's.
        if (ranking && (s.knockedOut || s.rank > racers)) racers = ranking->totalRacers;
        return "Pos " + std::to_string(s.rank) + "/" + std::to_string(racers);
    }
    std::string LastLine() const {
        return s.prevLapTime.empty() ? "Last --:--:--" : "Last " + s.prevLapTime;
    }
    std::string WrongWay() const { return s.goingWrongway ? "Wrong Way!" : ""; }
};

}  // namespace

const std::string& RaceUI::BestLine() {
    // The stored best time is read again only when the preferences or the scene's name change.
    const Scene* scene = gameObject()->scene();
    const std::string& track = scene ? scene->name() : std::string();
    const uint64_t changes = PlayerPrefs::Changes();
    if (!best_.known || best_.changes != changes || best_.track != track) {
        const std::string best = PlayerPrefs::GetString("BestTime" + track);
        best_.line = best.empty() ? "Best --:--:--" : "Best " + best;
        best_.track = track;
        best_.changes = changes;
        best_.known = true;
    }
    return best_.line;
}

void RaceUI::DefaultUI() {
    const Statistics* stats = StatisticsKept(playerStats_, player.get());
    if (!stats) return;
    PlayerLines l{*stats};
    const int laps = RaceManager::instance ? RaceManager::instance->totalLaps : 0;
    SetText(rank, l.PosLine());
    SetText(lap, "Lap " + std::to_string(stats->lap) + "/" + std::to_string(laps));
    SetText(currentLapTime, "Lap " + stats->currentLapTime);
    SetText(totalTime, "Time " + stats->totalRaceTime);
    SetText(previousLapTime, l.LastLine());
    SetText(bestLapTime, BestLine());
    SetText(wrongwayText, l.WrongWay());
    WriteRaceStandings(RulesNow().standingsShowSpeeds);
}

void RaceUI::TimeTrialUI() {
    const Statistics* stats = StatisticsOf(player.get());
    if (!stats) return;
    PlayerLines l{*stats};
    SetText(rank, l.PosLine());
    SetText(lap, "Lap " + std::to_string(stats->lap));
    SetText(currentLapTime, "Current " + stats->currentLapTime);
    SetText(totalTime, "Total " + stats->totalRaceTime);
    SetText(previousLapTime, l.LastLine());
    SetText(bestLapTime, BestLine());
    SetText(wrongwayText, l.WrongWay());
}

void RaceUI::CheckpointRaceUI() {
    const Statistics* stats = StatisticsOf(player.get());
    if (!stats) return;
    PlayerLines l{*stats};
    SetText(rank, l.PosLine());
    SetText(lap, "CP " + std::to_string(stats->checkpoint) + "/" +
                     std::to_string(stats->checkpoints.size()));
    SetText(currentLapTime, "Time : " + stats->currentLapTime);
    SetText(totalTime, "");
    SetText(previousLapTime, "");
    SetText(bestLapTime, "");
    SetText(wrongwayText, l.WrongWay());
    WriteRaceStandings(false);
}

void RaceUI::WriteRaceStandings(bool withSpeeds) {
    RankManager* ranking = RankManager::instance.get();
    if (raceStandings.empty() || !ranking || ranking->totalRacers <= 1) return;
    const int slots =
        std::min<int>(ranking->totalRacers, static_cast<int>(ranking->racerRanks.size()));
    if (standingsLines_.size() < raceStandings.size()) standingsLines_.resize(raceStandings.size());
    if (racerStats_.size() < raceStandings.size()) racerStats_.resize(raceStandings.size());
    for (int i = 0; i < slots && i < static_cast<int>(raceStandings.size()); ++i) {
        Text* line = raceStandings[i].racePanelRank.get();
        const RankManager::Ranker& slot = ranking->racerRanks[i];
        GameObject* racer = slot.racer.get();
        const Statistics* s = StatisticsKept(racerStats_[i], racer);
        if (!line || !s) continue;
        StandingsLine& made = standingsLines_[i];
        const uint32_t speedBits = withSpeeds ? std::bit_cast<uint32_t>(slot.speedRecord) : 0;
        if (made.rank != s->rank || made.name != racer->name || made.withSpeeds != withSpeeds ||
            made.speedBits != speedBits || line->text != made.text) {
            std::string text = std::to_string(s->rank) + ".  " + racer->name;
            if (withSpeeds) text += "   [" + FloatText(slot.speedRecord) + " mph]";
            made = {s->rank, racer->name, withSpeeds, speedBits, std::move(text)};
        }
        if (line->text != made.text) line->text = made.text;
    }
}

void RaceUI::UpdateRaceStandings() {
    RankManager* ranking = RankManager::instance.get();
    if (raceStandings.empty() || !ranking) return;
    const bool speedTrap = RulesNow().standingsShowSpeeds;
    const int slots =
        std::min<int>(ranking->totalRacers, static_cast<int>(ranking->racerRanks.size()));
    for (int i = 0; i < slots && i < static_cast<int>(raceStandings.size()); ++i) {
        const RankManager::Ranker& slot = ranking->racerRanks[i];
        GameObject* racer = slot.racer.get();
        const Statistics* s = StatisticsOf(racer);
        if (!s) continue;
        RaceStandings& row = raceStandings[i];
        SetText(row.pos, std::to_string(s->rank));
        SetText(row.name, speedTrap ? racer->name + " [" + FloatText(slot.speedRecord) + " mph]"
                                    : racer->name);
        SetText(row.time, s->finishedRace ? s->totalRaceTime
                          : s->knockedOut ? "Knocked Out"
                                          : "Running...");
    }
}

void RaceUI::VehicleGUI() {
    GameObject* car = player.get();
    const Car_Controller* controller = car ? car->GetComponent<Car_Controller>() : nullptr;
    if (!controller) return;
    const std::string speed = FloatText(2 * controller->currentSpeed);
    SetText(currentSpeed, speed);
    if (currentGear) {
        currentGear->text = std::to_string(controller->currentGear);
        if (controller->reversingfortacometer) currentGear->text = "R";
    }
    if (needle) {
        const float x = controller->tacometer * 0.8f;
        if (Image* ring = CircleImage.get()) ring->SetFillAmount(std::max(x, 0.001f));
        current = Color::Lerp(start, end, x);
        if (Image* ring = CircleImage.get()) ring->color = current;
    }
    if (!speedText3D) {
        if (GameObject* go = GameObject::Find("3DSpeedText"))
            speedText3D = go->GetComponent<TextMesh>();
    }
    if (TextMesh* t = speedText3D.get()) t->text = speed;
}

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

// ---------------------------------------------------------------------------------------------
// Panels and post-race flow

void RaceUI::UpdateUIPanels() {
    const int state = static_cast<int>(menuState);
    if (state < 0 || state > 6) return;
    const Ref<GameObject>* panels[] = {
        &racePanel,          &pausePanel,           &resultsPanel,
        &financePanel,       &playerStandingsPanel, &teamStandingsPanel,
        &seasonFinishedPanel};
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

void RaceUI::PauseResume() {
    PlayButtonSFX();
    if (RaceManager::instance) RaceManager::instance->PauseRace();
}

void RaceUI::AwardRacePoints() {
    Standings* standings = Standings::instance.get();
    if (pointsAwarded_ || !standings) return;
    // Both in this frame, with nothing saved between them: the profile takes them in one
    // transaction at the end of the frame.
    standings->UpdatePlayerStandings();
    standings->UpdateTeamStandings();
    pointsAwarded_ = true;
}

void RaceUI::AwardPointsPassedBy() {
    if (RaceManager::instance && RaceManager::instance->raceCompleted) AwardRacePoints();
}

void RaceUI::NextToFinance() {
    menuState = MenuState::Finance;
    UpdateUIPanels();
    PlayButtonSFX();
    AwardRacePoints();
}

void RaceUI::NextToPlayerStandings() {
    PlayButtonSFX();
    menuState = MenuState::PlayerStands;
    UpdateUIPanels();
    AwardPointsPassedBy();
    if (Standings::instance) Standings::instance->UpdateTeamStandings();
}

void RaceUI::NextToTeamStandings() {
    PlayButtonSFX();
    menuState = MenuState::TeamStands;
    UpdateUIPanels();
    AwardPointsPassedBy();
}

void RaceUI::NextToMenu() {
    AwardPointsPassedBy();
    const int seasonOver = PlayerPrefs::GetInt("TRACK10PLAYED");
    PlayButtonSFX();
    AudioListener::SetVolume(0);
    if (seasonOver == 1) {
        menuState = MenuState::SeasonFinished;
        UpdateUIPanels();
        return;
    }
    menuState = MenuState::Race;
    PlayerPrefs::SetInt("CONTINUECHAMPIONSHIP", 1);
    UpdateUIPanels();
    StartCoroutine(DisplayLoadingScreen("Menu"));
}

void RaceUI::NextToResetedMenu() {
    PlayButtonSFX();
    AudioListener::SetVolume(0);
    menuState = MenuState::Race;
    UpdateUIPanels();
    StartCoroutine(DisplayLoadingScreen("Menu"));
    if (Standings::instance) Standings::instance->DeleteAllOpponentPoints();
    for (int n = 1; n <= 10; ++n) PlayerPrefs::SetInt("TRACK" + std::to_string(n) + "PLAYED", 0);
}

void RaceUI::ToPlayerStandings() {
    PlayButtonSFX();
    if (GameObject* p = resultsPanel.get()) p->SetActive(false);
    if (GameObject* p = playerStandingsPanel.get()) p->SetActive(true);
}

void RaceUI::ToTeamStandings() {
    PlayButtonSFX();
    if (GameObject* p = playerStandingsPanel.get()) p->SetActive(false);
    if (GameObject* p = teamStandingsPanel.get()) p->SetActive(true);
}

void RaceUI::Restart() {
    PlayButtonSFX();
    if (RaceManager::instance && RaceManager::instance->racePaused) PauseResume();
    const Scene* scene = gameObject()->scene();
    if (scene && scene->buildIndex() >= 0) {
        SceneManager::LoadScene(scene->buildIndex());
    } else if (scene) {
        SceneManager::LoadScene(scene->name());
    }
}

void RaceUI::Exit() {
    PlayButtonSFX();
    if (RaceManager::instance && RaceManager::instance->racePaused) PauseResume();
    AudioListener::SetVolume(0);
    StartCoroutine(DisplayLoadingScreen("Menu"));
}

void RaceUI::Quickfinish() {
    AudioListener::SetVolume(0);
    StartCoroutine(DisplayLoadingScreen("Menu"));
}

Routine RaceUI::DisplayLoadingScreen(std::string level) {
    if (GameObject* p = ProgressPanel.get()) p->SetActive(true);
    AsyncOperation load = SceneManager::LoadSceneAsync(level);
    // Frames, not game time: the load goes on while the race is paused.
    while (!load.isDone()) {
        loadProgress = static_cast<int>(load.progress() * 100);
        if (Slider* bar = ProgressBar.get()) bar->SetValue(static_cast<float>(loadProgress));
        co_await NextFrame{};
    }
}

Routine RaceUI::ScreenFadeOut(float speed) {
    Image* curtain = screenFade.get();
    if (!curtain) co_return;
    Color c = curtain->color;
    c.a = 1;
    curtain->color = c;
    while (c.a > 0) {
        c.a -= Time::deltaTime() * speed;
        if (!(curtain = screenFade.get())) co_return;
        curtain->color = c;
        co_await NextFrame{};
    }
}

Routine RaceUI::ScreenFadeIn(float speed) {
    Image* curtain = screenFade.get();
    if (!curtain) co_return;
    Color c = curtain->color;
    c.a = 0;
    curtain->color = c;
    while (c.a < 1) {
        c.a += Time::deltaTime() * speed;
        if (!(curtain = screenFade.get())) co_return;
        curtain->color = c;
        co_await NextFrame{};
        if (c.a >= 1) SceneManager::LoadScene(menuScene);
    }
}

// ---------------------------------------------------------------------------------------------
// Race finance

void RaceUI::Finance() {
    const Statistics* stats = StatisticsOf(GameObject::FindWithTag("Player"));
    const int position = stats ? stats->rank : 0;

    for (size_t i = 1; i <= RaceRevenueAmounts.size(); ++i) {
        if (static_cast<int>(i) == position) RaceRevenue_Amount = RaceRevenueAmounts[position - 1];
        SetText(RaceRevenue, MoneyLine("+", RaceRevenue_Amount));
    }

    // A scene without repair bills charges none rather than drawing from an empty table.
    if (!RepairAmounts.empty()) {
        Repair_Amount = RepairAmounts[Random::Range(0, static_cast<int>(RepairAmounts.size()))];
    }
    SetText(Repair, MoneyLine("-", Repair_Amount));

    // 32-bit wrap-around as the money type has it, without signed-overflow UB.
    auto add = [](int a, int b) {
        return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    };
    auto sub = [](int a, int b) {
        return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    };
    auto stored = [&add](std::initializer_list<const char*> keys) {
        int sum = 0;
        for (const char* k : keys) sum = add(sum, PlayerPrefs::GetInt(k));
        return sum;
    };
    Staff_Amount = stored({"TECHNICALDIRECTIR", "COMMERCIALMANAGER", "CHIEFDESIGNER", "DOCTOR"});
    Sponsor_Amount = stored({"ENGIENECOVER", "SIDEPODS", "FRONRWING", "REARWING", "MAINSPONSOR"});

    SetText(TVRights, MoneyLine("+", TVRgihts_Amount));
    SetText(Sponsor, MoneyLine("+", Sponsor_Amount));
    SetText(Tires, MoneyLine("-", Tires_Amount));
    SetText(Staff, MoneyLine("-", Staff_Amount));
    SetText(Travel, MoneyLine("-", Travel_Amount));
    SetText(Other, MoneyLine("-", Other_Amount));

    int total = add(add(RaceRevenue_Amount, TVRgihts_Amount), Sponsor_Amount);
    total = sub(sub(sub(sub(sub(total, Tires_Amount), Repair_Amount), Staff_Amount), Travel_Amount),
                Other_Amount);
    Total_Amount = total;

    SetText(Total, MoneyLine("", Total_Amount));
    if (Text* t = Total.get()) t->color = Total_Amount > 0 ? Color::green() : Color::red();

    PlayerData::AddCurrency(Total_Amount);
}

}  // namespace paddock
