#pragma once
// Which of the race screen's seven panels shows, and the way through them: the pause toggle,
// and from the results through the finance and the standings back to the menu, or round
// again. Every way forward from the results awards the finished race's points once.
namespace paddock {

class RaceUI;

class RacePanelFlow {
  public:
    explicit RacePanelFlow(RaceUI& ui) : ui_(ui) {}

    /// Picks the panel from the race manager's pause and completion flags.
    void HandlePanelActivation();
    /// Shows the panel of the screen's state and hides the six others; the keys and the pad
    /// walk the panel's buttons except while the race is driven.
    void UpdateUIPanels();
    /// The click of every button, when the scene has a sound service.
    static void PlayButtonSFX();

    // The buttons' handlers.
    void PauseResume();
    void NextToFinance();
    void NextToPlayerStandings();
    void NextToTeamStandings();
    void NextToMenu();
    void NextToResetedMenu();
    void ToPlayerStandings();
    void ToTeamStandings();
    void Restart();
    void Exit();
    void Quickfinish();

  private:
    /// The race's championship points and the team totals that follow from them, written in
    /// one frame so that the profile never holds one without the other; once per race.
    void AwardRacePoints();
    /// A step past the finance panel reached without it (a screen that leads around it) awards
    /// the finished race's points first: a played track never goes without them.
    void AwardPointsPassedBy();
    /// The menu scene, loaded behind the loading screen.
    void LoadMenu();

    RaceUI& ui_;
    bool pointsAwarded_ = false;
};

}  // namespace paddock
