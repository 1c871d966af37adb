// The rolling start, the time-trial ghost (recording, lap choice, replay) and off-road zones.
#include "RaceFixture.h"
#include "platform/Debug.h"
#include "platform/LayerMask.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "race/GhostVehicle.h"
#include "race/TimeTrialConfig.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/OpponentControl.h"
#include "vehicle/PlayerControl.h"

namespace paddock::test {
namespace {

using RaceType = RaceManager::RaceType;

// Runs a race through direct calls to the trigger handlers instead of driving a car over the line.
// A race has to be loaded first, because that builds the engine and the player the helpers look
// up. RollingStart then starts the race and, with the ghost option on, leaves a recorder on the
// player. Each Lap call adds samples to that recorder, sets the lap clock and crosses the line,
// which is where the ghost to replay is chosen.
class TimeTrial : public RaceFixture {
  protected:
    RaceManager& TimeTrialRace(bool ghost = true) {
        PlayerPrefs::SetInt("RaceType", 3);
        // The flag goes through the tweak because the race manager exists only once the scene is
        // loaded, and the set-up in the first frame already has to see it.
        return Load([ghost](RaceManager& r) { r.enableGhostVehicle = ghost; });
    }
    /// Crosses the line with the rolling start and lets its second pass.
    void RollingStart() {
        // Works once per loaded race: the component removes itself after the start, so a second
        // call would go through a null pointer.
        Player()->GetComponent<TimeTrialConfig>()->OnTriggerEnter(ColliderOf("FinishLine"));
        Seconds(1.05f);
    }
    /// Records `frames` physics steps of a lap that takes `seconds`, then crosses the line.
    void Lap(int frames, float seconds) {
        // The steps run before the clock is set, so the lap counts as exactly `seconds` however
        // many frames were simulated.
        Frames(frames);
        Statistics& p = *Player();
        p.SetLapTimeCounter(seconds);
        CrossLine(p);
    }
    // Gives the component on the replaying car, whose list holds the samples being shown, not the
    // one recording on the player. Null while no ghost is on the track.
    static GhostVehicle* GhostRecorder() {
        GameObject* g = RaceManager::instance->activeGhostCar.get();
        return g ? g->GetComponent<GhostVehicle>() : nullptr;
    }
};

TEST_F(TimeTrial, TheRollingStartDrivesToTheLineThenStartsAndHandsOver) {
    RaceManager& race = TimeTrialRace();
    Statistics& p = *Player();
    EXPECT_TRUE(p.GetComponent<Car_Controller>()->controllable) << "driving itself to the line";
    EXPECT_EQ(Info(), "Auto Drive...");
    // Brackets the end of the message: 245 steps after loading it still shows, and ten more, 5.1 s
    // in all, clear it.
    Seconds(4.9f);
    EXPECT_EQ(Info(), "Auto Drive...");
    Seconds(0.2f);
    EXPECT_EQ(Info(), "");
    EXPECT_FALSE(race.raceStarted);
    // A trigger other than the finish line comes first, while the component is still waiting, so a
    // handler that accepted any collider would start the race here.
    p.GetComponent<TimeTrialConfig>()->OnTriggerEnter(ColliderOf("Checkpoint(TimeCheckpoint)"));
    EXPECT_FALSE(race.raceStarted) << "only the finish line starts the race";
    p.GetComponent<TimeTrialConfig>()->OnTriggerEnter(ColliderOf("FinishLine"));
    EXPECT_EQ(Countdown(), "GO!");
    EXPECT_TRUE(race.raceStarted);
    ASSERT_NE(p.GetComponent<GhostVehicle>(), nullptr);
    EXPECT_TRUE(p.GetComponent<GhostVehicle>()->record);
    Seconds(0.9f);
    EXPECT_EQ(Countdown(), "GO!");
    Seconds(0.2f);
    EXPECT_EQ(Countdown(), "");
    EXPECT_EQ(p.GetComponent<TimeTrialConfig>(), nullptr) << "the rolling start is over";
    EXPECT_EQ(p.lap, 1) << "the start crossing counts no lap";
}

TEST_F(TimeTrial, TheComputerDrivesTheRunUpAndThePlayerTakesOverAtTheLine) {
    for (bool autopilot : {false, true}) {
        SCOPED_TRACE(autopilot ? "autopilot" : "player");
        PlayerPrefs::DeleteAll();
        // This switch is static and outlives the engine, so it has to be set again for each pass;
        // SetUp puts it back to false for the next test.
        RaceManager::playerAutopilot = autopilot;
        TimeTrialRace();
        Statistics& p = *Player();
        ASSERT_NE(p.GetComponent<PlayerControl>(), nullptr);
        ASSERT_NE(p.GetComponent<OpponentControl>(), nullptr) << "added for the run-up";
        EXPECT_FALSE(p.GetComponent<PlayerControl>()->enabled());
        EXPECT_TRUE(p.GetComponent<OpponentControl>()->enabled());
        RollingStart();
        // One of the two drivers is enabled at any time: the computer in the run-up, then the
        // player, or still the computer under autopilot.
        EXPECT_EQ(p.GetComponent<PlayerControl>()->enabled(), !autopilot);
        EXPECT_EQ(p.GetComponent<OpponentControl>()->enabled(), autopilot);
    }
}

TEST_F(TimeTrial, AFinishedRacerDrivesOnUnderTheComputerOrStops) {
    for (bool drivesOn : {true, false}) {
        SCOPED_TRACE(drivesOn ? "continue after finish" : "stop");
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Laps", 1);
        // No race type is stored, so this is a circuit race, which can finish; with one lap the
        // first valid crossing ends it. The rolling start is there in a circuit race too.
        Load([drivesOn](RaceManager& r) { r.continueAfterFinish = drivesOn; });
        Statistics& p = *Player();
        RollingStart();
        ASSERT_TRUE(p.GetComponent<PlayerControl>()->enabled());
        CrossLine(p);
        EXPECT_TRUE(p.finishedRace);
        EXPECT_EQ(p.GetComponent<OpponentControl>()->enabled(), drivesOn);
        // A stopped racer keeps its player control enabled; it is the car, no longer controllable,
        // that ignores it.
        EXPECT_EQ(p.GetComponent<PlayerControl>()->enabled(), !drivesOn);
        EXPECT_EQ(p.GetComponent<Car_Controller>()->controllable, drivesOn);
    }
}

TEST_F(TimeTrial, TheRecorderTakesOneSamplePerPhysicsStep) {
    TimeTrialRace();
    RollingStart();
    Player()->GetComponent<PlayerControl>()->SetEnabled(false);
    // With no driver and a kinematic body the car stands still, so the newest sample can be
    // compared exactly with the position read after the last step.
    Player()->GetComponent<Rigidbody>()->isKinematic = true;
    GhostVehicle& rec = *Player()->GetComponent<GhostVehicle>();
    // Recording has been running since the line was crossed, so the list is not empty here and the
    // test counts the growth.
    const size_t before = rec.vehiclePosition.size();
    Frames(25);
    ASSERT_EQ(rec.vehiclePosition.size(), before + 25);
    EXPECT_EQ(rec.vehicleWheels.size(), 4u);
    const auto& last = *rec.vehiclePosition.back();
    EXPECT_EQ(last.pos, Player()->transform()->position());
}

TEST_F(TimeTrial, TheGhostReplaysTheFirstLapThenEachNewBestAndOtherwiseTheBest) {
    TimeTrialRace();
    RollingStart();
    RaceManager& race = *RaceManager::instance;
    GhostVehicle& rec = *Player()->GetComponent<GhostVehicle>();

    Lap(30, 80);
    GhostVehicle* first = GhostRecorder();
    ASSERT_NE(first, nullptr);
    const size_t lap1 = first->vehiclePosition.size();
    // At least 30, not exactly: the recorder also ran during the wait in RollingStart.
    EXPECT_GE(lap1, 30u);
    EXPECT_TRUE(rec.vehiclePosition.empty()) << "the next lap records from scratch";
    EXPECT_FLOAT_EQ(Player()->currentBestTimeValue(), 80);

    Lap(20, 78);  // a new best
    GhostVehicle* second = GhostRecorder();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Exactly 20, because the previous crossing emptied the recorder's list.
    ASSERT_EQ(second->vehiclePosition.size(), 20u);
    const auto lap2First = second->vehiclePosition.front();
    EXPECT_FLOAT_EQ(Player()->currentBestTimeValue(), 78);

    Lap(25, 81);  // slower: the best lap again
    GhostVehicle* third = GhostRecorder();
    ASSERT_NE(third, nullptr);
    // The lap just driven had 25 samples, so a count of 20 shows that the 78 s lap was chosen
    // again.
    ASSERT_EQ(third->vehiclePosition.size(), 20u);
    EXPECT_EQ(third->vehiclePosition.front(), lap2First) << "the samples are shared, not copied";

    GameObject* ghost = race.activeGhostCar.get();
    // Ten steps are fewer than the 20 samples of the ghost on the track, so it is still running at
    // the crossing and the same object must remain.
    Lap(10, 78);  // equal: nothing
    EXPECT_EQ(race.activeGhostCar.get(), ghost);
    EXPECT_EQ(Player()->lap, 5);
    EXPECT_FALSE(Player()->finishedRace) << "a time trial never finishes";
}

TEST_F(TimeTrial, AGhostIsAQuietKinematicLookAlikeThatDisappearsAfterItsLap) {
    TimeTrialRace();
    RollingStart();
    RaceManager& race = *RaceManager::instance;
    Statistics& p = *Player();
    GhostVehicle& rec = *p.GetComponent<GhostVehicle>();
    // Recording stops before the list is replaced, so no live sample mixes with the five made by
    // hand. Those step 10 m along z and 36 degrees of wheel turn each.
    rec.record = false;
    rec.vehiclePosition.clear();
    for (int k = 0; k < 5; ++k) {
        rec.vehiclePosition.push_back(std::make_shared<GhostVehicle::VehiclePositions>(
            Vector3(10, 1, 10.0f * k), Quaternion::Euler(0, 90, 0), Vector3(36.0f * k, 5, 7)));
    }
    race.CreateGhostVehicle(p.gameObject());
    GameObject* ghost = race.activeGhostCar.get();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->name, "Ghost");
    EXPECT_EQ(ghost->tag, "Untagged");
    EXPECT_TRUE(ghost->GetComponent<GhostVehicle>()->play);
    EXPECT_FALSE(ghost->GetComponent<GhostVehicle>()->record);
    EXPECT_TRUE(ghost->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(ghost->GetComponent<Rigidbody>()->useGravity);
    EXPECT_FALSE(ghost->GetComponent<Car_Controller>()->enabled());
    EXPECT_FALSE(ghost->GetComponent<Statistics>()->enabled());
    EXPECT_TRUE(ghost->GetComponent<GhostVehicle>()->enabled());
    const int ignore = LayerMask::NameToLayer("IgnoreCollision");
    for (Transform* part : ghost->transform()->children())
        EXPECT_EQ(part->gameObject()->layer, ignore);
    auto ghostMaterial = Resources::Load<Material>("Material/GhostMaterial");
    ASSERT_NE(ghostMaterial, nullptr);
    auto* shell = ghost->transform()->Find("Shell")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_EQ(shell->materials.size(), 2u);
    EXPECT_EQ(shell->materials[0], ghostMaterial);
    EXPECT_EQ(shell->materials[1], ghostMaterial);
    EXPECT_NE(
        p.transform()->Find("Shell")->gameObject()->GetComponent<MeshRenderer>()->materials[0],
        ghostMaterial)
        << "the player's car keeps its look";
    // The parts that a ghost loses are checked only after a frame has run.
    Frames(1);
    EXPECT_EQ(ghost->transform()->Find("EngineSound")->gameObject()->GetComponent<AudioSource>(),
              nullptr);
    EXPECT_EQ(ghost->transform()->Find("CockpitCamera"), nullptr) << "no camera rides along";
    EXPECT_NE(p.transform()->Find("CockpitCamera"), nullptr);
    // Sample 0 is skipped: after one step the ghost stands on sample 1.
    EXPECT_LT((ghost->transform()->position() - Vector3(10, 1, 10)).magnitude(), 0.01f);
    Transform* wheel = ghost->transform()->Find("FL_Wheel");
    // Sample 1 carries (36, 5, 7) for the wheels: the 36 reaches the wheel's x angle, while the 7
    // must not show up as z.
    EXPECT_NEAR(wheel->localEulerAngles().x, 36.0f, 0.01f);
    EXPECT_NEAR(wheel->localEulerAngles().z, 0.0f, 0.01f);
    // One step per sample: three more lead from sample 1 to sample 4, at z = 40.
    Frames(3);
    EXPECT_LT((ghost->transform()->position() - Vector3(10, 1, 40)).magnitude(), 0.01f);
    Frames(2);
    EXPECT_FALSE(race.activeGhostCar) << "gone after the last sample";

    race.CreateGhostVehicle(p.gameObject());
    Ref<GameObject> a = race.activeGhostCar;
    race.CreateGhostVehicle(p.gameObject());
    // One frame is well short of the five samples, so the new ghost is still running and the old
    // one can only have gone by being replaced.
    Frames(1);
    EXPECT_FALSE(a) << "a new ghost replaces the old one";
    EXPECT_TRUE(race.activeGhostCar);
}

TEST_F(TimeTrial, WithoutTheGhostOptionNothingIsRecordedOrReplayed) {
    RaceManager& race = TimeTrialRace(false);
    RollingStart();
    EXPECT_EQ(Player()->GetComponent<GhostVehicle>(), nullptr);
    // The crossing also has to work for a player without a recorder.
    Lap(10, 80);
    EXPECT_FALSE(race.activeGhostCar);
}

TEST_F(TimeTrial, ACarWithoutWheelsIsReportedAndNeitherRecordsNorReplays) {
    TimeTrialRace();
    GameObject* bare = GameObject::Create("Bare");
    auto* rec = bare->AddComponent<GhostVehicle>();
    rec->record = true;
    // Capturing starts after the component was added, so the report has to come from the frames
    // that follow.
    LogCapture log;
    Frames(3);
    EXPECT_TRUE(log.Contains(
        "No wheels found! Please tag your wheel transforms 'Wheel' or reconfigure your car for the "
        "ghost vehicle to work properly"));
    EXPECT_TRUE(rec->vehiclePosition.empty());
}

class OffRoadZone : public RaceFixture {};

TEST_F(OffRoadZone, ThePlayerInsideRaisesTheFlagAndOpponentsDoNot) {
    // Starts raised, so the zero read after loading proves that the set-up clears it.
    PlayerPrefs::SetInt("OFFROAD", 1);
    PlayerPrefs::SetInt("Opponents", 1);
    // Taking the templates in order makes the single opponent `opponent1`, the tag looked up
    // below.
    Load([](RaceManager& r) { r._aiSpawnType = RaceManager::AISpawnType::Order; });
    EXPECT_EQ(PlayerPrefs::GetInt("OFFROAD"), 0) << "the zone starts clear";
    auto place = [](Statistics& s, Vector3 p) {
        // Without this the car would carry its speed to the new place and could roll out of the
        // zone during the steps that follow.
        s.GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
        s.transform()->SetPosition(p);
    };
    ASSERT_NE(Tagged("opponent1"), nullptr);
    Statistics& o = *Tagged("opponent1");
    place(o, Vector3(50, 0, 0));
    Frames(3);
    EXPECT_EQ(PlayerPrefs::GetInt("OFFROAD"), 0);
    Statistics& p = *Player();
    place(p, Vector3(45, 0, 5));
    Frames(3);
    EXPECT_EQ(PlayerPrefs::GetInt("OFFROAD"), 1);
    place(o, Vector3(50, 0, 80));
    Frames(3);
    EXPECT_EQ(PlayerPrefs::GetInt("OFFROAD"), 1) << "an opponent leaving changes nothing";
    // Only the player's own exit lowers the flag.
    place(p, Vector3(-20, 0, 5));
    Frames(3);
    EXPECT_EQ(PlayerPrefs::GetInt("OFFROAD"), 0);
}

}  // namespace
}  // namespace paddock::test
