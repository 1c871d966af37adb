// A racer in the race: laps, checkpoints and speed traps, wrong way and revive, knock-outs,
// respawns, the ranking and the progress along the route.
#include <algorithm>
#include <cmath>

#include "RaceFixture.h"
#include "platform/LayerMask.h"
#include "race/WaypointCircuit.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/OpponentControl.h"

namespace paddock::test {
namespace {

using RaceType = RaceManager::RaceType;

// Tests run in one of two ways. Some drive a car through the scene, with Carry moving it frame by
// frame so that triggers and tracker follow on their own. Others set the state by hand, with
// Place, SetLapTimeCounter or a direct trigger call, and then check the outcome. Player() and
// Racers() give something to work on only after a load, so Race or Load comes first in each test.
class Racer : public RaceFixture {
  protected:
    // Loads a race with the player on the first grid slot. The settings go in before Load, which
    // reads them, so a test that clears the preferences must do it before calling this. The type
    // is stored as its enumeration value plus one. The lap count is only a request: a Checkpoints
    // race asked for 5 laps runs 1, and a knock-out race with 3 opponents runs 3.
    RaceManager& Race(RaceType type, int opponents, int laps) {
        PlayerPrefs::SetInt("RaceType", static_cast<int>(type) + 1);
        PlayerPrefs::SetInt("Opponents", opponents);
        PlayerPrefs::SetInt("Laps", laps);
        return Load([](RaceManager& r) {
            r._aiSpawnType = RaceManager::AISpawnType::Order;
            r._playerSpawnPosition = RaceManager::PlayerSpawnPosition::Selected;
            r.playerStartRank = 1;
        });
    }
    // Reads the layer from the car's first child, because a respawn moves the parts to another
    // layer while the root stays on "Car". Asking the root would miss the change.
    static int LayerOfParts(const Statistics& s) {
        return s.transform()->GetChild(0)->gameObject()->layer;
    }
    // Looked up at each call, so no reference is kept from one load to the next. A scene with a
    // circuit must be active, as the result is dereferenced unchecked.
    static WaypointCircuit& Circuit() {
        return *Scene::active()->FindObjectOfType<WaypointCircuit>();
    }
    /// Puts a floating car on the route `d` metres from the first node, its tracker with it.
    static void Place(Statistics& s, float d) {
        WaypointCircuit::RoutePoint rp = Circuit().GetRoutePoint(d);
        s.transform()->SetPositionAndRotation(
            rp.position + Vector3(0, 0.5f, 0),
            Quaternion::LookRotation(rp.direction, Vector3::up()));
        // The tracker is moved too, so that it does not have to catch up from its old distance and
        // the completion fits the new place at once.
        s.GetComponent<ProgressTracker>()->progressDistance = d;
    }
    /// Carries a car along the route at 20 m/s for one frame, as a driver would.
    void Carry(Statistics& s, float& d) {
        // The distance is the caller's variable, changed in place, so a loop can both test it and
        // carry on from it. Unlike Place, this leaves the tracker alone: it has to follow the car
        // by itself.
        d += 20 * kStep;
        WaypointCircuit::RoutePoint rp = Circuit().GetRoutePoint(d);
        s.transform()->SetPositionAndRotation(
            rp.position + Vector3(0, 0.5f, 0),
            Quaternion::LookRotation(rp.direction, Vector3::up()));
        s.GetComponent<Rigidbody>()->SetVelocity(rp.direction * 20);
        Frames(1);
    }
    /// No computer driver steers or respawns the floating cars: the test moves them.
    static void NoDrivers() {
        // Racers exist only after the load, so this has to follow Race or Load, and again after
        // each further load.
        for (Statistics* s : Racers()) {
            if (auto* ai = s->GetComponent<OpponentControl>()) ai->SetEnabled(false);
        }
    }
    /// Every racer once in the standings, in positions 1, 2, 3, ... as listed.
    static void ExpectEveryRacerOnce() {
        // Walks totalRacers and not currentRacers, so racers knocked out are checked as well. The
        // first loop ties slot k to rank k + 1; the second finds a racer listed twice or left out.
        // Ranks are written only from one second into the race, so call it after that. A failed
        // ASSERT here leaves this helper, not the test that called it.
        RankManager& ranking = *RankManager::instance;
        std::vector<GameObject*> listed;
        for (int k = 0; k < ranking.totalRacers; ++k) {
            GameObject* racer = ranking.racerRanks[k].racer.get();
            ASSERT_NE(racer, nullptr) << "slot " << k;
            EXPECT_EQ(racer->GetComponent<Statistics>()->rank, k + 1) << racer->name;
            listed.push_back(racer);
        }
        for (Statistics* s : Racers()) {
            EXPECT_EQ(std::count(listed.begin(), listed.end(), s->gameObject()), 1)
                << s->gameObject()->name;
        }
    }
};

TEST_F(Racer, LapsCountOnlyAfterTheLastNodeAndTheLastLapIsAnnounced) {
    // With no time stored, any lap would be a new best and its message would show up in the texts
    // checked below. No lap time can beat -1.
    PlayerPrefs::SetFloat("BestTimeFloatRaceFixture", -1);  // no new best to announce
    RaceManager& race = Race(RaceType::Circuit, 1, 3);
    race.StartRace();
    Statistics& p = *Player();
    Seconds(5.1f);  // let "Auto Drive..." go
    p.OnTriggerEnter(ColliderOf("FinishLine"));
    EXPECT_EQ(p.lap, 1) << "the line before the last node counts nothing";
    CrossLine(p);
    EXPECT_EQ(p.lap, 2);
    EXPECT_EQ(Info(), "");
    // A counted lap clears the nodes, so the next crossing needs them all passed again.
    EXPECT_TRUE(std::none_of(p.passednodes.begin(), p.passednodes.end(), [](bool b) { return b; }));
    CrossLine(p);
    EXPECT_EQ(p.lap, 3);
    EXPECT_EQ(Info(), "Brennick!");
    EXPECT_FALSE(p.finishedRace);
    CrossLine(p);
    EXPECT_TRUE(p.finishedRace);
    EXPECT_TRUE(race.raceCompleted);
    // The finishing crossing ends the race without counting on: the lap stays at 3 of 3.
    EXPECT_EQ(p.lap, 3);
}

TEST_F(Racer, AFasterLapStoresTheTracksBestTimeAndASlowerOneNothing) {
    struct Case {
        float stored, lap;
        bool newBest;
    };
    // 65.2 s beats the stored 70.1 s, 72 s does not, and in the last case nothing is stored, so
    // that even 80 s is a new best.
    for (const Case& c : {Case{70.1f, 65.2f, true}, Case{70.1f, 72, false}, Case{0, 80, true}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " then " + std::to_string(c.lap));
        PlayerPrefs::DeleteAll();
        if (c.stored > 0) PlayerPrefs::SetFloat("BestTimeFloatRaceFixture", c.stored);
        RaceManager& race = Race(RaceType::Circuit, 0, 3);
        race.StartRace();
        Seconds(5.1f);
        Statistics& p = *Player();
        p.SetLapTimeCounter(c.lap);
        Frames(1);  // the lap text follows the clock each frame
        const std::string text = p.currentLapTime;
        // The frame just run has moved the clock on a little from c.lap, so the value expected in
        // the preferences is the one read here, right before the crossing. The text belongs to the
        // same frame.
        const float clock = p.lapTimeCounterValue();
        CrossLine(p);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTimeFloatRaceFixture"),
                        c.newBest ? clock : c.stored);
        EXPECT_EQ(PlayerPrefs::GetString("BestTimeRaceFixture"), c.newBest ? text : "");
        EXPECT_EQ(Info(), c.newBest ? "You have a new best time!" : "");
        EXPECT_EQ(p.prevLapTime, text);
        EXPECT_EQ(p.lapTimeCounterValue(), 0.0f);
    }
}

TEST_F(Racer, AOneLapRaceFinishesAtTheFirstValidCrossingWithoutAnnouncement) {
    RaceManager& race = Race(RaceType::Circuit, 0, 1);
    race.StartRace();
    Seconds(5.1f);
    CrossLine(*Player());
    EXPECT_TRUE(race.raceCompleted);
    // Lap 1 is already the last one, so no crossing leads into it. Only the last-lap text is ruled
    // out, since with no best time stored another message may stand here.
    EXPECT_NE(Info(), "Brennick!");
}

TEST_F(Racer, DrivingTheLoopChecksNodesOffInOrderAndTheLineCountsTheLap) {
    RaceManager& race = Race(RaceType::Circuit, 0, 3);
    race.StartRace();
    Statistics& p = *Player();
    auto* circuit = Scene::active()->FindObjectOfType<WaypointCircuit>();
    auto* body = p.GetComponent<Rigidbody>();
    // Carried round the loop at 20 m/s from 30 m before the line, through the real triggers.
    float d = -30;
    int maxNode = 0;
    // The frame limit ends the loop should the lap never be counted; the checks below then fail
    // instead of the test hanging.
    for (int i = 0; i < 1300 && p.lap < 2; ++i) {
        d += 20 * kStep;
        WaypointCircuit::RoutePoint rp = circuit->GetRoutePoint(d);
        p.transform()->SetPositionAndRotation(
            rp.position + Vector3(0, 0.5f, 0),
            Quaternion::LookRotation(rp.direction, Vector3::up()));
        body->SetVelocity(rp.direction * 20);
        Frames(1);
        maxNode = std::max(maxNode, p.currentNodeNumber);
    }
    EXPECT_EQ(p.lap, 2) << "one lap after " << d << " m";
    // The car starts before the line and passes it near 0 m as well. A lap counted there would end
    // the loop far below 395 m, so this bound shows that the first pass counted nothing.
    EXPECT_GT(d, 395.0f) << "the line is crossed once the nose reaches it";
    EXPECT_LT(d, 420.0f);
    EXPECT_EQ(maxNode, 15);
    EXPECT_FALSE(p.goingWrongway);
    EXPECT_GT(p.lapTimeCounterValue(), 0.0f);
    // About 430 m at 20 m/s takes some 21 s, so the first field of the lap time is still zero.
    EXPECT_EQ(p.prevLapTime.substr(0, 3), "00:");
}

// The path holds handles to its nodes, and the racer must ask the handle at each frame. A position
// remembered from the load would miss the swap, and a plain pointer would dangle after the
// destruction.
TEST_F(Racer, TheNextNodeIsWhatItsHandleNamesNowEvenWhenReplacedOrDestroyed) {
    Race(RaceType::Circuit, 0, 3);
    Statistics& p = *Player();
    GameObject* marker = GameObject::Create("Marker");  // far off the route for now
    marker->transform()->SetPosition({500, 0, 500});
    Frames(1);
    const int k = p.currentNodeNumber;
    ASSERT_LT(k + 1, static_cast<int>(p.path.size()));
    ASSERT_FALSE(p.passednodes[k]) << "the standing car has not reached it";

    // Swapped for the marker moved onto the look-ahead target: reached at the next frame.
    marker->transform()->SetPosition(p.target->transform()->position());
    p.path[k] = marker;
    Frames(1);
    EXPECT_TRUE(p.passednodes[k]);
    EXPECT_EQ(p.currentNodeNumber, k + 1);

    // Gone (at the end of the frame), the node is no node at all.
    Object::Destroy(marker);
    Frames(1);
    // Steps back by hand so that the destroyed node is the next one again. The frame before was
    // needed for the destruction to take effect. The racer must then stay at k, neither checking
    // the dead node off nor skipping it.
    p.currentNodeNumber = k;
    p.passednodes[k] = false;
    Frames(1);
    EXPECT_FALSE(p.passednodes[k]);
    EXPECT_EQ(p.currentNodeNumber, k);
}

TEST_F(Racer, TimeCheckpointsExtendTheClockOncePerLapAndAnEmptyClockKnocksOut) {
    RaceManager& race = Race(RaceType::Checkpoints, 1, 5);
    EXPECT_EQ(race.totalLaps, 1);
    Statistics& p = *Player();
    ASSERT_EQ(p.checkpoints.size(), 1u) << "only the time checkpoint counts in this race";
    EXPECT_FLOAT_EQ(p.lapTimeCounterValue(), 10.0f);
    race.StartRace();
    Seconds(6);
    EXPECT_NEAR(p.lapTimeCounterValue(), 4.0f, 0.03f);
    Collider* cp = ColliderOf("Checkpoint(TimeCheckpoint)");
    p.OnTriggerEnter(cp);
    // The second touch in the same lap must add nothing. About 4 s are left after 6 of the 10 s,
    // and one extension of 10 s gives 14, where two would give 24.
    p.OnTriggerEnter(cp);
    EXPECT_NEAR(p.lapTimeCounterValue(), 14.0f, 0.03f);
    EXPECT_EQ(p.checkpoint, 1);
    Statistics& other = *Tagged("opponent1");
    EXPECT_FALSE(other.knockedOut);
    // Now 10.1 s into the race: the opponent, without an extension, is out, while the player has
    // about 9.9 s left. The 10 s that follow use those up, and the player's knock-out flags the
    // race as lost, not completed.
    Seconds(4.1f);
    EXPECT_TRUE(other.knockedOut) << "its clock ran out at 10 s";
    EXPECT_EQ(other.gameObject()->name, "Driver 1(K.O)");
    EXPECT_FALSE(p.knockedOut);
    EXPECT_EQ(RankManager::instance->currentRacers, 1);
    EXPECT_EQ(RankManager::instance->totalRacers, 2);
    Seconds(10);
    EXPECT_TRUE(p.knockedOut);
    EXPECT_TRUE(race.raceKO);
    EXPECT_FALSE(race.raceCompleted);
}

TEST_F(Racer, SpeedTrapsAddTheSpeedOnlyInSpeedTrapRaces) {
    struct Case {
        RaceType type;
        const char* unit;  // the stored "SpeedUnit"; null: none stored
        size_t traps;
        float record;  // (mph) whatever unit the player reads
        std::string message;
    };
    // The record stays in mph and only the message is converted: 187 mph times 1.609 is 300.9,
    // shown as 301 km/h. In the circuit race the traps are not among the racer's checkpoints, so
    // touching one leaves neither score nor message.
    for (const Case& c : {Case{RaceType::SpeedTrap, nullptr, 2, 187, "+ 187 mph"},
                          Case{RaceType::SpeedTrap, "mph", 2, 187, "+ 187 mph"},
                          Case{RaceType::SpeedTrap, "km/h", 2, 187, "+ 301 km/h"},
                          Case{RaceType::Circuit, nullptr, 0, 0, ""}}) {
        SCOPED_TRACE(RaceManager::RaceTypeName(c.type) + " in " + (c.unit ? c.unit : "no unit"));
        PlayerPrefs::DeleteAll();
        if (c.unit) PlayerPrefs::SetString("SpeedUnit", c.unit);
        RaceManager& race = Race(c.type, 0, 2);
        race.StartRace();
        Seconds(5.1f);
        Statistics& p = *Player();
        EXPECT_EQ(p.checkpoints.size(), c.traps);
        // Set right before the trigger, with no frame in between in which the car could work out
        // its real speed.
        p.GetComponent<Car_Controller>()->currentSpeed = 187;
        for (Transform* t : Scene::ActiveDescendants(Obj("Checkpoints")->transform())) {
            if (t->gameObject()->name == "Checkpoint(SpeedTrap)") {
                p.OnTriggerEnter(t->gameObject()->GetComponent<Collider>());
                // One trap is enough: a second would add another 187 to the record.
                break;
            }
        }
        EXPECT_FLOAT_EQ(p.speedRecord, c.record);
        EXPECT_EQ(Info(), c.message);
    }
}

TEST_F(Racer, WrongWayNeedsAReversedHeadingAndMoreThanTenMph) {
    Race(RaceType::Circuit, 0, 3);
    Statistics& p = *Player();
    struct Case {
        float headingDifference;  // degrees
        float mph;
        bool wrongWay;
    };
    // The cases close in on the limits: 120 and 230 degrees count as reversed, 119 and 235 do not,
    // so the range is not symmetric about 180. At 180 degrees, 9 mph is too slow and 15 mph is
    // enough.
    for (const Case& c : {Case{180, 15, true}, Case{180, 9, false}, Case{235, 15, false},
                          Case{120, 15, true}, Case{230, 15, true}, Case{119, 30, false}}) {
        SCOPED_TRACE(std::to_string(c.headingDifference) + " deg at " + std::to_string(c.mph) +
                     " mph");
        // The target is turned by 10 degrees so that the car's own heading differs from the
        // difference under test. A check that looked at the car's heading alone would fail at the
        // limits.
        p.target->transform()->SetRotation(Quaternion::Euler(0, 10, 0));
        p.transform()->SetRotation(Quaternion::Euler(0, 10 + c.headingDifference, 0));
        // Dividing by 2.237 turns mph into m/s: 15 mph is about 6.7 m/s.
        p.GetComponent<Rigidbody>()->SetVelocity(p.transform()->forward() * (c.mph / 2.237f));
        p.CalculateAngleDifference();
        EXPECT_EQ(p.goingWrongway, c.wrongWay);
    }
}

TEST_F(Racer, AnOverturnedCarIsRespawnedBehindItsLastNodeAfterFiveSeconds) {
    RaceManager& race = Race(RaceType::Circuit, 0, 3);
    Statistics& p = *Player();
    // The computer driver's own stuck check would move the car as well.
    p.GetComponent<OpponentControl>()->SetEnabled(false);
    // A kinematic body neither falls nor rolls back, so the car keeps the pose it is given and any
    // move seen below is the respawn.
    p.GetComponent<Rigidbody>()->isKinematic = true;
    auto roll = [&](float degrees) {
        p.transform()->SetPositionAndRotation(Vector3(50, 5, 20), Quaternion::Euler(0, 0, degrees));
    };
    roll(180);
    Seconds(4);
    EXPECT_NEAR(p.reviveTimerValue(), 4.0f, 0.05f);
    // Four seconds upside down are forgotten as soon as the car is upright. The 170 degrees that
    // follow must count the full five seconds from zero.
    roll(0);  // righted itself
    Frames(1);
    EXPECT_EQ(p.reviveTimerValue(), 0.0f);
    roll(170);
    Seconds(4.9f);
    EXPECT_NEAR(p.transform()->position().x, 50.0f, 0.01f) << "not yet";
    GameObject* node = p.lastPassedNode.get();
    ASSERT_NE(node, nullptr);
    int frames = 0;
    // Waits for the move rather than for an exact frame, as the timer adds up frame times.
    // Comparing with exactly 50 works because nothing else moves the car.
    while (p.transform()->position().x == 50 && frames < 20) {
        Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 20);
    EXPECT_LT((p.transform()->position() - (node->transform()->position() + Vector3(0, 2, 0)))
                  .magnitude(),
              0.05f);
    EXPECT_NEAR(Vector3::Dot(p.transform()->forward(), node->transform()->forward()), 1.0f, 1e-3f)
        << "facing the next node";
    EXPECT_EQ(p.reviveTimerValue(), 0.0f);
    EXPECT_EQ(LayerOfParts(p), LayerMask::NameToLayer("IgnoreCollision"));
    EXPECT_EQ(p.gameObject()->layer, LayerMask::NameToLayer("Car")) << "the root keeps its layer";
    // The parts ignore collisions for about three seconds after the respawn: still at 2.9 s, no
    // longer at 3.1 s.
    Seconds(2.9f);
    EXPECT_EQ(LayerOfParts(p), LayerMask::NameToLayer("IgnoreCollision"));
    Seconds(0.2f);
    EXPECT_EQ(LayerOfParts(p), LayerMask::NameToLayer("Default"));
    (void)race;
}

TEST_F(Racer, WrongWayRespawnsOnlyWhenForced) {
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced" : "not forced");
        PlayerPrefs::DeleteAll();
        RaceManager& race = Race(RaceType::Circuit, 0, 3);
        race.forceWrongwayRespawn = forced;
        Statistics& p = *Player();
        p.goingWrongway = true;
        p.Revive();
        // One direct call adds at most a single step to the timer, so any value above zero shows
        // that it has started.
        EXPECT_EQ(p.reviveTimerValue() > 0, forced);
    }
}

TEST_F(Racer, RespawnPutsTheCarAtRestAboveTheNode) {
    RaceManager& race = Race(RaceType::Circuit, 0, 3);
    Statistics& p = *Player();
    auto* body = p.GetComponent<Rigidbody>();
    body->SetVelocity(Vector3(5, 0, 5));
    body->SetAngularVelocity(Vector3(0, 2, 0));
    race.RespawnRacer(p.gameObject(), Obj("006"), 3);
    // No frame runs between the respawn and these checks, so gravity has not acted yet and exact
    // comparison is possible.
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_EQ(body->angularVelocity(), Vector3::zero());
    EXPECT_EQ(p.transform()->position(), Obj("006")->transform()->position() + Vector3(0, 2, 0));
    EXPECT_NEAR(Vector3::Dot(p.transform()->forward(), Vector3(0, 0, -1)), 1.0f, 1e-3f);
}

TEST_F(Racer, TheSecondToLastFinishingALapKnocksOutTheLast) {
    RaceManager& race = Race(RaceType::LapKnockout, 3, 5);
    // The laps follow from the field: four racers need three knock-outs, whatever the five laps
    // asked for.
    EXPECT_EQ(race.totalLaps, 3);
    race.StartRace();
    Seconds(5.1f);  // ranks written, "Auto Drive..." gone
    RankManager& ranking = *RankManager::instance;
    ASSERT_EQ(ranking.currentRacers, 4);
    Statistics* third = nullptr;
    for (Statistics* s : Racers()) {
        if (s->rank == 3) third = s;
    }
    ASSERT_NE(third, nullptr);
    GameObject* last = ranking.racerRanks[3].racer.get();
    ASSERT_NE(last, nullptr);
    Statistics& lastStats = *last->GetComponent<Statistics>();
    EXPECT_EQ(lastStats.rank, 4);
    // Kept now, because the knock-out adds "(K.O)" to the object's name while the message uses the
    // name without it.
    const std::string name = last->name;
    third->SetLapTimeCounter(100);  // no best time to announce
    PlayerPrefs::SetFloat("BestTimeFloatRaceFixture", 1);
    CrossLine(*third);
    EXPECT_TRUE(lastStats.knockedOut);
    EXPECT_EQ(last->name, name + "(K.O)");
    EXPECT_EQ(last->GetComponent<Car_Controller>()->topSpeed, 25.0f);
    EXPECT_EQ(LayerOfParts(lastStats), LayerMask::NameToLayer("IgnoreCollision"));
    EXPECT_EQ(ranking.currentRacers, 3);
    EXPECT_EQ(ranking.totalRacers, 4);
    EXPECT_EQ(ranking.racerRanks.size(), 4u) << "the table still lists every racer";
    if (!last->CompareTag("Player")) {
        EXPECT_EQ(Info(), name + " has been knocked out");
    }
    Seconds(1);
    EXPECT_EQ(lastStats.rank, 4) << "a knocked-out racer keeps its last rank";
}

TEST_F(Racer, KnockingOutThePlayerFlagsTheRace) {
    RaceManager& race = Race(RaceType::Circuit, 1, 3);
    Seconds(5.1f);
    Statistics& p = *Player();
    // Called directly, so the knock-out works the same in a race type that has none of its own.
    // The message is made from the name before "(K.O)" is added.
    race.KnockoutRacer(p.gameObject());
    EXPECT_TRUE(race.raceKO);
    EXPECT_TRUE(p.knockedOut);
    EXPECT_EQ(p.gameObject()->name, "You(K.O)");
    EXPECT_EQ(Info(), "You has been knocked out");
    EXPECT_EQ(RaceUI::instance->menuState, RaceUI::MenuState::Race);
    EXPECT_EQ(p.GetComponent<Car_Controller>()->topSpeed, 25.0f);
}

TEST(Ranking, CompareOrdersByCompletionWithTheRankTieBreak) {
    using R = RankManager::Ranker;
    // Builds the score as completion minus a thousandth of the rank. At 42.17 each, rank 3 gives
    // 42.167 and rank 4 gives 42.166, so the better rank leads. From rank 15, 42.18 gives 42.165
    // and stays behind, while 42.19 gives 42.175 and passes.
    auto entry = [](float completion, int rank) {
        return R{nullptr, completion - rank / 1000.0f, 0};
    };
    struct Case {
        const char* what;
        R a, b;
        int expected;  // sign of Compare(a, b)
    };
    const std::vector<Case> cases = {
        {"equal completion: the better rank stays ahead", entry(42.17f, 3), entry(42.17f, 4), 1},
        {"0.01 ahead is not enough against rank 3 from 15", entry(42.18f, 15), entry(42.17f, 3),
         -1},
        {"0.02 ahead moves it up", entry(42.19f, 15), entry(42.17f, 3), 1},
        {"not a number is below everything", R{nullptr, std::nanf(""), 0}, entry(-5, 0), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int r = R::Compare(c.a, c.b);
        // Only the sign of the result matters to a sort, so it is reduced to -1, 0 or 1 before
        // comparing.
        EXPECT_EQ((r > 0) - (r < 0), c.expected);
    }
}

TEST_F(Racer, TheRankingSortsEveryFrameAndWritesRanksFromOneSecondEveryHalfSecond) {
    RaceManager& race = Race(RaceType::Circuit, 2, 3);
    RankManager& ranking = *RankManager::instance;
    race.StartRace();
    Seconds(0.9f);
    for (Statistics* s : Racers()) EXPECT_EQ(s->rank, 0) << "no rank before the first write";
    // Slot 1 (the player) stands furthest ahead on the grid.
    EXPECT_EQ(ranking.racerRanks[0].racer.get(), Player()->gameObject());
    Seconds(0.2f);
    EXPECT_EQ(Player()->rank, 1);
    std::vector<int> ranks;
    for (Statistics* s : Racers()) ranks.push_back(s->rank);
    std::sort(ranks.begin(), ranks.end());
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3}));

    // Carry the last car far ahead: the order changes at once, the ranks at the next write.
    Statistics* last = ranking.racerRanks[2].racer->GetComponent<Statistics>();
    auto* circuit = Scene::active()->FindObjectOfType<WaypointCircuit>();
    last->GetComponent<ProgressTracker>()->progressDistance = 60;
    last->transform()->SetPosition(circuit->GetRoutePosition(60) + Vector3(0, 0.5f, 0));
    // Two frames are enough for the new order but end before the next rank write, so the table
    // already leads with this car while its rank still reads 3. The half second after that is sure
    // to contain a write.
    Frames(2);
    EXPECT_EQ(ranking.racerRanks[0].racer.get(), last->gameObject());
    EXPECT_EQ(last->rank, 3);
    Seconds(0.5f);
    EXPECT_EQ(last->rank, 1);
}

TEST_F(Racer, SpeedTrapRacesRankByTheSpeedScore) {
    RaceManager& race = Race(RaceType::SpeedTrap, 1, 3);
    race.StartRace();
    Statistics& p = *Player();
    Statistics& o = *Tagged("opponent1");
    // The scores go against the grid, where the player stands ahead, so an order by progress would
    // fail here.
    p.speedRecord = 190;
    o.speedRecord = 350;
    Frames(1);
    EXPECT_EQ(RankManager::instance->racerRanks[0].racer.get(), o.gameObject());
    Seconds(1.1f);
    EXPECT_EQ(o.rank, 1);
    EXPECT_EQ(p.rank, 2);
}

TEST_F(Racer, ProgressTurnsIntoCompletionInHundredths) {
    RaceManager& race = Race(RaceType::Circuit, 0, 5);
    Statistics& p = *Player();
    auto& tracker = *p.GetComponent<ProgressTracker>();
    auto* circuit = Scene::active()->FindObjectOfType<WaypointCircuit>();
    struct Case {
        float distance, raceDistance;
        int laps;
        float completion;
    };
    // Completion is the distance as a percentage of race distance times laps: 7500 of 15000 m is
    // 50. It is rounded to hundredths, so 12.3449 gives 12.34 and 12.3451 gives 12.35. It may be
    // negative before the start, -30 m giving -0.2, but stops at 100, where 16000 m would give
    // 106.7.
    for (const Case& c :
         {Case{-30, 3000, 5, -0.2f}, Case{7500, 3000, 5, 50}, Case{12.3449f, 100, 1, 12.34f},
          Case{12.3451f, 100, 1, 12.35f}, Case{16000, 3000, 5, 100}}) {
        SCOPED_TRACE(c.distance);
        race.raceDistance = c.raceDistance;
        race.totalLaps = c.laps;
        // Standing on the progress point leaves the distance where it is.
        p.transform()->SetPosition(circuit->GetRoutePosition(c.distance));
        tracker.progressDistance = c.distance;
        tracker.Update();
        EXPECT_FLOAT_EQ(tracker.progressDistance, c.distance);
        EXPECT_FLOAT_EQ(tracker.raceCompletion, c.completion);
    }
}

TEST_F(Racer, TheTrackerStartsBehindTheFirstNodeAndGoesWithItsCar) {
    Race(RaceType::Circuit, 1, 3);
    Statistics& o = *Tagged("opponent1");
    auto& tracker = *o.GetComponent<ProgressTracker>();
    // Slot 2 stands 15 m behind the first node, 2 m to the side.
    EXPECT_NEAR(tracker.progressDistance, -15.0f, 1.5f);
    GameObject* target = tracker.target.get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->name, "Driver 1_ProgressTracker");
    EXPECT_EQ(o.target.get(), target);
    // The target is an object of its own, so it would outlive the car unless the tracker took it
    // along.
    Object::Destroy(o.gameObject());
    Frames(2);
    EXPECT_FALSE(GameObject::Find("Driver 1_ProgressTracker"));
}

TEST_F(Racer, AStandingCarKeepsItsProgressPointJustAhead) {
    Race(RaceType::Circuit, 0, 3);
    Statistics& p = *Player();
    p.GetComponent<Rigidbody>()->isKinematic = true;
    p.transform()->SetPosition(Vector3(0, 0, 12.5f));
    auto& tracker = *p.GetComponent<ProgressTracker>();
    tracker.progressDistance = 0;
    Seconds(2);
    // Measured along the route: positive means that the point is ahead of the car. Starting 12.5 m
    // behind, it must catch up within the two seconds and then stop less than a metre past the
    // car, not run on.
    const float ahead = Vector3::Dot(tracker.progressPoint().position - p.transform()->position(),
                                     tracker.progressPoint().direction);
    EXPECT_GE(ahead, -0.01f);
    EXPECT_LE(ahead, 1.01f);
}

TEST_F(Racer, EveryCarsFirstLapCountsWhateverItsSlot) {
    // Far from the world's origin, the pole 18 m behind the first node, as on the built tracks:
    // the car is carried off its slot at once, as the rolling start drives the player's car.
    scene_ = "FarFixture";
    for (int slot : {1, 2, 12}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Opponents", 11);
        PlayerPrefs::SetInt("Laps", 3);
        Load([slot](RaceManager& r) {
            r._playerSpawnPosition = RaceManager::PlayerSpawnPosition::Selected;
            r.playerStartRank = slot;
        });
        Statistics& p = *Player();
        // The slots are 3 m apart: slot 1 starts at -18 m, slot 2 at -21 m and slot 12 at -51 m.
        // Eleven opponents and the player make up the twelve.
        float d = -(18.0f + 3 * (slot - 1));
        while (d < 0) Carry(p, d);
        EXPECT_TRUE(p.passednodes[0]) << "the first node is checked off on the way to it";
        while (p.lap < 2 && d < 450) Carry(p, d);
        EXPECT_EQ(p.lap, 2) << "after " << d << " m";
        EXPECT_GT(d, 395.0f) << "the line ends the first lap, not the start";
        EXPECT_LT(d, 410.0f);
    }
}

TEST_F(Racer, ACarStuckDeepInItsFirstLapIsRespawnedWhereItGotTo) {
    scene_ = "FarFixture";
    RaceManager& race = Race(RaceType::Circuit, 0, 3);
    Statistics& p = *Player();
    NoDrivers();
    float d = -18;
    while (d < 260) Carry(p, d);
    // Overturned there, 260 m into the 400 m lap, and stuck.
    p.GetComponent<Rigidbody>()->isKinematic = true;
    const Vector3 stuck = p.transform()->position();
    p.transform()->SetRotation(Quaternion::Euler(0, 0, 180));
    Seconds(5.1f);
    GameObject* node = p.lastPassedNode.get();
    ASSERT_NE(node, nullptr);
    // That node would mean that the nodes passed on the way were not checked off, and the car
    // would lose the whole lap.
    EXPECT_NE(node->name, "015") << "not the node at the start line";
    EXPECT_LT((p.transform()->position() - stuck).magnitude(), 40.0f);
    EXPECT_LT((p.transform()->position() - (node->transform()->position() + Vector3(0, 2, 0)))
                  .magnitude(),
              0.05f);
    (void)race;
}

TEST_F(Racer, KnockedOutRacersDropBelowTheFieldAndEveryRacerIsListedOnce) {
    RaceManager& race = Race(RaceType::Checkpoints, 5, 1);
    NoDrivers();
    std::vector<Statistics*> racers = Racers();
    ASSERT_EQ(racers.size(), 6u);
    // Spread along the first straight, in the order they are found, the first one leading.
    for (size_t i = 0; i < racers.size(); ++i) {
        racers[i]->GetComponent<Rigidbody>()->isKinematic = true;
        Place(*racers[i], 40.0f - 6.0f * static_cast<float>(i));
        // The clocks start at 10 s in this race type. With 100 s nobody drops out except the two
        // whose clocks are cut short below.
        racers[i]->SetLapTimeCounter(100);
    }
    race.StartRace();
    Seconds(1.1f);
    ExpectEveryRacerOnce();
    EXPECT_EQ(racers[2]->rank, 3);

    // Third place runs out of time, then the leader: each goes below everyone still racing,
    // the one out last above the one out first.
    racers[2]->SetLapTimeCounter(0.01f);
    // Far less than the half second between rank writes, so the knock-out itself must bring the
    // ranks up to date.
    Frames(2);
    ASSERT_TRUE(racers[2]->knockedOut);
    EXPECT_EQ(racers[2]->currentLapTime, "00:00:00") << "a clock run out reads zero";
    ExpectEveryRacerOnce();
    EXPECT_EQ(racers[2]->rank, 6);
    EXPECT_EQ(racers[3]->rank, 3);
    racers[0]->SetLapTimeCounter(0.01f);
    Frames(2);
    ASSERT_TRUE(racers[0]->knockedOut);
    ExpectEveryRacerOnce();
    EXPECT_EQ(racers[0]->rank, 5);
    EXPECT_EQ(racers[2]->rank, 6);
    EXPECT_EQ(racers[1]->rank, 1);
    EXPECT_EQ(RankManager::instance->currentRacers, 4);
    // Long enough for regular rank writes, which must leave the knocked-out racers in their
    // places.
    Seconds(1);
    ExpectEveryRacerOnce();
}

TEST_F(Racer, AFinishedRacerKeepsThePlaceItFinishedIn) {
    RaceManager& race = Race(RaceType::Circuit, 2, 1);
    NoDrivers();
    Statistics& p = *Player();
    Statistics& a = *Tagged("opponent1");
    Statistics& b = *Tagged("opponent2");
    for (Statistics* s : Racers()) s->GetComponent<Rigidbody>()->isKinematic = true;
    // One lap of the route measures 375 m: both are at the capped completion of 100 when
    // they reach the line, b with the better place so far.
    Place(b, 390);
    Place(a, 360);
    Place(p, 0);
    race.StartRace();
    Seconds(1.1f);
    ASSERT_EQ(b.rank, 1);
    ASSERT_EQ(a.rank, 2);
    // Both are now at 100, where the rank tie-break alone would keep b ahead. Crossing first has
    // to win over it, and at once, since the rank is checked with no frame in between.
    Place(a, 385);
    CrossLine(a);
    EXPECT_EQ(a.rank, 1) << "the first across the line";
    EXPECT_EQ(b.rank, 2);
    Seconds(1);
    EXPECT_EQ(a.rank, 1) << "and it stays there while it drives on";
    Place(p, 395);  // the player catches up, ahead of b on the road
    Seconds(1);
    CrossLine(b);
    CrossLine(p);
    EXPECT_EQ(a.rank, 1);
    EXPECT_EQ(b.rank, 2);
    EXPECT_EQ(p.rank, 3);
    EXPECT_EQ(RaceUI::instance->RaceRevenue->text, "+900$") << "the prize of third place";
    // At 30 of 375 m its completion would fall to 8, so only the place fixed at the finish can
    // keep it second.
    Place(b, 30);  // drives on, far behind the others on the road
    Seconds(1);
    EXPECT_EQ(b.rank, 2);
    ExpectEveryRacerOnce();
}

TEST_F(Racer, ACarThatLeftTheWorldIsBroughtBackToItsNode) {
    struct Case {
        const char* what;
        Vector3 at;
        bool respawned;
    };
    // The ground ends at -1 m, so -615 is far out and 600 m to the side is off the map, while -15
    // is still within the margin allowed below the ground.
    const Case cases[] = {
        {"still falling far below the track", Vector3(50, -615, 20), true},
        {"beside the world", Vector3(600, 0.5f, 20), true},
        {"a little below the ground", Vector3(50, -15, 20), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        RaceManager& race = Race(RaceType::Circuit, 0, 3);
        // The fixture's ground is a box 1 m deep with its top at 0.
        EXPECT_FLOAT_EQ(race.worldBounds.lowestGround(), -1.0f);
        Statistics& p = *Player();
        NoDrivers();
        GameObject* node = p.lastPassedNode.get();
        ASSERT_NE(node, nullptr);
        p.transform()->SetPosition(c.at);
        p.GetComponent<Rigidbody>()->SetVelocity(Vector3(0, -30, 0));
        // Holds the car where it was put, so that only a respawn can move it. The car stays
        // upright and the two seconds are short of the five an overturned car waits, so the revive
        // timer cannot be what brings it back.
        p.GetComponent<Rigidbody>()->isKinematic = true;
        Seconds(2);
        const Vector3 above = node->transform()->position() + Vector3(0, 2, 0);
        if (c.respawned) {
            EXPECT_LT((p.transform()->position() - above).magnitude(), 0.05f);
        } else {
            EXPECT_EQ(p.transform()->position(), c.at);
        }
    }
}

}  // namespace
}  // namespace paddock::test
