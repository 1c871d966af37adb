/*
 * Connects the race screen to the scene: it holds the text fields, panels and amounts, and passes
 * the work to helper objects that write into them. Start clears the lines and picks the first
 * panel; Update then finds the player and refreshes the display every frame, with the race type's
 * rules choosing the set of lines. Once the race is complete the results are written as well.
 * Button presses arrive at the handlers here and go on to the panel flow or the telemetry page.
 * Fades, loading and timed messages run as coroutines.
 */
#include "hud/RaceUI.h"

#include <string>
#include <utility>

#include "hud/HudText.h"
#include "platform/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIEvents.h"
#include "race/RaceManager.h"
#include "race/RaceTypeTable.h"
#include "race/Statistics.h"

namespace paddock {

// The handlers listed are the panel flow's eleven button steps and the two that open and close the
// telemetry page.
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
PADDOCK_UI_HANDLER(RaceUI, ToTelemetry)
PADDOCK_UI_HANDLER(RaceUI, BackFromTelemetry)

void RaceUI::Reflect(TypeBuilder<RaceUI>& t) {
    // The strings are independent of the members: renaming a member does not rename the field
    // exposed here. Data stored under a name depends on its exact spelling, TVRgihts_Amount
    // included, so change a string only together with that data.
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
        .Field("speedUnit", &RaceUI::speedUnit)
        .Field("currentGear", &RaceUI::currentGear)
        .Field("speedText3D", &RaceUI::speedText3D)
        .Field("needle", &RaceUI::needle)
        .Field("CircleImage", &RaceUI::CircleImage)
        .Field("start", &RaceUI::start)
        .Field("end", &RaceUI::end)
        .Field("current", &RaceUI::current)
        .Field("Tacometer", &RaceUI::Tacometer)
        .Field("raceStandings", &RaceUI::raceStandings)
        .Field("minimap", &RaceUI::minimap)
        .Field("delta", &RaceUI::delta)
        .Field("deltaArrow", &RaceUI::deltaArrow)
        .Field("gapAhead", &RaceUI::gapAhead)
        .Field("gapBehind", &RaceUI::gapBehind)
        .Field("menuState", &RaceUI::menuState)
        .Field("racePanel", &RaceUI::racePanel)
        .Field("pausePanel", &RaceUI::pausePanel)
        .Field("resultsPanel", &RaceUI::resultsPanel)
        .Field("lapRecordLine", &RaceUI::lapRecordLine)
        .Field("financePanel", &RaceUI::financePanel)
        .Field("playerStandingsPanel", &RaceUI::playerStandingsPanel)
        .Field("teamStandingsPanel", &RaceUI::teamStandingsPanel)
        .Field("seasonFinishedPanel", &RaceUI::seasonFinishedPanel)
        .Field("telemetryPanel", &RaceUI::telemetryPanel)
        .Field("telemetryChart", &RaceUI::telemetryChart)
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

// The rules of the race being run; a scene without a race manager shows a circuit race's HUD.
const RaceTypeTable::Entry& RulesNow() {
    // Looked up afresh on each call, so a change of race type takes effect at the next refresh.
    RaceManager* race = RaceManager::instance.get();
    return RaceTypeTable::Of(race ? race->_raceType : RaceManager::RaceType::Circuit);
}

}  // namespace

void RaceUI::Awake() {
    // The last RaceUI to wake is the one `instance` refers to.
    instance = this;
}

void RaceUI::Start() {
    // Lines are cleared and the panel is chosen before the fade starts, so the fade uncovers a
    // screen already set up.
    InitializeUI();
    if (fadeOnStart && screenFade) StartCoroutine(ScreenFadeOut(fadeSpeed));
    gauges_.SetUpRing();
}

void RaceUI::Update() {
    // Stands before the player check, so it runs even in frames without a player.
    gauges_.ShowTacometer();
    // The search by tag runs only while there is no player. The frame that looks for one ends here
    // even if it succeeds, so recording and the readouts begin with the next Update.
    if (!player) {
        player = GameObject::FindWithTag("Player");
        return;
    }
    // Recording comes ahead of all the writers, so anything they read from the recorder already
    // includes this frame.
    recorder_.Update(player.get());
    UpdateUI();
    VehicleGUI();
    timing_.Write(player.get());
    map_.Write(player.get());
}

// ---------------------------------------------------------------------------------------------
// Heads-up display

void RaceUI::InitializeUI() {
    for (RaceStandings& row : raceStandings) {
        HudText::Set(row.pos, "");
        HudText::Set(row.name, "");
        HudText::Set(row.time, "");
        HudText::Set(row.racePanelRank, "");
    }
    HudText::Set(raceInfo, "");
    // Sets the opening panel from the race manager's flags: Race unless the race is already paused
    // or complete. It also requests a button click.
    HandlePanelActivation();
    // The lambda captures nothing and takes `self` as a parameter on purpose. Parameters are
    // copied into the coroutine's frame, while captures would live in the lambda object, a
    // temporary that is gone by the time the two seconds are over.
    StartCoroutine([](RaceUI* self) -> Routine {
        co_await WaitSeconds{2};
        self->MobileUI();
    }(this));
}

void RaceUI::MobileUI() {
    // An absent Pause_UI object is normal and simply leaves the screen without that button.
    GameObject* pause = GameObject::Find("Pause_UI");
    if (!pause) return;
    if (Button* button = pause->GetComponent<Button>()) {
        Ref<RaceUI> self(this);
        // The listener keeps a Ref instead of a bare pointer and tests it at each click, because
        // the button may outlive this component. Each call of MobileUI adds another listener; two
        // of them would toggle the pause twice per click, so it must run only once.
        button->onClick.AddListener([self] {
            if (RaceUI* ui = self.get()) ui->PauseResume();
        });
    }
}

void RaceUI::UpdateUI() {
    // The race type's table entry picks the set of lines. There is no default branch, so a new
    // HudPanel value needs its own case or the player's lines stop being written.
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
    // From the finish on this repeats every frame, after the normal lines, so the results follow
    // any late change in the standings.
    if (RaceManager::instance && RaceManager::instance->raceCompleted) UpdateRaceStandings();
}

void RaceUI::DefaultUI() {
    // Standings lines are written only when the player's own lines were, so the two appear
    // together; the race type decides whether they show speeds.
    if (readouts_.WriteLaps()) standings_.WriteRaceLines(RulesNow().standingsShowSpeeds);
}

void RaceUI::TimeTrialUI() {
    // The answer is ignored because this set has no standings lines depending on it.
    readouts_.WriteTimeTrial();
}

void RaceUI::CheckpointRaceUI() {
    // Standings here never show speeds, whatever the race type's entry says.
    if (readouts_.WriteCheckpoints()) standings_.WriteRaceLines(false);
}

void RaceUI::UpdateRaceStandings() {
    standings_.WriteResults(RulesNow().standingsShowSpeeds);
    if (lapRecordLine) {
        // Missing statistics count as place 0, which blanks the line. Place 1 gets the best-ever
        // text, and place 3 reads "A lap for your records: number 3 of your ten best".
        const Statistics* stats = player ? player->GetComponent<Statistics>() : nullptr;
        const int place = stats ? stats->lapRecordPlace() : 0;
        HudText::Set(lapRecordLine, place == 1  ? "Your best lap ever on this track!"
                                    : place > 1 ? "A lap for your records: number " +
                                                      std::to_string(place) + " of your ten best"
                                                : "");
    }
}

void RaceUI::VehicleGUI() {
    gauges_.Write(player.get());
}

void RaceUI::ShowRaceInfo(const std::string& info, float time) {
    // Returns at once; the message stays up for `time` seconds in its own coroutine.
    StartCoroutine(RaceInfo(info, time));
}

// `info` is taken by value because the coroutine outlives the call that started it, and a
// reference to the caller's string could dangle after the wait.
Routine RaceUI::RaceInfo(std::string info, float time) {
    if (!raceInfo) co_return;
    // Messages never queue and never replace one another.
    if (!raceInfo->text.empty()) co_return;
    // The text itself marks the line as busy. A message shown at 0 s for 3 s makes one sent at 1 s
    // vanish for good, while one sent at 4 s appears.
    raceInfo->text = info;
    co_await WaitSeconds{time};
    // Clearing the text also frees the line for the next message; without it every later one would
    // be dropped.
    HudText::Set(raceInfo, "");
}

// ---------------------------------------------------------------------------------------------
// Panels and post-race flow

void RaceUI::HandlePanelActivation() {
    // The methods from here to Quickfinish only forward, so panel order, points and loading are
    // changed in RacePanelFlow. The names must stay in step with the handler list at the top.
    flow_.HandlePanelActivation();
}

void RaceUI::UpdateUIPanels() {
    flow_.UpdateUIPanels();
}

void RaceUI::PlayButtonSFX() {
    // Static in the flow, since the click depends on the sound service and not on this screen's
    // state.
    RacePanelFlow::PlayButtonSFX();
}

void RaceUI::PauseResume() {
    flow_.PauseResume();
}

void RaceUI::NextToFinance() {
    flow_.NextToFinance();
}

void RaceUI::NextToPlayerStandings() {
    flow_.NextToPlayerStandings();
}

void RaceUI::NextToTeamStandings() {
    flow_.NextToTeamStandings();
}

void RaceUI::NextToMenu() {
    flow_.NextToMenu();
}

void RaceUI::NextToResetedMenu() {
    flow_.NextToResetedMenu();
}

void RaceUI::ToPlayerStandings() {
    flow_.ToPlayerStandings();
}

void RaceUI::ToTeamStandings() {
    flow_.ToTeamStandings();
}

void RaceUI::Restart() {
    flow_.Restart();
}

void RaceUI::Exit() {
    flow_.Exit();
}

void RaceUI::Quickfinish() {
    flow_.Quickfinish();
}

void RaceUI::ToTelemetry() {
    // Opens the page without setting menuState. Any UpdateUIPanels closes it again, so a panel
    // change never leaves it lying on top.
    telemetryPage_.Open();
}

void RaceUI::BackFromTelemetry() {
    telemetryPage_.Close();
}

Routine RaceUI::DisplayLoadingScreen(std::string level) {
    // An ordinary function that passes on the transition's routine. The caller has to hand the
    // result to StartCoroutine, as LoadMenu does; the same goes for the two fades below.
    return transitions_.DisplayLoadingScreen(std::move(level));
}

Routine RaceUI::ScreenFadeOut(float speed) {
    return transitions_.ScreenFadeOut(speed);
}

Routine RaceUI::ScreenFadeIn(float speed) {
    return transitions_.ScreenFadeIn(speed);
}

// ---------------------------------------------------------------------------------------------
// Race finance

void RaceUI::Finance() {
    // Reads and overwrites this component's amount fields and pays the total to the player, so it
    // belongs at the finish and must not be called a second time for the same race.
    finance_.Settle();
}

}  // namespace paddock
