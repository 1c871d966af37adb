/*
 * Moves the race screen from panel to panel and does the work tied to each step: the click, the
 * championship points, muting and scene loading. Most handlers set the RaceUI's menuState and then
 * call UpdateUIPanels, which turns that state into active and inactive panels. Points are awarded
 * through AwardRacePoints, whose flag lets several routes ask for them without counting a race
 * twice. Leaving for the menu goes through LoadMenu, which runs as a coroutine on the RaceUI.
 */
#include "hud/RacePanelFlow.h"

#include <string>

#include "career/Standings.h"
#include "hud/RaceUI.h"
#include "hud/SoundManager.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/UINavigation.h"
#include "race/RaceManager.h"

namespace paddock {

using MenuState = RaceUI::MenuState;

void RacePanelFlow::UpdateUIPanels() {
    const int state = static_cast<int>(ui_.menuState);
    // A state outside the table changes nothing, neither panels nor navigation.
    if (state < 0 || state > 6) return;
    // The index is the numeric value of MenuState, so this order must follow the enum; a new state
    // needs an entry here and a higher limit in both the check and the loop.
    const Ref<GameObject>* panels[] = {
        &ui_.racePanel,          &ui_.pausePanel,           &ui_.resultsPanel,
        &ui_.financePanel,       &ui_.playerStandingsPanel, &ui_.teamStandingsPanel,
        &ui_.seasonFinishedPanel};
    for (int i = 0; i < 7; ++i) {
        if (GameObject* panel = panels[i]->get()) panel->SetActive(i == state);
    }
    // The telemetry page lies over the results; whatever shows now, it closes.
    if (GameObject* page = ui_.telemetryPanel.get()) page->SetActive(false);
    // While the car is driven the keys are the car's; every other panel is walked with them,
    // from its first button.
    const bool driving = ui_.menuState == MenuState::Race;
    UINavigation::SetEnabled(!driving);
    if (!driving) UINavigation::OpenScreen({});
}

void RacePanelFlow::PlayButtonSFX() {
    if (SoundManager::instance) SoundManager::instance->PlaySound("Button", true);
}

void RacePanelFlow::HandlePanelActivation() {
    RaceManager* race = RaceManager::instance.get();
    const bool paused = race && race->racePaused;
    const bool completed = race && race->raceCompleted;
    // Three independent steps: after the finish every call ends in Results.
    if (!paused) {
        // A finished race that is not paused passes through Race and then Results in one call, so
        // the click is requested twice and the last step decides what shows.
        ui_.menuState = MenuState::Race;
        UpdateUIPanels();
        PlayButtonSFX();
    }
    if (paused) {
        ui_.menuState = MenuState::Pause;
        UpdateUIPanels();
        PlayButtonSFX();
    }
    if (completed) {
        ui_.menuState = MenuState::Results;
        UpdateUIPanels();
        PlayButtonSFX();
    }
}

void RacePanelFlow::PauseResume() {
    PlayButtonSFX();
    if (RaceManager::instance) RaceManager::instance->PauseRace();
}

void RacePanelFlow::AwardRacePoints() {
    Standings* standings = Standings::instance.get();
    // Without standings the flag stays false, so a later step can still award the points.
    if (pointsAwarded_ || !standings) return;
    // Both in this frame, with nothing saved between them: the profile takes them in one
    // transaction at the end of the frame.
    standings->UpdatePlayerStandings();
    standings->UpdateTeamStandings();
    pointsAwarded_ = true;
}

void RacePanelFlow::AwardPointsPassedBy() {
    // Stepping through the standings before the finish must not award anything, hence the test of
    // raceCompleted.
    if (RaceManager::instance && RaceManager::instance->raceCompleted) AwardRacePoints();
}

void RacePanelFlow::LoadMenu() {
    ui_.StartCoroutine(ui_.DisplayLoadingScreen("Menu"));
}

void RacePanelFlow::NextToFinance() {
    ui_.menuState = MenuState::Finance;
    UpdateUIPanels();
    PlayButtonSFX();
    // This step awards without looking at raceCompleted; the later steps then find the flag set
    // and add nothing.
    AwardRacePoints();
}

void RacePanelFlow::NextToPlayerStandings() {
    PlayButtonSFX();
    ui_.menuState = MenuState::PlayerStands;
    UpdateUIPanels();
    AwardPointsPassedBy();
    // Runs whatever the line above decided, and after it, so that the team totals take in points
    // just awarded.
    if (Standings::instance) Standings::instance->UpdateTeamStandings();
}

void RacePanelFlow::NextToTeamStandings() {
    PlayButtonSFX();
    ui_.menuState = MenuState::TeamStands;
    UpdateUIPanels();
    AwardPointsPassedBy();
}

void RacePanelFlow::NextToMenu() {
    // Last chance to award the points before the scene is left.
    AwardPointsPassedBy();
    // A stored 1 for track 10 means the season is over; any other value goes back to the menu with
    // the championship marked to continue.
    const int seasonOver = PlayerPrefs::GetInt(ProfileKeys::TrackPlayed(10));
    PlayButtonSFX();
    AudioListener::SetVolume(0);
    if (seasonOver == 1) {
        ui_.menuState = MenuState::SeasonFinished;
        UpdateUIPanels();
        // The season's end stays in this scene on its own panel, so neither the continue mark nor
        // the menu load may follow.
        return;
    }
    ui_.menuState = MenuState::Race;
    PlayerPrefs::SetInt(ProfileKeys::ContinueChampionship, 1);
    UpdateUIPanels();
    LoadMenu();
}

void RacePanelFlow::NextToResetedMenu() {
    PlayButtonSFX();
    AudioListener::SetVolume(0);
    ui_.menuState = MenuState::Race;
    UpdateUIPanels();
    // LoadMenu starts a coroutine and returns, so the championship reset below still runs in this
    // call.
    LoadMenu();
    if (Standings::instance) Standings::instance->DeleteAllOpponentPoints();
    // Clearing all ten marks also clears track 10's, which NextToMenu would otherwise read as a
    // finished season.
    for (int n = 1; n <= 10; ++n) PlayerPrefs::SetInt(ProfileKeys::TrackPlayed(n), 0);
}

void RacePanelFlow::ToPlayerStandings() {
    PlayButtonSFX();
    // Panels are switched directly and menuState keeps its value, so the next UpdateUIPanels shows
    // the state's panel again. ToTeamStandings works the same way.
    if (GameObject* p = ui_.resultsPanel.get()) p->SetActive(false);
    if (GameObject* p = ui_.playerStandingsPanel.get()) p->SetActive(true);
}

void RacePanelFlow::ToTeamStandings() {
    PlayButtonSFX();
    if (GameObject* p = ui_.playerStandingsPanel.get()) p->SetActive(false);
    if (GameObject* p = ui_.teamStandingsPanel.get()) p->SetActive(true);
}

void RacePanelFlow::Restart() {
    PlayButtonSFX();
    // PauseResume is a toggle, so it is called only while the race is paused.
    if (RaceManager::instance && RaceManager::instance->racePaused) PauseResume();
    const Scene* scene = ui_.gameObject()->scene();
    // A negative build index cannot be used for loading, so such a scene is reloaded by name.
    if (scene && scene->buildIndex() >= 0) {
        SceneManager::LoadScene(scene->buildIndex());
    } else if (scene) {
        SceneManager::LoadScene(scene->name());
    }
}

void RacePanelFlow::Exit() {
    PlayButtonSFX();
    // The pause is lifted before the menu loads, as in Restart; unlike Restart, leaving also mutes
    // the sound.
    if (RaceManager::instance && RaceManager::instance->racePaused) PauseResume();
    AudioListener::SetVolume(0);
    LoadMenu();
}

void RacePanelFlow::Quickfinish() {
    // Leaves at once, with no click and no change to the pause.
    AudioListener::SetVolume(0);
    LoadMenu();
}

}  // namespace paddock
