// The race screen's panels on the built speedway: pause and resume, the finish, the forward
// chain through finance and the standings, the season end and reset, restart and exit.
#include <functional>
#include <string>
#include <vector>

#include "RaceScreenFixture.h"
#include "career/PlayerData.h"
#include "career/Standings.h"
#include "platform/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/UIInput.h"

namespace paddock::test {
namespace {

// Holds the steps the tests share. Finish() runs no frame after EndRace, so a caller runs one
// before it looks at the results. Press() runs one after the button, so a test that must see the
// effect of the press itself calls UIInput::Press directly.
class PanelFlow : public RaceScreen {
  protected:
    /// The player's finish as the statistics report it.
    void Finish() {
        // It also means the rank read below is one the ranking has had time to write.
        Seconds(1);  // the ranking writes the positions twice a second
        Player()->finishedRace = true;
        // EndRace gets the rank as it stands after the wait. Reading it before the wait could hand
        // over a position that the ranking had not yet written.
        Race().EndRace(Player()->rank);
    }
    // The sums over all 18 racers rely on a racer without a stored entry reading as 0, since only
    // the cars in the race score.
    static int Points(int racer) {
        return PlayerPrefs::GetInt("opponent" + std::to_string(racer) + "points");
    }
    void Press(const std::string& name) {
        // A failed ASSERT returns from this helper only. The calling test runs on, so its later
        // checks may fail as a consequence of the button that was not found.
        ASSERT_TRUE(UIInput::Press(name)) << name;
        Frames(1);
    }
};

TEST_F(PanelFlow, ThePauseButtonClicksTwiceFreezesTimeAndMutes) {
    Load(1, 1);
    Seconds(2.1f);  // the pause button is hooked two seconds in
    const int before = Clicks();
    // Pressed without the helper, so the state, the panels, the time scale and the volume are all
    // checked before another frame runs: pausing has to take effect within the press.
    ASSERT_TRUE(UIInput::Press("Pause_UI"));
    EXPECT_TRUE(Race().racePaused);
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::Pause);
    EXPECT_TRUE(Shown(Ui().pausePanel));
    EXPECT_FALSE(Shown(Ui().racePanel));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(AudioListener::volume(), 0);
    // The click sounds are counted after a frame has run, against the count taken just before the
    // press.
    Frames(1);
    EXPECT_EQ(Clicks() - before, 2);

    Press("Resume");
    EXPECT_FALSE(Race().racePaused);
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::Race);
    EXPECT_TRUE(Shown(Ui().racePanel));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(AudioListener::volume(), 1) << "no stored volume reads as full";
}

// The window backend reports focus changes through Application; here the test does.
class FocusPause : public PanelFlow {
  protected:
    // Focus and headless mode are static and outlive the engine. Restoring them here rather than
    // at the end of each test covers a test that stops early at a failed ASSERT, which would
    // otherwise hand its state to the next one.
    void TearDown() override {
        Application::SetFocused(true);
        Application::SetHeadless(false);
        PanelFlow::TearDown();
    }
};

TEST_F(FocusPause, ALostFocusPausesTheRaceAndOnlyThePlayerResumesIt) {
    Load(1, 1);
    Seconds(2.1f);
    // Taken just before the loss, to measure how much race time passes while the window is away.
    const float clock = Time::time();
    Application::SetFocused(false);
    Frames(1);
    EXPECT_TRUE(Race().racePaused);
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::Pause);
    EXPECT_TRUE(Shown(Ui().pausePanel));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(AudioListener::volume(), 0) << "the race is muted while paused";
    Application::SetFocused(false);  // reported twice: still one loss
    Frames(10);
    Application::SetFocused(true);
    Seconds(1);
    EXPECT_TRUE(Race().racePaused) << "coming back to the window does not resume the race";
    EXPECT_TRUE(Shown(Ui().pausePanel));
    // 71 frames have run since the clock was read (1, 10 and 60), about 1.18 s at 60 frames a
    // second. The limit of 0.1 s leaves room for the frame that notices the loss, but not for a
    // race that kept running.
    EXPECT_LT(Time::time() - clock, 0.1f) << "race time stood still";

    Press("Resume");
    EXPECT_FALSE(Race().racePaused);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(AudioListener::volume(), 1);
    Frames(10);
    EXPECT_FALSE(Race().racePaused) << "an old loss does not pause again";
    // A second loss pauses again; a loss while paused changes nothing.
    Application::SetFocused(false);
    Frames(1);
    ASSERT_TRUE(Race().racePaused);
    // The focus has to come back first, because a second report of the same loss counts as one. No
    // frame runs between the two calls, so the pause must survive a return and a loss that arrive
    // together.
    Application::SetFocused(true);
    Application::SetFocused(false);
    Frames(1);
    EXPECT_TRUE(Race().racePaused) << "a loss while paused must not toggle the pause off";
}

TEST_F(FocusPause, NoPauseForALossBeforeTheRaceAfterTheFinishOrHeadless) {
    // Lost in the menu, before the track loaded: the race starts running.
    Application::SetFocused(false);
    Application::SetFocused(true);
    Load(1, 1);
    Frames(5);
    EXPECT_FALSE(Race().racePaused);
    // After the finish the results stay.
    Finish();
    // Finish() only ends the race. The results state is there after this frame, and the loss below
    // must meet it already in place.
    Frames(1);
    ASSERT_EQ(Ui().menuState, RaceUI::MenuState::Results);
    Application::SetFocused(false);
    Frames(2);
    EXPECT_FALSE(Race().racePaused);
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::Results);
    Application::SetFocused(true);

    // The old engine goes first because Load() builds the new one before its assignment would
    // destroy the old. The time scale is static and Load() does not touch it, so it is set by
    // hand, as SetUp() does once per test.
    engine_.reset();
    Time::SetTimeScale(1);
    Application::SetHeadless(true);
    Load(1, 1);
    Application::SetFocused(false);
    Frames(2);
    EXPECT_FALSE(Race().racePaused) << "a headless race has no window to leave";
    Application::SetHeadless(false);

    // A replay plays its recorded frames: its window may lose the focus, the race goes on.
    engine_.reset();
    Time::SetTimeScale(1);
    Load(1, 1);
    Input::SetReplayed(Input::ReadAxes(), InputKind::KeysOrPad, {});
    Application::SetFocused(false);
    Frames(2);
    Input::EndReplay();
    EXPECT_FALSE(Race().racePaused) << "a replay has its own pause";
}

TEST_F(PanelFlow, AKnockedOutPlayerStaysOnTheRacePanel) {
    Load(2, 2);
    // Only the knockout is reported here, without finishedRace or EndRace. The one frame that
    // brings up the results after Finish() must leave the race panel in place.
    Race().KnockoutRacer(Player()->gameObject());
    Frames(1);
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::Race);
    EXPECT_TRUE(Shown(Ui().racePanel));
}

TEST_F(PanelFlow, TheFinishShowsTheResultsWithTwoClicksInOneFrame) {
    Load(1, 2);
    Frames(1);
    // Counted before Finish(), which itself runs a second of frames, so a stray click in that
    // second would also break the expected two.
    const int before = Clicks();
    Finish();
    Frames(1);
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::Results);
    EXPECT_TRUE(Shown(Ui().resultsPanel));
    EXPECT_FALSE(Shown(Ui().racePanel));
    EXPECT_EQ(Clicks() - before, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("TRACK0PLAYED"), 1) << "the quick-race track has number 0";
    // After the finish the pause toggle ends in Results again, with time stopped.
    Ui().PauseResume();
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::Results);
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(PanelFlow, TheForwardButtonsAwardPointsOnceAndReturnToTheTrackList) {
    Load(1, 3);
    Finish();
    Frames(1);
    // Ranks start at 1 and RewardPoints at index 0, so rank 1 is paid reward[0]. The ASSERT below
    // keeps a rank of 0 from indexing before the table.
    const int rank = Player()->rank;
    ASSERT_GE(rank, 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("opponent18points")) << "no points before the finance panel";
    const std::vector<int>& reward = Standings::instance->RewardPoints;

    Press("Next");
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::Finance);
    EXPECT_TRUE(Shown(Ui().financePanel));
    EXPECT_EQ(Points(18), reward[rank - 1]);
    // Racers pair up into teams in order: team k has racers 2k - 1 and 2k, so team 9 has 17 and
    // 18, the player being 18.
    EXPECT_EQ(PlayerPrefs::GetInt("team9points"), Points(17) + Points(18))
        << "the team totals come with the drivers' points";

    Press("Next");
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::PlayerStands);
    EXPECT_TRUE(Shown(Ui().playerStandingsPanel));
    EXPECT_EQ(PlayerPrefs::GetInt("team9points"), Points(17) + Points(18));
    int total = 0;
    // Summed over every possible racer, because the check should not depend on which numbers the
    // three opponents drive under. Four racers must add up to the first four rewards, whoever took
    // which place.
    for (int n = 1; n <= 18; ++n) total += Points(n);
    int expected = 0;
    for (int p = 1; p <= 4; ++p) expected += reward[p - 1];
    EXPECT_EQ(total, expected) << "each of the four racers scored its position's points";

    Press("Next");
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::TeamStands);
    EXPECT_TRUE(Shown(Ui().teamStandingsPanel));
    // Checked again two panels after the award, so a panel that paid the points a second time
    // would show up as a larger total.
    EXPECT_EQ(Points(18), reward[rank - 1]) << "awarded once";

    Press("Next");
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::Race);
    EXPECT_EQ(PlayerPrefs::GetInt("CONTINUECHAMPIONSHIP"), 1);
    EXPECT_TRUE(Shown(Ui().ProgressPanel)) << "the loading screen covers the way to the menu";
    EXPECT_EQ(AudioListener::volume(), 0);
}

TEST_F(PanelFlow, AfterTheTenthTrackTheSeasonEndsAndResets) {
    PlayerPrefs::SetString("PlayerName", "Ada");
    PlayerPrefs::SetString("TeamName", "Lovelace GP");
    Load(1, 2);
    // The ten season tracks are marked by hand instead of being raced. The race run here is track
    // 0, so finishing it does not set any of these flags.
    for (int n = 1; n <= 10; ++n) PlayerPrefs::SetInt("TRACK" + std::to_string(n) + "PLAYED", 1);
    // Gives the reset something certain to clear: the zero check at the end cannot pass for racer
    // 3 merely because that racer never scored.
    PlayerPrefs::SetInt("opponent3points", 77);
    Finish();
    Frames(1);
    // The four presses pass through finance, the driver standings and the team standings. With all
    // ten tracks played, the fourth opens the season end, where it would otherwise lead back to
    // the menu.
    Press("Next");
    Press("Next");
    Press("Next");
    Press("Next");
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::SeasonFinished);
    EXPECT_TRUE(Shown(Ui().seasonFinishedPanel));
    EXPECT_EQ(AudioListener::volume(), 0) << "the season-end screen is silent";
    EXPECT_FALSE(PlayerPrefs::HasKey("CONTINUECHAMPIONSHIP"));
    GameObject* panel = Ui().seasonFinishedPanel.get();
    EXPECT_EQ(panel->transform()->Find("Driver/Name")->gameObject()->GetComponent<Text>()->text,
              "Ada");
    EXPECT_EQ(panel->transform()->Find("Driver/Point")->gameObject()->GetComponent<Text>()->text,
              "Point : " + std::to_string(Points(18)));
    EXPECT_EQ(panel->transform()->Find("Team/Name")->gameObject()->GetComponent<Text>()->text,
              "Lovelace GP");
    EXPECT_EQ(panel->transform()->Find("Team/Point")->gameObject()->GetComponent<Text>()->text,
              "Point : " + std::to_string(PlayerPrefs::GetInt("team9points")));

    // Read on the season-end screen, after the race's own payments, so the comparison covers the
    // reset alone.
    const int money = PlayerData::currency;
    Press("Next");  // new season
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::Race);
    EXPECT_TRUE(Shown(Ui().ProgressPanel));
    for (int n = 1; n <= 18; ++n) EXPECT_EQ(Points(n), 0) << "racer " << n;
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(PlayerPrefs::GetInt("TRACK" + std::to_string(n) + "PLAYED"), 0);
    EXPECT_EQ(PlayerData::currency, money) << "money carries over";
}

// Every way on from the results that leads forward awards the race's points exactly once, with
// the team totals in the same frame; the ways out (Exit, below) award none.
TEST_F(PanelFlow, EveryWayForwardFromTheResultsAwardsThePointsOnce) {
    // One route from the results: the steps to take and the menu state they must end in.
    struct Way {
        const char* name;
        std::function<void()> go;
        RaceUI::MenuState ends;
    };
    const Way ways[] = {
        {"NEXT", [this] { Press("Next"); }, RaceUI::MenuState::Finance},
        {"STANDINGS", [this] { Press("DriverStandings"); }, RaceUI::MenuState::PlayerStands},
        // A screen that only shows the driver standings from the results, then leads on from
        // them, still pays the race's points on the way.
        {"a look at the standings, then on",
         [this] {
             // Called directly, not through a button, because this path shows the standings
             // without passing the finance panel. The award then has to come from the Next that
             // follows.
             Ui().ToPlayerStandings();
             EXPECT_FALSE(PlayerPrefs::HasKey("opponent18points")) << "looking awards nothing";
             EXPECT_TRUE(Shown(Ui().playerStandingsPanel));
             Press("Next");
         },
         RaceUI::MenuState::TeamStands},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        // Stored points outlive the engine. Without clearing them, the second way would start with
        // the first way's scores, and the totals would not show what this race alone awarded.
        PlayerPrefs::DeleteAll();
        Load(1, 3);
        Finish();
        Frames(1);
        const int rank = Player()->rank;
        ASSERT_GE(rank, 1);
        const std::vector<int>& reward = Standings::instance->RewardPoints;
        w.go();
        EXPECT_EQ(Ui().menuState, w.ends);
        EXPECT_EQ(Points(18), reward[rank - 1]);
        int total = 0;
        for (int n = 1; n <= 18; ++n) total += Points(n);
        EXPECT_EQ(total, reward[0] + reward[1] + reward[2] + reward[3]) << "the four racers scored";
        // All nine teams are checked, including those with no car in the race, for which both
        // sides are 0.
        for (int k = 1; k <= 9; ++k) {
            EXPECT_EQ(PlayerPrefs::GetInt("team" + std::to_string(k) + "points"),
                      Points(2 * k - 1) + Points(2 * k))
                << "team " << k;
        }

        // Back on the results (the pause toggle after the finish ends there) and forward
        // again, then on to the end: nothing is awarded twice.
        Ui().PauseResume();
        Ui().PauseResume();
        ASSERT_EQ(Ui().menuState, RaceUI::MenuState::Results);
        // From the results, four presses lead through finance and both standings back to Race. The
        // count also bounds the loop, so a chain that never reaches Race fails the checks below
        // instead of hanging.
        for (int i = 0; i < 4 && Ui().menuState != RaceUI::MenuState::Race; ++i) Press("Next");
        EXPECT_EQ(Points(18), reward[rank - 1]) << "awarded once";
        EXPECT_EQ(PlayerPrefs::GetInt("team9points"), Points(17) + Points(18));
    }
}

TEST_F(PanelFlow, ExitFromTheResultsKeepsTheMoneyAndAwardsNoPoints) {
    Load(1, 2);
    Finish();
    // Read after Finish(), so anything paid at the finish is already included and only the exit is
    // measured.
    const int money = PlayerData::currency;
    Frames(1);
    Press("Exit");
    EXPECT_TRUE(Shown(Ui().ProgressPanel));
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("opponent18points"));
    EXPECT_EQ(PlayerData::currency, money);
    EXPECT_EQ(PlayerPrefs::GetInt("TRACK0PLAYED"), 1);
}

TEST_F(PanelFlow, RestartFromThePausePanelReloadsTheTrackWithTimeRunning) {
    Load(1, 1);
    // Kept only to compare addresses. It must not be dereferenced after the restart, which
    // replaces the screen it points to.
    RaceUI* before = &Ui();
    Ui().PauseResume();
    ASSERT_EQ(Time::timeScale(), 0);
    Press("Restart");
    Frames(1);
    // Ui() dereferences the instance, so its presence is asserted before the checks that go
    // through it.
    ASSERT_TRUE(RaceUI::instance);
    EXPECT_NE(&Ui(), before) << "a fresh copy of the track";
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(AudioListener::volume(), 1);
    EXPECT_FALSE(Race().racePaused);
    EXPECT_EQ(Ui().menuState, RaceUI::MenuState::Race);
}

TEST_F(PanelFlow, QuickfinishWhilePausedLeavesTimeStopped) {
    Load(1, 1);
    Ui().PauseResume();
    Ui().Quickfinish();
    // This frame runs at time scale 0, so the loading panel must appear without any race time
    // passing.
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Shown(Ui().ProgressPanel));
    EXPECT_GE(Ui().loadProgress, 0);
}

TEST_F(PanelFlow, TheFadeToOpaqueLoadsItsSceneOnceTheCurtainIsClosed) {
    Load(1, 1);
    Seconds(2.1f);
    RaceUI* before = &Ui();
    // The fade loads whatever scene is named here. Naming the speedway again brings back a race
    // screen, so the load shows as a different RaceUI instance.
    Ui().menuScene = "speedway";
    Ui().StartCoroutine(Ui().ScreenFadeIn(2));
    Seconds(0.25f);
    EXPECT_EQ(&Ui(), before);
    // 0.25 s at speed 2 gives an opacity of 0.5. One frame adds 2/60, about 0.033, so the
    // tolerance allows the fade to be one frame early or late.
    EXPECT_NEAR(Ui().screenFade->color.a, 0.5f, 0.05f);
    // Brings the total to 0.6 s, or 36 frames. The curtain is opaque at 0.5 s, after 30, which
    // leaves six for the scene to load.
    Seconds(0.35f);
    ASSERT_TRUE(RaceUI::instance);
    EXPECT_NE(&Ui(), before) << "opaque after half a second at speed 2, then the scene loads";
}

TEST_F(PanelFlow, PanelStatesShowExactlyTheirPanel) {
    Load(1, 1);
    // Listed in the order of the MenuState values, so that index i is the panel of state i. A new
    // state needs its panel at the matching place here and a higher count in both loops.
    const Ref<GameObject>* panels[] = {
        &Ui().racePanel,          &Ui().pausePanel,           &Ui().resultsPanel,
        &Ui().financePanel,       &Ui().playerStandingsPanel, &Ui().teamStandingsPanel,
        &Ui().seasonFinishedPanel};
    for (int s = 0; s < 7; ++s) {
        Ui().menuState = static_cast<RaceUI::MenuState>(s);
        Ui().UpdateUIPanels();
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Shown(*panels[i]), i == s) << "state " << s << " panel " << i;
    }
    // 7 is the first value past the last state. The loop ended on state 6, so the season-end panel
    // is the one that must still be showing.
    Ui().menuState = static_cast<RaceUI::MenuState>(7);
    Ui().UpdateUIPanels();
    EXPECT_TRUE(Shown(*panels[6])) << "a value outside the states changes nothing";
}

}  // namespace
}  // namespace paddock::test
