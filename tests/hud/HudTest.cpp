// The race screen's heads-up display on the built speedway: the lines of each race type, the
// in-race standings and the results table, the vehicle readouts, the rev counter group and the
// message line.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RaceScreenFixture.h"
#include "platform/ui/Image.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/RaceContext.h"

namespace paddock::test {
namespace {

// Drives a loaded race screen and reads back the texts, colours and panels it shows. A test calls
// Load first, then writes race state straight into the player's Statistics, the RankManager slots,
// the car or PlayerPrefs. UpdateUI turns that state into the race lines, standings and results,
// and VehicleGUI into the speed, gear and rev readouts; where clocks, messages or fades matter,
// Seconds and Frames let time pass instead. The ranking and the stored preferences are reached
// through statics, so state has to be set after Load and before the refresh that should show it.
struct HudCase {
    // Handed to Load, and it also picks the special cases below: 3 puts one racer on the track, 4
    // adds a speed to the standings lines, 5 counts checkpoints instead of laps.
    int storedType;
    std::string lap;       // with lap 2 and one checkpoint passed
    std::string current;   // with the lap clock at 00:12:34
    std::string total;     // with the race clock at 01:02:03
    std::string previous;  // before any lap is complete
    std::string best;      // a track never raced before
    bool standings;        // the in-race standings list is written
};

TEST_F(RaceScreen, EveryRaceTypeWritesItsOwnLines) {
    const HudCase cases[] = {
        {1, "Lap 2/2", "Lap 00:12:34", "Time 01:02:03", "Last --:--:--", "Best --:--:--", true},
        {2, "Lap 2/3", "Lap 00:12:34", "Time 01:02:03", "Last --:--:--", "Best --:--:--", true},
        {3, "Lap 2", "Current 00:12:34", "Total 01:02:03", "Last --:--:--", "Best --:--:--", false},
        {4, "Lap 2/2", "Lap 00:12:34", "Time 01:02:03", "Last --:--:--", "Best --:--:--", true},
        {5, "CP 1/4", "Time : 00:12:34", "", "", "", true},
    };
    for (const HudCase& c : cases) {
        SCOPED_TRACE("stored race type " + std::to_string(c.storedType));
        Load(c.storedType);
        Statistics& p = *Player();
        p.rank = 2;
        p.lap = 2;
        p.checkpoint = 1;
        p.currentLapTime = "00:12:34";
        p.totalRaceTime = "01:02:03";
        p.prevLapTime = "";
        p.goingWrongway = true;
        Ui().UpdateUI();

        // Load without a second argument gives a field of four, except in type 3, where the player
        // drives alone and the position reads "Pos 2/1" from the rank forced above.
        const int racers = c.storedType == 3 ? 1 : 4;
        EXPECT_EQ(RankManager::instance->currentRacers, racers);
        EXPECT_EQ(TextOf(Ui().rank), "Pos 2/" + std::to_string(racers));
        EXPECT_EQ(TextOf(Ui().lap), c.lap);
        EXPECT_EQ(TextOf(Ui().currentLapTime), c.current);
        EXPECT_EQ(TextOf(Ui().totalTime), c.total);
        EXPECT_EQ(TextOf(Ui().previousLapTime), c.previous);
        EXPECT_EQ(TextOf(Ui().bestLapTime), c.best);
        EXPECT_EQ(TextOf(Ui().wrongwayText), "Wrong Way!");

        const RankManager& ranking = *RankManager::instance;
        for (int i = 0; i < 4; ++i) {
            const std::string line = TextOf(Ui().raceStandings[i].racePanelRank);
            // The row bound also keeps the code below from indexing racerRanks past the racers
            // that exist.
            if (!c.standings || i >= ranking.totalRacers) {
                EXPECT_EQ(line, "") << "row " << i;
                continue;
            }
            GameObject* racer = ranking.racerRanks[i].racer.get();
            // The rank comes from the racer's own Statistics and not from the row number: the
            // player's rank was set to 2 by hand, so the two need not agree.
            const int rank = racer->GetComponent<Statistics>()->rank;
            std::string want = std::to_string(rank) + ".  " + racer->name;
            if (c.storedType == 4) want += "   [0 mph]";  // no speed trap passed yet
            EXPECT_EQ(line, want) << "row " << i;
        }

        // Later in the race: a lap done, a best time stored, back on the right way.
        if (c.storedType != 5) {
            // Type 5 is left out because its previous and best lines stay empty, so there is
            // nothing to follow.
            p.prevLapTime = "00:58:12";
            p.goingWrongway = false;
            PlayerPrefs::SetString("BestTimespeedway", "00:57:01");
            Ui().UpdateUI();
            EXPECT_EQ(TextOf(Ui().previousLapTime), "Last 00:58:12");
            EXPECT_EQ(TextOf(Ui().bestLapTime), "Best 00:57:01");
            EXPECT_EQ(TextOf(Ui().wrongwayText), "");
            // Taking the record away again must bring the placeholder back at the next UpdateUI,
            // so the best time has to follow the store and not a value kept from the refresh
            // before.
            PlayerPrefs::DeleteKey("BestTimespeedway");
            Ui().UpdateUI();
            EXPECT_EQ(TextOf(Ui().bestLapTime), "Best --:--:--");
        }
        // Preferences outlive a Load, so they are emptied before the next race type or its "never
        // raced before" column would not hold.
        PlayerPrefs::DeleteAll();
    }
}

TEST_F(RaceScreen, SpeedTrapLinesAndResultsCarryTheSpeedRecord) {
    Load(4);
    RankManager& ranking = *RankManager::instance;
    // Both values are exact in binary, so the expected texts are plain: 412.5 keeps its decimal
    // and 120 gets none.
    ranking.racerRanks[0].speedRecord = 412.5f;
    ranking.racerRanks[1].speedRecord = 120.0f;
    GameObject* leader = ranking.racerRanks[0].racer.get();
    GameObject* second = ranking.racerRanks[1].racer.get();
    const std::string rank1 = std::to_string(leader->GetComponent<Statistics>()->rank);
    Ui().UpdateUI();
    EXPECT_EQ(TextOf(Ui().raceStandings[0].racePanelRank),
              rank1 + ".  " + leader->name + "   [412.5 mph]");

    // The results rows are checked only once the race is complete. They carry the same speed as
    // the standings, but without the rank and with one space before the bracket instead of three.
    Race().raceCompleted = true;
    Ui().UpdateUI();
    EXPECT_EQ(TextOf(Ui().raceStandings[0].name), leader->name + " [412.5 mph]");
    EXPECT_EQ(TextOf(Ui().raceStandings[1].name), second->name + " [120 mph]");
}

TEST_F(RaceScreen, StandingsLinesFollowEveryChangeFromFrameToFrame) {
    Load(4);
    RankManager& ranking = *RankManager::instance;
    GameObject* leader = ranking.racerRanks[0].racer.get();
    Statistics* stats = leader->GetComponent<Statistics>();
    // Held through all the changes below, so each refresh has to write into this same Text object.
    Text* line = Ui().raceStandings[0].racePanelRank.get();
    ASSERT_NE(line, nullptr);
    // Captures by reference, so it follows leader and stats when a change points them at another
    // object. The sign is added separately because the cast to int loses it: -0.0f gives "-" and
    // "0", thus "[-0 mph]". The cast also drops decimals, so the speeds used here must be whole
    // numbers.
    auto expected = [&] {
        return std::to_string(stats->rank) + ".  " + leader->name + "   [" +
               (std::signbit(ranking.racerRanks[0].speedRecord) ? "-" : "") +
               std::to_string(static_cast<int>(std::fabs(ranking.racerRanks[0].speedRecord))) +
               " mph]";
    };
    Ui().UpdateUI();
    ASSERT_EQ(line->text, expected());

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up in this order. -0.0f comes first, while the speed is still 0, because the
    // two compare equal and only the sign bit tells them apart. After "speed" the line reads "3.
    // Renamed Racer   [250 mph]", and replacing the statistics turns the 3 into a 5.
    const Change changes[] = {
        {"speed sign only", [&] { ranking.racerRanks[0].speedRecord = -0.0f; }},  // from 0
        {"rank", [&] { stats->rank = 3; }},
        {"name", [&] { leader->name = "Renamed Racer"; }},
        {"speed", [&] { ranking.racerRanks[0].speedRecord = 250.0f; }},
        {"text written elsewhere", [&] { line->text = "stale"; }},
        {"statistics replaced",
         [&] {
             Object::Destroy(stats);
             // stats must move to the new component, since expected() reads the rank through it
             // and the old one has been destroyed.
             stats = leader->AddComponent<Statistics>();
             stats->rank = 5;
         }},
        {"another car in the slot",
         [&] {
             leader = ranking.racerRanks[1].racer.get();
             // Only the racer of the slot changes; its speed record stays at 250, so the line
             // joins the new car's rank and name with the old speed.
             ranking.racerRanks[0].racer = leader;
             stats = leader->GetComponent<Statistics>();
         }},
    };
    for (const Change& c : changes) {
        c.apply();
        Ui().UpdateUI();
        EXPECT_EQ(line->text, expected()) << c.what;
    }
}

TEST_F(RaceScreen, ResultsTableShowsTimesKnockOutsAndCarsStillRunning) {
    Load(2);
    RankManager& ranking = *RankManager::instance;
    Statistics* s[3];
    for (int i = 0; i < 3; ++i) s[i] = ranking.racerRanks[i].racer->GetComponent<Statistics>();
    // One racer for each outcome the time column can show: finished, knocked out and still
    // running. The flags are written out so that the result does not hang on what Load left in
    // them.
    s[0]->finishedRace = true;
    s[0]->totalRaceTime = "02:01:09";
    s[1]->knockedOut = true;
    s[1]->finishedRace = false;
    s[2]->finishedRace = false;
    s[2]->knockedOut = false;
    Ui().UpdateUI();
    EXPECT_EQ(TextOf(Ui().raceStandings[0].time), "") << "no results before the finish";

    Race().raceCompleted = true;
    Ui().UpdateUI();
    EXPECT_EQ(TextOf(Ui().raceStandings[0].pos), std::to_string(s[0]->rank));
    EXPECT_EQ(TextOf(Ui().raceStandings[0].time), "02:01:09");
    EXPECT_EQ(TextOf(Ui().raceStandings[1].time), "Knocked Out");
    EXPECT_EQ(TextOf(Ui().raceStandings[2].time), "Running...");
    // Index 4 is the fifth row, the first one past the field of four.
    EXPECT_EQ(TextOf(Ui().raceStandings[4].pos), "") << "rows past the racers stay empty";
    // A car that crosses the line afterwards shows its time at once.
    s[2]->finishedRace = true;
    s[2]->totalRaceTime = "02:04:00";
    Ui().UpdateUI();
    EXPECT_EQ(TextOf(Ui().raceStandings[2].time), "02:04:00");
}

TEST_F(RaceScreen, AKnockedOutPlayerReadsAZeroClockAndAPlaceInTheWholeField) {
    Load(5, 3);
    Seconds(8);  // the countdown has started the clocks, the positions are written
    ASSERT_TRUE(Race().raceStarted);
    Statistics& p = *Player();
    // Leaves a hundredth of a second on the player's clock, which in this race type runs down, so
    // the next two frames use it up and knock the player out.
    p.SetLapTimeCounter(0.01f);
    Frames(2);
    ASSERT_TRUE(p.knockedOut) << "its clock ran out";
    Ui().UpdateUI();
    EXPECT_EQ(TextOf(Ui().currentLapTime), "Time : 00:00:00");
    // The count of racers still driving drops from four to three, while the position line goes on
    // counting the whole field.
    EXPECT_EQ(RankManager::instance->currentRacers, 3);
    EXPECT_EQ(TextOf(Ui().rank), "Pos 4/4") << "last of the four, not of the three left";
    // The table lists the player once, at the bottom.
    Ui().UpdateRaceStandings();
    for (int i = 0; i < 4; ++i) {
        const std::string name = TextOf(Ui().raceStandings[i].name);
        EXPECT_EQ(TextOf(Ui().raceStandings[i].pos), std::to_string(i + 1));
        // Compares two truths, so it fails both when the last row lacks the player and when
        // another row shows the player too.
        EXPECT_EQ(name == "You(K.O)", i == 3) << "row " << i << ": " << name;
        EXPECT_EQ(name.find("(Clone)"), std::string::npos) << "named from the standings";
    }
}

TEST_F(RaceScreen, ALoneRacerGetsNoStandingsLinesButAResultsRow) {
    // The second argument is the number of opponents: 0 leaves the player alone, and 3 gives the
    // field of four used above.
    Load(1, 0);
    ASSERT_EQ(RankManager::instance->totalRacers, 1);
    Ui().UpdateUI();
    EXPECT_EQ(TextOf(Ui().raceStandings[0].racePanelRank), "");
    Race().raceCompleted = true;
    Ui().UpdateUI();
    EXPECT_EQ(TextOf(Ui().raceStandings[0].name), Player()->gameObject()->name);
    EXPECT_EQ(TextOf(Ui().raceStandings[0].time), "Running...");
}

TEST_F(RaceScreen, SpeedGearAndRevRingFollowTheCar) {
    Load(1, 1);
    Car_Controller& car = *Player()->GetComponent<Car_Controller>();
    ASSERT_TRUE(Ui().needle);
    struct Case {
        float speed;
        int gear;
        bool reversing;
        // Drives both ring and colour. The fill is 0.8 times this value but does not go below
        // 0.001: 1 gives 0.8, 0.5 gives 0.4 and 0 gives 0.001.
        float tacho;
        std::string speedText, gearText;
        float fill;
    };
    // The readout is twice currentSpeed: 43.75 shows "87.5", and 61.7283945 doubles to 123.456789,
    // cut to "123.4568". Reversing shows "R" whatever the gear number.
    const Case cases[] = {
        {60, 3, false, 0, "120", "3", 0.001f},
        {43.75f, 2, false, 1, "87.5", "2", 0.8f},
        {4, 1, true, 0.5f, "8", "R", 0.4f},
        // Seven significant digits at most, and printf's exponent form beyond them.
        {61.7283945f, 5, false, 0, "123.4568", "5", 0.001f},
        {6e6f, 6, false, 0, "1.2e+07", "6", 0.001f},
        {1e-5f, 1, false, 0, "2e-05", "1", 0.001f},
    };
    for (const Case& c : cases) {
        car.currentSpeed = c.speed;
        car.currentGear = c.gear;
        car.reversingfortacometer = c.reversing;
        car.tacometer = c.tacho;
        // Called directly, with no frame run since the fields were set, so the car has no chance
        // to overwrite them.
        Ui().VehicleGUI();
        EXPECT_EQ(TextOf(Ui().currentSpeed), c.speedText);
        ASSERT_TRUE(Ui().speedText3D);
        EXPECT_EQ(Ui().speedText3D->text, c.speedText) << "the readout named 3DSpeedText";
        EXPECT_EQ(TextOf(Ui().currentGear), c.gearText);
        EXPECT_FLOAT_EQ(Ui().CircleImage->fillAmount(), c.fill);
        // The colour uses the plain product without the 0.001 floor of the fill, so at 0 it is
        // exactly the start colour.
        const Color want = Color::Lerp(Ui().start, Ui().end, c.tacho * 0.8f);
        EXPECT_EQ(Ui().current, want);
        EXPECT_EQ(Ui().CircleImage->color, want);
    }
    EXPECT_EQ(Ui().CircleImage->type, Image::Type::Filled);
    EXPECT_EQ(Ui().CircleImage->fillMethod, Image::FillMethod::Radial360);
}

TEST_F(RaceScreen, SpeedTextsFollowTheStoredUnitAndTheReadoutItsTrueSpeedSetting) {
    Load(4, 1);
    RankManager& ranking = *RankManager::instance;
    ranking.racerRanks[0].speedRecord = 412.5f;
    ranking.racerRanks[1].speedRecord = 120.0f;
    GameObject* leader = ranking.racerRanks[0].racer.get();
    GameObject* second = ranking.racerRanks[1].racer.get();
    const std::string line0 =
        std::to_string(leader->GetComponent<Statistics>()->rank) + ".  " + leader->name;
    Car_Controller& car = *Player()->GetComponent<Car_Controller>();
    car.currentSpeed = 60;
    Race().raceCompleted = true;  // the results table is written as well
    struct Case {
        const char* unit;           // stored "SpeedUnit"; null: none stored
        int trueSpeed;              // stored "TrueSpeed"; -1: none stored
        std::string first, second;  // the speed records of the two slots, with their unit
        std::string readout, label;
    };
    // Records in km/h are multiplied by about 1.609 and rounded to whole numbers: 412.5 becomes
    // 663.9 and shows 664, 120 shows 193. With true speed on, the readout is no longer doubled, so
    // 60 shows "60" in mph and "97" in km/h. An unknown unit falls back to mph.
    const Case cases[] = {
        // Nothing stored and mph read exactly as they always have.
        {nullptr, -1, "412.5 mph", "120 mph", "120", ""},
        {"mph", 0, "412.5 mph", "120 mph", "120", ""},
        // The doubled figure has no unit: a unit alone does not change it.
        {"km/h", -1, "664 km/h", "193 km/h", "120", ""},
        {"mph", 1, "412.5 mph", "120 mph", "60", "mph"},
        {"km/h", 1, "664 km/h", "193 km/h", "97", "km/h"},
        {"furlongs", 1, "412.5 mph", "120 mph", "60", "mph"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit ? c.unit : "no unit") + ", true speed " +
                     std::to_string(c.trueSpeed));
        // Both keys go first, so a case that stores nothing really runs with the key absent and
        // not with the value of the case before.
        PlayerPrefs::DeleteKey("SpeedUnit");
        PlayerPrefs::DeleteKey("TrueSpeed");
        if (c.unit) PlayerPrefs::SetString("SpeedUnit", c.unit);
        if (c.trueSpeed >= 0) PlayerPrefs::SetInt("TrueSpeed", c.trueSpeed);
        Ui().UpdateUI();
        Ui().VehicleGUI();
        EXPECT_EQ(TextOf(Ui().raceStandings[0].racePanelRank), line0 + "   [" + c.first + "]");
        EXPECT_EQ(TextOf(Ui().raceStandings[0].name), leader->name + " [" + c.first + "]");
        EXPECT_EQ(TextOf(Ui().raceStandings[1].name), second->name + " [" + c.second + "]");
        EXPECT_EQ(TextOf(Ui().currentSpeed), c.readout);
        EXPECT_EQ(Ui().speedText3D->text, c.readout);
        EXPECT_EQ(TextOf(Ui().speedUnit), c.label) << "the label under the readout";
    }
}

TEST_F(RaceScreen, EachCameraSwitchTogglesTheRevCounter) {
    Load(1, 1);
    bool cockpit = false;
    // The lambda reads the local cockpit by reference, so flipping that variable is all it takes
    // to switch the camera for the next frame.
    RaceContext::SetCameraSwitcher(&Ui(), [&cockpit] { return cockpit; });
    Frames(1);
    EXPECT_TRUE(Ui().Tacometer->activeSelf());
    cockpit = true;
    Frames(1);
    EXPECT_FALSE(Ui().Tacometer->activeSelf());
    cockpit = false;
    Frames(1);
    EXPECT_TRUE(Ui().Tacometer->activeSelf());
    // The callback refers to a local of this test and must be gone before the test returns. The
    // checks above are EXPECTs, so a failed one still gets here.
    RaceContext::SetCameraSwitcher(nullptr, {});
}

TEST_F(RaceScreen, AMessageArrivingWhileAnotherShowsIsLost) {
    Load(1, 1);
    Seconds(5.5f);  // the run-up's "Auto Drive..." is over
    ASSERT_EQ(TextOf(Ui().raceInfo), "");
    Ui().ShowRaceInfo("first", 1);
    Ui().ShowRaceInfo("second", 3);
    EXPECT_EQ(TextOf(Ui().raceInfo), "first");
    Seconds(1.2f);
    EXPECT_EQ(TextOf(Ui().raceInfo), "");
    // Brings the time to 3.7 s after both calls. A queued "second" would show from about 1 s to 4
    // s, so it would be caught at this check as well as at the one at 1.2 s.
    Seconds(2.5f);
    EXPECT_EQ(TextOf(Ui().raceInfo), "") << "the dropped message never shows";
    Ui().ShowRaceInfo("third", 1);
    EXPECT_EQ(TextOf(Ui().raceInfo), "third");
}

TEST_F(RaceScreen, TheScreenStartsOnTheRacePanelBehindAFadingCurtain) {
    Load(1, 1);
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::Race);
    EXPECT_TRUE(Shown(Ui().racePanel));
    for (const Ref<GameObject>* p :
         {&Ui().pausePanel, &Ui().resultsPanel, &Ui().financePanel, &Ui().playerStandingsPanel,
          &Ui().teamStandingsPanel, &Ui().seasonFinishedPanel, &Ui().ProgressPanel}) {
        EXPECT_FALSE(Shown(*p)) << (*p)->name;
    }
    EXPECT_EQ(Clicks(), 1) << "one click at the start";
    EXPECT_GT(Ui().screenFade->color.a, 0.9f);
    // A tenth of a second more than the fade needs, so the check does not depend on the exact
    // frame in which it ends.
    Seconds(2.1f);
    EXPECT_LE(Ui().screenFade->color.a, 0.0f) << "the default speed clears it in 2 s";
    // Every row of the results table is cleared at the start, rows for eighteen racers exist.
    ASSERT_GE(Ui().raceStandings.size(), 18u);
    for (const char* name : {"Respawn_UI", "Pause_UI", "Camera_UI", "3DSpeedText"}) {
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    }
    // The touch set is there, hidden while the keys drive.
    for (const char* name : {"Accelerate_UI", "Brake_UI", "TurnLeft", "TurnRight", "Nitro_UI"}) {
        EXPECT_NE(Ui().racePanel->transform()->Find(std::string("TouchPanel/") + name), nullptr)
            << name;
    }
}

}  // namespace
}  // namespace paddock::test
