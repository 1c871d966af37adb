#pragma once
// The race scene's user interface: the heads-up display, the panel state machine with pause and
// the post-race flow, the loading screen and fades, and the money settlement of a finished race.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace paddock {

class Scene;
class Statistics;

class RaceUI : public Component {
  public:
    enum class MenuState {
        Race = 0,
        Pause = 1,
        Results = 2,
        Finance = 3,
        PlayerStands = 4,
        TeamStands = 5,
        SeasonFinished = 6,
    };

    /// One row of the standings: its in-race line and its columns in the results table.
    struct RaceStandings {
        Ref<Text> racePanelRank;  ///< optional
        Ref<Text> pos;
        Ref<Text> name;
        Ref<Text> time;

        static void Reflect(TypeBuilder<RaceStandings>& t) {
            t.Field("racePanelRank", &RaceStandings::racePanelRank)
                .Field("pos", &RaceStandings::pos)
                .Field("name", &RaceStandings::name)
                .Field("time", &RaceStandings::time);
        }
    };

    /// The scene's HUD; empty once its object is gone.
    static inline Ref<RaceUI> instance;

    static void Reflect(TypeBuilder<RaceUI>& t);

    // HUD texts; every one is optional except the countdown.
    Ref<Text> rank;
    Ref<Text> lap;
    Ref<Text> currentLapTime;
    Ref<Text> totalTime;
    Ref<Text> previousLapTime;
    Ref<Text> bestLapTime;
    Ref<Text> wrongwayText;
    Ref<Text> countdown;  ///< start countdown, written by the race manager and the rolling start
    Ref<Text> raceInfo;   ///< the timed message line
    Ref<Text> currentSpeed;
    Ref<Text> currentGear;
    /// Second speed readout, taken from the object "3DSpeedText" when not set.
    Ref<TextMesh> speedText3D;
    Ref<GameObject> needle;        ///< its presence switches the rev ring on
    Ref<Image> CircleImage;        ///< the rev ring
    Color start = Color::green();  ///< rev ring at no revs
    Color end = Color::red();      ///< rev ring at full revs
    Color current;                 ///< rev ring colour last applied
    Ref<GameObject> Tacometer;     ///< hidden while the cockpit camera shows
    /// One row per racer slot, in display order.
    std::vector<RaceStandings> raceStandings;

    // Panels.
    MenuState menuState = MenuState::Race;
    Ref<GameObject> racePanel;
    Ref<GameObject> pausePanel;
    Ref<GameObject> resultsPanel;
    Ref<GameObject> financePanel;
    Ref<GameObject> playerStandingsPanel;
    Ref<GameObject> teamStandingsPanel;
    Ref<GameObject> seasonFinishedPanel;
    Ref<GameObject> ProgressPanel;  ///< the loading screen
    Ref<Slider> ProgressBar;        ///< 0 to 100
    int loadProgress = 0;           ///< (%) last loading progress
    Ref<Image> screenFade;          ///< optional full-screen curtain
    float fadeSpeed = 0.5f;         ///< (opacity / s)
    bool fadeOnStart = true;
    std::string menuScene = "Menu";
    int TrackNumber = 0;  ///< this track's number in the championship, 1 to 10

    // Race money ($), scene data except where written by Finance.
    std::vector<int> RaceRevenueAmounts;  ///< prize by finishing position, entry p - 1
    std::vector<int> RepairAmounts;       ///< one is drawn each race
    int RaceRevenue_Amount = 0;
    int Repair_Amount = 0;
    int TVRgihts_Amount = 0;
    int Sponsor_Amount = 0;
    int Tires_Amount = 0;
    int Staff_Amount = 0;
    int Travel_Amount = 0;
    int Other_Amount = 0;
    int Total_Amount = 0;
    Ref<Text> RaceRevenue, TVRights, Sponsor, Tires, Repair, Staff, Travel, Other, Total;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Heads-up display.
    /// Shows `info` for `time` seconds unless another message is showing.
    void ShowRaceInfo(const std::string& info, float time);
    Routine RaceInfo(std::string info, float time);
    void InitializeUI();
    void UpdateUI();
    void DefaultUI();
    void TimeTrialUI();
    void CheckpointRaceUI();
    void UpdateRaceStandings();
    void VehicleGUI();
    void MobileUI();

    // Panels and post-race flow.
    /// Picks the panel from the race manager's pause and completion flags.
    void HandlePanelActivation();
    void UpdateUIPanels();
    void PlayButtonSFX();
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
    Routine DisplayLoadingScreen(std::string level);
    Routine ScreenFadeOut(float speed);
    Routine ScreenFadeIn(float speed);

    /// Settles the finished race's earnings and costs into the player's money.
    void Finance();

    /// The player car the HUD follows, once found.
    GameObject* playerCar() const { return player.get(); }

  private:
    /// The in-race standings lines; speed records only in a speed-trap race.
    void WriteRaceStandings(bool withSpeeds);
    /// The race's championship points and the team totals that follow from them, written in
    /// one frame so that the profile never holds one without the other; once per race.
    void AwardRacePoints();
    /// A step past the finance panel reached without it (a screen that leads around it) awards
    /// the finished race's points first: a played track never goes without them.
    void AwardPointsPassedBy();

    bool pointsAwarded_ = false;

    Ref<GameObject> player;
    // What each standings line was last made from: the line is built again only when one of
    // these, or the line's text itself, is no longer the same.
    struct StandingsLine {
        int rank = 0;
        std::string name;
        bool withSpeeds = false;
        uint32_t speedBits = 0;  // the speed record's bits: 0 and -0 print differently
        std::string text;
    };
    std::vector<StandingsLine> standingsLines_;

    // A car's statistics as StatisticsOf finds them, kept while the car and the scene's tree
    // (its objects' component lists) stand: asked for every racer every frame.
    struct StatsSource {
        bool known = false;
        const GameObject* car = nullptr;
        const Scene* scene = nullptr;
        uint64_t stamp = 0;
        const Statistics* stats = nullptr;
    };
    static const Statistics* StatisticsKept(StatsSource& source, const GameObject* car);
    StatsSource playerStats_;

    /// "Best " and the stored best time of this track, or dashes without one.
    const std::string& BestLine();
    struct BestLineMade {
        bool known = false;
        uint64_t changes = 0;
        std::string track;
        std::string line;
    };
    BestLineMade best_;
    std::vector<StatsSource> racerStats_;  ///< per standings slot
};

}  // namespace paddock
