// Setting a race up: stored race preferences, the grid, names, the countdown, pause and the
// finish.
#include <cmath>
#include <map>
#include <set>

#include "RaceFixture.h"
#include "career/PlayerData.h"
#include "platform/Debug.h"
#include "platform/audio/AudioListener.h"
#include "race/TimeTrialConfig.h"
#include "vehicle/Car_Controller.h"

namespace paddock::test {
namespace {

using RaceType = RaceManager::RaceType;

// The result is `val` limited to `other`, except that a `val` of zero gives one. The zero rule
// looks at the value passed in, not at the limited one: (0, 0) gives 1, above its limit, while (4,
// 0) is limited to 0 and stays 0. Negative values pass through unchanged.
TEST(RaceManagerValues, SetValueClampsAndTurnsZeroIntoOne) {
    struct Case {
        int val, other, expected;
    };
    for (const Case& c : {Case{5, 12, 5}, Case{18, 12, 12}, Case{0, 12, 1}, Case{-3, 12, -3},
                          Case{12, 12, 12}, Case{0, 0, 1}, Case{4, 0, 0}}) {
        EXPECT_EQ(RaceManager::SetValue(c.val, c.other), c.expected) << c.val << ", " << c.other;
    }
}

// Digits are cut, not rounded: 83.456 is 1 min 23 s and 45 hundredths, and 59.999 stays at 59:99
// instead of becoming a minute. Minutes have no upper limit and may take more than two digits. The
// 92 hundredths of 999999.94f come from float precision: it is held as 999999.9375, and a hundred
// times that rounds to 99999992.
TEST(RaceManagerValues, FormatTimeGivesMinutesSecondsHundredths) {
    // A clock below zero (a checkpoint racer's at its knock-out) reads zero.
    const std::map<float, std::string> cases = {
        {83.456f, "01:23:45"}, {0.0f, "00:00:00"},     {6000.0f, "100:00:00"},
        {-0.5f, "00:00:00"},   {59.999f, "00:59:99"},  {60.0f, "01:00:00"},
        {-0.016f, "00:00:00"}, {3599.99f, "59:59:99"}, {999999.94f, "16666:39:92"},
        {1e6f, "16666:40:00"}, {-1e10f, "00:00:00"}};
    for (const auto& [time, text] : cases) EXPECT_EQ(RaceManager::FormatTime(time), text) << time;
    // Checked apart from the table because NaN has no place in the ordering of a map's keys.
    EXPECT_EQ(RaceManager::FormatTime(std::nanf("")), "00:00:00") << "a broken clock reads zero";
    // Both lower fields come from the largest int, 2147483647: modulo 60 it leaves 7 and modulo
    // 100 it leaves 47. The minutes are a float quotient, rounded to 166666672.
    EXPECT_EQ(RaceManager::FormatTime(1e10f), "166666672:07:47") << "seconds saturate";

    // Written over a string that held a longer text before, as the racers' clocks are.
    std::string clock = "a much longer text than any clock";
    // One string is reused for the whole table, which runs by rising time, so it has to shrink
    // from the long text first and grow again for the large values.
    for (const auto& [time, text] : cases) {
        RaceManager::FormatTime(time, clock);
        EXPECT_EQ(clock, text) << time;
    }
    // And over one too short for it.
    clock = "1:2";
    RaceManager::FormatTime(83.456f, clock);
    EXPECT_EQ(clock, "01:23:45");
}

class RacePreferences : public RaceFixture {};

// Each case stores preferences, loads the scene and checks the race manager and its log. Stored
// race types are one above the enum value, and a stored 0 is reported as not loaded, whereas a
// missing key says nothing.
TEST_F(RacePreferences, StoredValuesReplaceTheScenesSettings) {
    struct Case {
        const char* what;
        std::function<void()> store;
        std::function<void(RaceManager&)> check;
        std::vector<std::string> logs;    // must appear
        std::vector<std::string> silent;  // must not appear
    };
    const std::vector<Case> cases = {
        {"nothing stored: a race of the player alone",
         [] {},
         [](RaceManager& r) {
             EXPECT_EQ(r.totalRacers, 1);
             EXPECT_EQ(r._raceType, RaceType::Circuit);
             EXPECT_EQ(r.totalLaps, 5);
         },
         {},
         {"Race type was not loaded"}},
        {"car, name, laps, opponents",
         [] {
             PlayerPrefs::SetString("PlayerCar", "Player");
             PlayerPrefs::SetString("PlayerName", "Kim");
             PlayerPrefs::SetInt("Laps", 3);
             PlayerPrefs::SetInt("Opponents", 5);
         },
         [](RaceManager& r) {
             EXPECT_TRUE(r.playerCar);
             EXPECT_EQ(r.playerName, "Kim");
             EXPECT_EQ(r.totalLaps, 3);
             // The stored number counts opponents only; the player makes it six.
             EXPECT_EQ(r.totalRacers, 6);
         },
         {"Loading Player Car : Player", "Loading Player Name : Kim", "Loading Laps : 3"},
         {}},
        {"race type 0",
         [] { PlayerPrefs::SetInt("RaceType", 0); },
         [](RaceManager& r) { EXPECT_EQ(r._raceType, RaceType::Circuit); },
         {"Race type was not loaded"},
         {}},
        {"race type 4 is a speed trap",
         [] { PlayerPrefs::SetInt("RaceType", 4); },
         [](RaceManager& r) { EXPECT_EQ(r._raceType, RaceType::SpeedTrap); },
         {"Loading Race Type : SpeedTrap"},
         {}},
        {"race type 5",
         [] { PlayerPrefs::SetInt("RaceType", 5); },
         [](RaceManager& r) { EXPECT_EQ(r._raceType, RaceType::Checkpoints); },
         {"Loading Race Type : Checkpoints"},
         {}},
        {"race type out of range is ignored silently",
         [] { PlayerPrefs::SetInt("RaceType", 9); },
         [](RaceManager& r) { EXPECT_EQ(r._raceType, RaceType::Circuit); },
         {},
         {"Race type was not loaded"}},
        {"an unknown car empties the template",
         [] { PlayerPrefs::SetString("PlayerCar", "Nope"); },
         [](RaceManager& r) { EXPECT_FALSE(r.playerCar); },
         {"Loading Player Car : Nope"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        c.store();
        // Has to exist before Load, since the preferences are read and logged while the scene
        // wakes.
        LogCapture log;
        // Stops before the first frame, because the set-up done there changes lap and racer counts
        // and would hide what was read.
        RaceManager& race = Load({}, false);
        c.check(race);
        for (const auto& l : c.logs) EXPECT_TRUE(log.Contains(l)) << l;
        for (const auto& l : c.silent) EXPECT_FALSE(log.Contains(l)) << l;
        // Looks for the prefix in every entry, so a message with any type name counts, not just
        // one known text.
        bool typeLogged = false;
        for (const auto& e : log.entries())
            typeLogged |= e.message.rfind("Loading Race Type", 0) == 0;
        // The case is picked by its description, so rewording that text would silently drop this
        // check.
        if (std::string(c.what).find("out of range") != std::string::npos) {
            EXPECT_FALSE(typeLogged);
        }
    }
}

TEST_F(RacePreferences, WithoutAPlayerCarNothingIsSpawnedAndNoCountdownRuns) {
    PlayerPrefs::SetString("PlayerCar", "Nope");
    PlayerPrefs::SetInt("Opponents", 3);
    LogCapture log;
    RaceManager& race = Load();
    EXPECT_TRUE(log.Contains("Please add a player car!"));
    // Longer than a whole countdown, which starts the race at 7 s and clears its text at 8 s.
    Seconds(9);
    EXPECT_TRUE(Racers().empty());
    EXPECT_FALSE(race.raceStarted);
    EXPECT_EQ(Countdown(), "");
}

class Grid : public RaceFixture {
  protected:
    // Finds the car on a slot by its x and z, within a centimetre, and ignores height. Call it
    // straight after loading: the player's car is released at once for its run-up and soon leaves
    // its slot.
    static std::vector<std::string> SlotTags() {
        // Tag of the car standing on each slot, in slot order ("" for an empty slot).
        std::vector<std::string> out;
        for (Transform* slot : Scene::ActiveDescendants(Obj("Grid")->transform())) {
            std::string tag;
            for (Statistics* s : Racers()) {
                Vector3 d = s->transform()->position() - slot->position();
                if (std::fabs(d.x) < 0.01f && std::fabs(d.z) < 0.01f) tag = s->gameObject()->tag;
            }
            out.push_back(tag);
        }
        return out;
    }
};

// The scene has five opponent templates and twelve slots. Picking without repeats uses templates
// up, so three opponents leave two and five leave none; picking with repeats leaves the list
// whole. The player's rank is brought into 1 to 12, so 0 becomes 1 and 20 becomes 12. More than
// five opponents cannot be served without repeats, so the set-up switches to random picking with
// repeats.
TEST_F(Grid, PlacementFollowsCountsSlotsAndAssignment) {
    using Spawn = RaceManager::PlayerSpawnPosition;
    using AI = RaceManager::AISpawnType;
    struct Case {
        const char* what;
        int opponents;
        Spawn spawn;
        int startRank;
        AI ai;
        bool duplicates;
        int racers;      // expected after the set-up
        int playerSlot;  // expected, 1-based
        size_t templatesLeft;
    };
    const std::vector<Case> cases = {
        {"18 racers on 12 slots, slot 0 becomes 1", 17, Spawn::Selected, 0, AI::Order, false, 12, 1,
         5},
        {"slot 20 of 12 becomes 12", 17, Spawn::Selected, 20, AI::Randomized, false, 12, 12, 5},
        {"order with enough templates", 3, Spawn::Selected, 4, AI::Order, false, 4, 4, 2},
        {"random without repeats uses each template once", 5, Spawn::Selected, 6, AI::Randomized,
         false, 6, 6, 0},
        {"random with repeats keeps the list", 4, Spawn::Selected, 1, AI::Randomized, true, 5, 1,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Opponents", c.opponents);
        RaceManager& race = Load([&](RaceManager& r) {
            r._playerSpawnPosition = c.spawn;
            r.playerStartRank = c.startRank;
            r._aiSpawnType = c.ai;
            r.allowDuplicateRacers = c.duplicates;
        });
        EXPECT_EQ(race.totalRacers, c.racers);
        EXPECT_EQ(race.playerStartRank, c.playerSlot);
        EXPECT_EQ(race.opponentCars.size(), c.templatesLeft);
        EXPECT_EQ(static_cast<int>(Racers().size()), c.racers);
        std::vector<std::string> tags = SlotTags();
        // Ranks count from 1 and the list from 0.
        EXPECT_EQ(tags[c.playerSlot - 1], "Player");
        std::set<std::string> distinct;
        for (int i = 0; i < c.racers; ++i) {
            if (i != c.playerSlot - 1) {
                EXPECT_EQ(tags[i].rfind("opponent", 0), 0u) << "slot " << i + 1;
                distinct.insert(tags[i]);
            }
        }
        // Slots beyond the field stay empty, which also shows that the cars fill the grid from the
        // front without gaps.
        for (size_t i = c.racers; i < tags.size(); ++i) EXPECT_EQ(tags[i], "") << "slot " << i + 1;
        // The player stands on slot 4 in this case, so the first three slots show the template
        // order without a gap.
        if (c.ai == AI::Order && c.opponents <= 5) {
            EXPECT_EQ(tags[0], "opponent1");
            EXPECT_EQ(tags[1], "opponent2");
            EXPECT_EQ(tags[2], "opponent3");
        }
        // Without repeats the tags must all differ, so there are as many distinct tags as
        // opponents.
        if (!c.duplicates && c.opponents <= 5) {
            EXPECT_EQ(distinct.size(), static_cast<size_t>(c.opponents));
        }
        if (c.opponents > 5) {
            EXPECT_EQ(race._aiSpawnType, AI::Randomized) << "too few templates forces repeats";
            EXPECT_TRUE(race.allowDuplicateRacers);
        }
    }
}

TEST_F(Grid, ARandomPlayerSlotNeverDrawsTheLastSlot) {
    for (int opponents : {0, 1, 3}) {
        std::set<int> drawn;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            // Load copies the seed into the engine's options, so it has to be set before the call.
            seed_ = seed;
            PlayerPrefs::DeleteAll();
            PlayerPrefs::SetInt("Opponents", opponents);
            RaceManager& race = Load();
            drawn.insert(race.playerStartRank);
        }
        const int racers = opponents + 1;
        EXPECT_EQ(*drawn.begin(), 1);
        // With four racers the draw gives 1 to 3. With one or two racers only slot 1 is left, and
        // the lower bound of one keeps a lone player on the grid.
        EXPECT_LE(*drawn.rbegin(), std::max(1, racers - 1)) << opponents << " opponents";
        if (racers <= 2) {
            EXPECT_EQ(drawn, std::set<int>{1});
        }
    }
}

// A knock-out needs at least two racers and runs one lap fewer than its racers, counted before the
// grid limits them: 17 opponents give 18 racers and 17 laps, though only 12 cars find a slot. A
// checkpoint race always has one lap, a time trial drops all opponents but keeps its laps, and a
// speed trap race keeps both numbers.
TEST_F(Grid, RaceTypesAdjustLapsAndRacers) {
    struct Case {
        RaceType type;
        int opponents, laps;
        int racers, expectedLaps;
    };
    for (const Case& c :
         {Case{RaceType::LapKnockout, 0, 5, 2, 1}, Case{RaceType::LapKnockout, 17, 5, 12, 17},
          Case{RaceType::Checkpoints, 3, 5, 4, 1}, Case{RaceType::TimeTrial, 5, 3, 1, 3},
          Case{RaceType::SpeedTrap, 2, 4, 3, 4}}) {
        SCOPED_TRACE(RaceManager::RaceTypeName(c.type) + " " + std::to_string(c.opponents));
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Opponents", c.opponents);
        PlayerPrefs::SetInt("Laps", c.laps);
        // The preference is one above the enum value.
        PlayerPrefs::SetInt("RaceType", static_cast<int>(c.type) + 1);
        RaceManager& race = Load();
        EXPECT_EQ(race.totalRacers, c.racers);
        EXPECT_EQ(race.totalLaps, c.expectedLaps);
        EXPECT_EQ(static_cast<int>(Racers().size()), c.racers);
    }
}

TEST_F(Grid, TimeTrialPutsThePlayerAloneOnTheStartPointAndRunsNoCountdown) {
    PlayerPrefs::SetInt("Opponents", 5);
    PlayerPrefs::SetInt("RaceType", 3);
    RaceManager& race = Load();
    ASSERT_EQ(Racers().size(), 1u);
    Statistics* player = Player();
    ASSERT_NE(player, nullptr);
    // Measured before any further frame, while the car has not yet driven off on its run-up.
    const Vector3 d = player->transform()->position() - Obj("StartPoint")->transform()->position();
    EXPECT_LT(d.magnitude(), 0.01f);
    Seconds(10);
    EXPECT_FALSE(race.raceStarted) << "only the rolling start starts a time trial";
    EXPECT_EQ(Countdown(), "");
}

// The start point serves as a grid container without slots. In contrast to a missing player car,
// which stops the set-up and the countdown, an empty grid only brings the racer count to zero.
TEST_F(Grid, ATrackWithoutSlotsHasNoCarsButTheCountdownStillStarts) {
    PlayerPrefs::SetInt("Opponents", 3);
    RaceManager& race = Load([](RaceManager& r) { r.spawnpointContainer = Obj("StartPoint"); });
    EXPECT_TRUE(Racers().empty());
    EXPECT_EQ(race.totalRacers, 0);
    // Half a second past the start signal at 7 s.
    Seconds(7.5f);
    EXPECT_TRUE(race.raceStarted);
}

TEST_F(Grid, SetUpMeasuresTheRouteAndTurnsNodesForward) {
    RaceManager& race = Load();
    // Fifteen 25 m legs; the closing leg back to the first node is not counted.
    EXPECT_NEAR(race.raceDistance, 375.0f, 0.01f);
    std::vector<Transform*> nodes = Scene::ActiveDescendants(Obj("Route")->transform());
    // For unit vectors a dot product of 1 means the same direction. Node 0 looks along the first
    // straight and node 2 along x, so each has been turned towards its successor.
    EXPECT_NEAR(Vector3::Dot(nodes[0]->forward(), Vector3(0, 0, 1)), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(nodes[2]->forward(), Vector3(1, 0, 0)), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(nodes.back()->forward(), Vector3(0, 0, 1)), 1.0f, 1e-4f)
        << "the last node faces the first";
}

TEST_F(Grid, RacersAreNamedFromTheStandingsAndThePlayerFromTheProfile) {
    PlayerPrefs::SetInt("Opponents", 5);
    PlayerPrefs::SetString("PlayerName", "Kim");
    RaceManager& race =
        Load([](RaceManager& r) { r._aiSpawnType = RaceManager::AISpawnType::Order; });
    EXPECT_EQ(Player()->gameObject()->name, "Kim");
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(Tagged("opponent" + std::to_string(n))->gameObject()->name,
                  "Driver " + std::to_string(n));
    }
    // The names text was read although the standings name the cars; "\r\n", "\r" and an
    // empty line each end one line, and the final break adds nothing.
    EXPECT_EQ(race.opponentNamesList, (std::vector<std::string>{"Ana Fixture", "Bo Fixture", "",
                                                                "Cy Fixture", "Dee Fixture"}));
    // The target is looked up after one more frame, when the car already has its final name.
    Frames(1);
    EXPECT_TRUE(Obj("Kim_ProgressTracker")) << "the look-ahead target is named after the racer";
}

TEST_F(Grid, ASmallFieldNamesEveryCarByTheNumberInItsTag) {
    // One opponent, and the only template left is the fifth: its name is the fifth of the
    // standings, as the standings credit it, not the template's.
    PlayerPrefs::SetInt("Opponents", 1);
    Load([](RaceManager& r) {
        r._aiSpawnType = RaceManager::AISpawnType::Order;
        // Runs before the set-up, so picking in order finds the fifth template at the front of the
        // list.
        r.opponentCars.erase(r.opponentCars.begin(), r.opponentCars.begin() + 4);
    });
    ASSERT_EQ(Racers().size(), 2u);
    Statistics* fifth = Tagged("opponent5");
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->gameObject()->name, "Driver 5");
    Frames(1);
    EXPECT_TRUE(Obj("Driver 5_ProgressTracker"));

    // A tag counts only as the exact lower-case prefix followed by a plain number. A leading zero,
    // no digits, trailing letters or another prefix give 0, which stands for no number. 1234567890
    // would still fit an int, yet it is refused as well.
    const std::map<std::string, int> tags = {
        {"opponent1", 1},  {"opponent17", 17}, {"opponent05", 0}, {"opponent", 0},
        {"opponent3x", 0}, {"Player", 0},      {"Opponent3", 0},  {"opponent1234567890", 0}};
    for (const auto& [tag, n] : tags) EXPECT_EQ(RaceManager::OpponentNumber(tag), n) << tag;
}

TEST_F(Grid, CarsAreHeldUntilTheStartSignal) {
    PlayerPrefs::SetInt("Opponents", 3);
    RaceManager& race = Load([](RaceManager& r) { r._raceType = RaceType::Circuit; });
    Frames(1);
    for (Statistics* s : Racers()) {
        auto* car = s->GetComponent<Car_Controller>();
        // The player's car is released at once for its run-up to the line.
        EXPECT_EQ(car->controllable, s->gameObject()->CompareTag("Player")) << s->gameObject()->tag;
        EXPECT_EQ(s->lap, 1);
    }
    EXPECT_NE(Player()->GetComponent<TimeTrialConfig>(), nullptr);
    EXPECT_EQ(Info(), "Auto Drive...");
    // Just past the start signal at 7 s, which releases the opponents.
    Seconds(7.1f);
    ASSERT_TRUE(race.raceStarted);
    for (Statistics* s : Racers()) EXPECT_TRUE(s->GetComponent<Car_Controller>()->controllable);
}

class CountdownTest : public RaceFixture {
  protected:
    /// Game time (s) of every change of the countdown text within `seconds`.
    std::vector<std::pair<float, std::string>> Watch(float seconds) {
        std::vector<std::pair<float, std::string>> changes;
        std::string last = Countdown();
        const int frames = static_cast<int>(seconds / kStep + 0.5f);
        // Goes one frame at a time, so a change is timed to within one 0.02 s step. The times are
        // absolute, and the caller subtracts its own start.
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (Countdown() != last) {
                last = Countdown();
                changes.emplace_back(Time::time(), last);
            }
        }
        return changes;
    }
};

TEST_F(CountdownTest, NumbersComeASecondApartAfterTheDelayThenTheStart) {
    RaceManager& race = Load();
    const float t0 = Time::time();
    auto changes = Watch(9);
    // An exact count, so an extra flicker of the text fails too; the assertion also guards the
    // indexing in the loop below.
    ASSERT_EQ(changes.size(), 5u);
    const std::vector<std::pair<float, std::string>> expected = {
        {4, "3"}, {5, "2"}, {6, "1"}, {7, "READY TO GO GREEEN!"}, {8, ""}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes[i].second, expected[i].second);
        // The tolerance is three and a half physics steps.
        EXPECT_NEAR(changes[i].first - t0, expected[i].first, 0.07f) << expected[i].second;
    }
    EXPECT_TRUE(race.raceStarted);
}

TEST_F(CountdownTest, PausingFreezesTheCountdownAndResumingContinuesIt) {
    RaceManager& race = Load();
    // The "3" came at 4 s, so half of its second is used up when the pause begins.
    Seconds(4.5f);
    ASSERT_EQ(Countdown(), "3");
    PressKey(KeyCode::Escape);
    EXPECT_TRUE(race.racePaused);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(Obj("PausePanel")) << "the pause panel shows";
    EXPECT_FALSE(GameObject::Find("RacePanel"));
    // Frames still run while time stands still. At normal speed these 300 would be 6 s, enough to
    // carry the countdown past the start.
    Frames(300);
    EXPECT_EQ(Countdown(), "3");
    EXPECT_FALSE(race.raceStarted);
    // The same call pauses and resumes, depending on the current state.
    race.PauseRace();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f) << "no sound service: full volume";
    EXPECT_TRUE(Obj("RacePanel"));
    // Together with the 4.5 s before the pause this makes about 4.9 s of race time, just short of
    // the change at 5 s; the next 0.2 s pass it.
    Seconds(0.4f);
    EXPECT_EQ(Countdown(), "3");
    Seconds(0.2f);
    EXPECT_EQ(Countdown(), "2");
}

TEST_F(CountdownTest, EscapeAfterTheFinishDoesNothing) {
    RaceManager& race = Load();
    // Set by hand, so the key is tested without driving a race to its end.
    race.raceCompleted = true;
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(race.racePaused);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(CountdownTest, ThePlayersFinishSettlesTheRaceShowsResultsAndMarksTheTrack) {
    PlayerPrefs::SetInt("Opponents", 2);
    PlayerPrefs::SetInt("Laps", 1);
    // These two amounts enter the bill below as +500 and -400.
    PlayerPrefs::SetInt("MAINSPONSOR", 500);
    PlayerPrefs::SetInt("DOCTOR", 400);
    // A static value, so it is set here to give the sum at the end a known start.
    PlayerData::currency = 1000;
    RaceManager& race = Load();
    Statistics* player = Player();
    // Both opponents cross the line first: the player finishes third, whatever its place
    // was at the last write.
    player->rank = 1;
    // With one lap a single crossing finishes each opponent. The player's rank of 1 is then wrong,
    // and its own crossing has to work out 3 before the result is logged and paid.
    for (Statistics* s : Racers()) {
        if (s != player) CrossLine(*s);
    }
    LogCapture log;
    CrossLine(*player);
    EXPECT_EQ(player->rank, 3);
    EXPECT_TRUE(race.raceCompleted);
    EXPECT_TRUE(player->finishedRace);
    EXPECT_TRUE(log.Contains("You finished 3 in Circuit race"));
    EXPECT_EQ(PlayerPrefs::GetInt("TRACK7PLAYED"), 1);
    EXPECT_EQ(RaceUI::instance->menuState, RaceUI::MenuState::Results);
    EXPECT_TRUE(Obj("ResultsPanel"));
    // 900 + 300 + 500 - 200 - 150 - 400 - 100 - 50.
    EXPECT_EQ(RaceUI::instance->Total_Amount, 800);
    EXPECT_EQ(RaceUI::instance->Total->text, "800$");
    EXPECT_EQ(RaceUI::instance->Total->color, Color::green());
    EXPECT_EQ(RaceUI::instance->Repair->text, "-150$");
    EXPECT_EQ(RaceUI::instance->RaceRevenue->text, "+900$");
    // The race total is added to the money already held: 1000 + 800.
    EXPECT_EQ(PlayerData::currency, 1800);
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(race.racePaused) << "no pause after the finish";
}

TEST_F(CountdownTest, ASecondRaceMessageWhileOneShowsIsDropped) {
    Load();
    // A message is dropped while another shows, so without this wait "first" itself would be lost
    // to the run-up text.
    Seconds(5.1f);  // "Auto Drive..." is gone
    ASSERT_EQ(Info(), "");
    RaceUI::instance->ShowRaceInfo("first", 1);
    RaceUI::instance->ShowRaceInfo("second", 3);
    EXPECT_EQ(Info(), "first");
    Seconds(1.05f);
    EXPECT_EQ(Info(), "");
    // Two more seconds without text show that the second message was not put in a queue either.
    Seconds(2);
    EXPECT_EQ(Info(), "");
}

}  // namespace
}  // namespace paddock::test
