#pragma once
// The race scene's user interface, the component the track scene authors and the buttons call.
// It holds the screen's texts, panels and amounts and hands the work to its parts: the
// player's readouts, the standings, the car's gauges, the panel flow with the pause and the
// post-race way back to the menu, the race's money, and the loading screen and fades.
#include <string>
#include <vector>

#include "hud/LiveTiming.h"
#include "hud/Minimap.h"
#include "hud/PlayerReadouts.h"
#include "hud/RaceFinance.h"
#include "hud/RacePanelFlow.h"
#include "hud/ScreenTransitions.h"
#include "hud/StandingsBoard.h"
#include "hud/TelemetryPage.h"
#include "hud/TelemetryRecorder.h"
#include "hud/VehicleGauges.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VectorShape.h"

namespace paddock {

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
    Ref<Text> speedUnit;  ///< the readout's label: the unit's name with the true speed, else empty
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
    // Live timing and the map, each optional.
    Ref<VectorShape> minimap;     ///< the track and the racers
    Ref<Text> delta;              ///< "+0.42" to the best lap at the last mini-sector
    Ref<VectorShape> deltaArrow;  ///< up when slower, down when faster
    Ref<Text> gapAhead;           ///< "Ahead 1.23 s"
    Ref<Text> gapBehind;          ///< "Behind 0.87 s"

    // Panels.
    MenuState menuState = MenuState::Race;
    Ref<GameObject> racePanel;
    Ref<GameObject> pausePanel;
    Ref<GameObject> resultsPanel;
    Ref<Text> lapRecordLine;  ///< on the results: where this race's best lap went in the records
    Ref<GameObject> financePanel;
    Ref<GameObject> playerStandingsPanel;
    Ref<GameObject> teamStandingsPanel;
    Ref<GameObject> seasonFinishedPanel;
    Ref<GameObject> telemetryPanel;  ///< optional page over the results, not a panel state
    Ref<Image> telemetryChart;       ///< the page's picture
    Ref<GameObject> ProgressPanel;   ///< the loading screen
    Ref<Slider> ProgressBar;         ///< 0 to 100
    int loadProgress = 0;            ///< (%) last loading progress
    Ref<Image> screenFade;           ///< optional full-screen curtain
    float fadeSpeed = 0.5f;          ///< (opacity / s)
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
    /// The player's lines in the set the race type shows, and the results once it is over.
    void UpdateUI();
    /// Lap of total, clocks, last and best lap, and the in-race standings.
    void DefaultUI();
    /// Lap without a total, clocks, last and best lap.
    void TimeTrialUI();
    /// Checkpoints passed, the time left, and the in-race standings.
    void CheckpointRaceUI();
    /// The results table.
    void UpdateRaceStandings();
    void VehicleGUI();
    /// Hooks the on-screen pause button "Pause_UI", when the scene has one.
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
    /// The telemetry page over the results, and back to them.
    void ToTelemetry();
    void BackFromTelemetry();
    Routine DisplayLoadingScreen(std::string level);
    Routine ScreenFadeOut(float speed);
    Routine ScreenFadeIn(float speed);

    /// Settles the finished race's earnings and costs into the player's money.
    void Finance();

    /// The player car the HUD follows, once found.
    GameObject* playerCar() const { return player.get(); }
    const LiveTiming& liveTiming() const { return timing_; }
    const Minimap& minimapView() const { return map_; }
    /// The player's laps as driven so far.
    const Telemetry& telemetry() const { return recorder_.telemetry(); }

  private:
    Ref<GameObject> player;
    PlayerReadouts readouts_{*this};
    StandingsBoard standings_{*this};
    VehicleGauges gauges_{*this};
    LiveTiming timing_{*this};
    Minimap map_{*this};
    RacePanelFlow flow_{*this};
    RaceFinance finance_{*this};
    ScreenTransitions transitions_{*this};
    TelemetryRecorder recorder_;
    TelemetryPage telemetryPage_{*this};
};

}  // namespace paddock
