#pragma once
// The race scene's user interface: the heads-up display, the panel state machine with pause and
// the post-race flow, and the money settlement of a finished race.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Text.h"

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

    /// The scene's HUD; empty once its object is gone.
    static inline Ref<RaceUI> instance;

    static void Reflect(TypeBuilder<RaceUI>& t);

    // HUD texts written by the race.
    Ref<Text> countdown;  ///< start countdown, written by the race manager and the rolling start
    Ref<Text> raceInfo;   ///< optional: the timed message line

    // Panels.
    MenuState menuState = MenuState::Race;
    Ref<GameObject> racePanel;
    Ref<GameObject> pausePanel;
    Ref<GameObject> resultsPanel;
    Ref<GameObject> financePanel;
    Ref<GameObject> playerStandingsPanel;
    Ref<GameObject> teamStandingsPanel;
    Ref<GameObject> seasonFinishedPanel;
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

    /// Shows `info` for `time` seconds unless another message is showing.
    void ShowRaceInfo(const std::string& info, float time);
    Routine RaceInfo(std::string info, float time);

    /// Picks the panel from the race manager's pause and completion flags.
    void HandlePanelActivation();
    void UpdateUIPanels();
    void PlayButtonSFX();

    /// Settles the finished race's earnings and costs into the player's money.
    void Finance();
};

}  // namespace paddock
