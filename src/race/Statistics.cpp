#include "race/Statistics.h"

#include <cmath>

#include "hud/RaceUI.h"
#include "hud/SoundManager.h"
#include "hud/SpeedUnits.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "race/GhostRecording.h"
#include "race/GhostVehicle.h"
#include "race/LapRecords.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/RaceTypeTable.h"
#include "race/RankManager.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/OpponentControl.h"
#include "vehicle/PlayerControl.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(Statistics)

void Statistics::Reflect(TypeBuilder<Statistics>& t) {
    // Run-time state, registered for scene dumps and tests; cars start with the defaults.
    t.Field("rank", &Statistics::rank)
        .Field("lap", &Statistics::lap)
        .Field("checkpoint", &Statistics::checkpoint)
        .Field("finishedRace", &Statistics::finishedRace)
        .Field("knockedOut", &Statistics::knockedOut)
        .Field("goingWrongway", &Statistics::goingWrongway)
        .Field("speedRecord", &Statistics::speedRecord);
}

namespace {

RaceUI* Hud() {
    return RaceUI::instance.get();
}

// Includes the Hud() test, so callers may use Hud() unchecked once this is true.
bool MessagesOn() {
    return RaceManager::instance && RaceManager::instance->showRaceInfoMessages && Hud();
}

void PlayCheckpointSound() {
    if (SoundManager::instance) SoundManager::instance->PlaySound("checkpoint", true);
}

// Yaw or roll as 0 up to 360 degrees. Euler angles come in that range already, and the
// remainder of such an angle is the angle itself, exactly.
float Angle360(float degrees) {
    // For other input, fmod keeps the sign: -30 stays -30 and becomes 330, while 725 becomes 5.
    if (degrees >= 0 && degrees < 360.0f) return degrees;
    float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

bool Statistics::IsPlayer() const {
    return gameObject()->CompareTag("Player");
}

void Statistics::OnEnable() {
    if (RaceManager::instance) {
        FindPath();
        FindCheckpoints();
        Initialize();
    } else {
        // A car outside a race keeps no statistics.
        SetEnabled(false);
        if (auto* tracker = GetComponent<ProgressTracker>()) tracker->SetEnabled(false);
    }
}

void Statistics::FindPath() {
    RaceManager* race = RaceManager::instance.get();
    if (!race || !race->pathContainer) return;
    for (Transform* node : Scene::ActiveDescendants(race->pathContainer->transform())) {
        path.emplace_back(node->gameObject());
    }
    // passednodes runs parallel to path, one flag per node. Until a node is reached, the first one
    // serves as the respawn place.
    passednodes.assign(path.size(), false);
    lastPassedNode = path.empty() ? Ref<GameObject>() : path.front();
}

void Statistics::FindCheckpoints() {
    RaceManager* race = RaceManager::instance.get();
    if (race && race->checkpointContainer) {
        if (const char* wanted = RaceTypeTable::Of(race->_raceType).checkpointNames) {
            for (Transform* t : Scene::ActiveDescendants(race->checkpointContainer->transform())) {
                if (t->gameObject()->name.find(wanted) != std::string::npos) {
                    checkpoints.emplace_back(t->gameObject());
                }
            }
        }
    }
    passedcheckpoints.assign(checkpoints.size(), false);
}

void Statistics::Initialize() {
    lap = 1;
    RaceManager* race = RaceManager::instance.get();
    if (race && RaceTypeTable::Of(race->_raceType).clockCountsDown) {
        lapTimeCounter = race->initialCheckpointTime;
    }
}

void Statistics::Update() {
    GetPath();
    CalculateLapTime();
    CalculateAngleDifference();
    Revive();
}

Transform* Statistics::NodeTransform(const Ref<GameObject>& node) {
    // The same handle names the same live object while no object anywhere is destroyed, added
    // or moved in a tree (each of those moves the stamp), and an object keeps its transform.
    const Scene* scene = gameObject()->scene();
    if (!scene) {
        GameObject* go = node.get();
        return go ? go->transform() : nullptr;
    }
    const uint64_t stamp = scene->TreeStamp();
    bool keep = true;
    Transform* found = node_.For(std::tuple(node.id(), stamp), [&] {
        GameObject* go = node.get();
        // An object outside every scene goes without moving any stamp: it is asked each time.
        keep = !go || go->scene();
        return go ? go->transform() : nullptr;
    });
    if (!keep) node_.Forget();
    return found;
}

void Statistics::GetPath() {
    const int count = static_cast<int>(path.size());
    const int k = currentNodeNumber;
    // Only the next node is tested, so nodes must be reached in order and a shortcut past one
    // halts the progress. The range check also covers an empty path.
    Transform* node = target && k >= 0 && k < count ? NodeTransform(path[k]) : nullptr;
    if (node) {
        // The distance is measured in the target's local space, so a scale on the target would
        // change the effective radius.
        const Vector3 local = target->transform()->InverseTransformPoint(node->position());
        if (local.magnitude() <= registerDistance) {
            passednodes[k] = true;
            // On a route of 40 nodes, reaching index 5 makes node 4 the respawn place, and
            // reaching index 0 makes it node 39.
            currentNodeNumber = k + 1;
            // Respawns happen one node behind the node just reached.
            lastPassedNode = path[k == 0 ? count - 1 : k - 1];
        }
    }
    // Nodes are checked off in order, so the last flag stands for the whole route. An empty route
    // never counts as passed, and so never yields a lap.
    passedAllNodes = !passednodes.empty() && passednodes.back();
    if (currentNodeNumber >= count) currentNodeNumber = 0;
}

void Statistics::CalculateLapTime() {
    RaceManager* race = RaceManager::instance.get();
    if (race && race->raceStarted && !knockedOut && !finishedRace) {
        const float dt = Time::deltaTime();
        if (RaceTypeTable::Of(race->_raceType).clockCountsDown) {
            lapTimeCounter -= dt;
            if (lapTimeCounter <= 0) {
                knockedOut = true;
                race->KnockoutRacer(gameObject());
            }
        } else {
            lapTimeCounter += dt;
        }
        totalTimeCounter += dt;
    }
    RaceManager::FormatTime(lapTimeCounter, currentLapTime);
    RaceManager::FormatTime(totalTimeCounter, totalRaceTime);
}

void Statistics::CalculateAngleDifference() {
    if (!target) {
        goingWrongway = false;
        return;
    }
    // Only the heading of the target is wanted, and its rotation is new every frame.
    const float targetHeading = Angle360(target->transform()->rotation().eulerY());
    const float carHeading = Angle360(transform()->eulerAngles().y);
    const float d = std::fabs(targetHeading - carHeading);
    const Rigidbody* body = body_.Of(gameObject());
    // Metres per second to miles per hour: 4 m/s gives about 8.9 and is too slow to count as
    // wrong-way driving, 5 m/s gives about 11.2. A car without a body counts as standing still.
    const float mph = body ? body->velocity().magnitude() * 2.237f : 0.0f;
    // Not symmetric about 180 degrees; that is how the game has always judged it.
    goingWrongway = d >= 120 && d <= 230 && mph > 10;
}

void Statistics::Revive() {
    RaceManager* race = RaceManager::instance.get();
    // A car that has left the world (through a gap in a barrier, flung off the map) falls for
    // ever: it goes back to its node at once, whatever its state in the race.
    if (race && race->worldBounds.Left(transform()->position())) {
        race->RespawnRacer(gameObject(), lastPassedNode.get(), 3);
        reviveTimer = 0;
        return;
    }
    if (finishedRace && knockedOut) return;
    const float roll = Angle360(transform()->eulerAngles().z);
    const bool overturned = roll > 80 && roll < 280;
    const bool wrongWay = race && race->forceWrongwayRespawn && goingWrongway;
    if (overturned || wrongWay) {
        reviveTimer += Time::deltaTime();
        if (reviveTimer >= 5) {
            if (race) race->RespawnRacer(gameObject(), lastPassedNode.get(), 3);
            reviveTimer = 0;
        }
    } else {
        reviveTimer = 0;
    }
}

void Statistics::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    // NewLap clears the node flags, so the next Update turns passedAllNodes off and the line
    // counts again only after the last node has been passed.
    if (go->CompareTag("FinishLine") && passedAllNodes) NewLap();
    if (Checkpoint* cp = go->GetComponent<Checkpoint>()) {
        for (size_t k = 0; k < checkpoints.size(); ++k) {
            // A checkpoint scores once per lap; NewLap clears these flags.
            if (checkpoints[k].get() == go && !passedcheckpoints[k]) {
                passedcheckpoints[k] = true;
                RegisterCheckpoint(cp->checkpointType, cp->timeToAdd);
            }
        }
    }
}

void Statistics::NewLap() {
    RaceManager* race = RaceManager::instance.get();
    if (!race) return;
    const RaceTypeTable::Entry& rules = RaceTypeTable::Of(race->_raceType);
    if (IsPlayer()) CheckForBestTime();
    if (IsPlayer() && playerLapEnded && !rules.clockCountsDown)
        playerLapEnded(*this, lapTimeCounter);

    if (rules.knockoutOnLap && RankManager::instance) {
        RankManager& ranking = *RankManager::instance;
        const int last = ranking.currentRacers - 1;
        if (rank == last && last >= 0 && last < static_cast<int>(ranking.racerRanks.size())) {
            if (GameObject* loser = ranking.racerRanks[last].racer.get())
                race->KnockoutRacer(loser);
        }
    }

    passednodes.assign(passednodes.size(), false);
    passedcheckpoints.assign(passedcheckpoints.size(), false);

    if (rules.ghostOfBestLap) {
        GhostVehicle* recorder = GetComponent<GhostVehicle>();
        // The lap just driven, before the cache may take its place: the track's saved ghost
        // when it beats the one from earlier sessions.
        if (recorder && IsPlayer()) {
            Scene* scene = gameObject()->scene();
            GhostRecording::Offer(scene ? scene->name() : std::string(), lapTimeCounter,
                                  recorder->vehiclePosition);
        }
        if (race->enableGhostVehicle && recorder) {
            if (lap == 1 || lapTimeCounter < currentBestTime) {
                currentBestTime = lapTimeCounter;
                recorder->CacheValues();
                race->CreateGhostVehicle(gameObject());
            } else if (lapTimeCounter > currentBestTime) {
                recorder->UseCachedValues();
                race->CreateGhostVehicle(gameObject());
            }
        }
        // The next lap is recorded from empty.
        if (recorder) recorder->ClearValues();
    }
    if (rules.endlessLaps) {
        lap += 1;
    } else if (lap < race->totalLaps) {
        lap += 1;
        if (lap == race->totalLaps && race->showRaceInfoMessages && IsPlayer() && Hud()) {
            Hud()->ShowRaceInfo("Brennick!", 2);
        }
    } else if (!knockedOut && !finishedRace) {
        FinishRace();
    }

    prevLapTime = currentLapTime;
    // A clock that counts down carries what is left into the next lap.
    if (!rules.clockCountsDown) lapTimeCounter = 0;
}

void Statistics::CheckForBestTime() {
    RaceManager* race = RaceManager::instance.get();
    if (race && !RaceTypeTable::Of(race->_raceType).keepsBestLap) return;
    Scene* scene = gameObject()->scene();
    const std::string track = scene ? scene->name() : std::string();
    const std::string floatKey = ProfileKeys::BestTimeFloat(track);
    const std::string textKey = ProfileKeys::BestTime(track);
    if (std::isfinite(lapTimeCounter) && lapTimeCounter > 0) {
        const GameObject* car = race ? race->playerCar.get() : nullptr;
        const int place = LapRecords::Add(
            track, {lapTimeCounter, car ? car->name : gameObject()->name,
                    race ? RaceTypeTable::Of(race->_raceType).name : "", LapRecords::Today()});
        if (place > 0 && (lapRecordPlace_ == 0 || place < lapRecordPlace_)) lapRecordPlace_ = place;
    }
    auto store = [&] {
        PlayerPrefs::SetString(textKey, currentLapTime);
        PlayerPrefs::SetFloat(floatKey, lapTimeCounter);
        PlayerPrefs::Save();
        if (MessagesOn()) Hud()->ShowRaceInfo("You have a new best time!", 2);
    };
    if (PlayerPrefs::GetFloat(floatKey) == 0) store();
    if (PlayerPrefs::GetFloat(floatKey) > lapTimeCounter) store();
}

void Statistics::FinishRace() {
    RaceManager* race = RaceManager::instance.get();
    // The place is fixed at the line, not taken from the last twice-a-second write: the
    // settlement and the points must see the place the racer finished in.
    if (RankManager::instance) {
        if (const int place = RankManager::instance->RacerFinished(gameObject())) rank = place;
    }
    if (IsPlayer() && race) race->EndRace(rank);
    if (race && race->continueAfterFinish) {
        AIMode();
    } else if (auto* car = GetComponent<Car_Controller>()) {
        car->controllable = false;
    }
    finishedRace = true;
}

void Statistics::AIMode() {
    auto* player = GetComponent<PlayerControl>();
    if (!player) return;
    player->SetEnabled(false);
    if (auto* ai = GetComponent<OpponentControl>()) {
        ai->SetEnabled(true);
    } else {
        // The driver component is added at the first switch and only enabled again at later ones;
        // PlayerMode does the same the other way round.
        gameObject()->AddComponent<OpponentControl>();
    }
}

void Statistics::PlayerMode() {
    auto* ai = GetComponent<OpponentControl>();
    // Without a computer driver there is nothing to take over from, so the car is left as it is.
    if (!ai) return;
    // The headless runner's autopilot keeps the computer at the wheel.
    if (RaceManager::playerAutopilot && IsPlayer()) return;
    ai->SetEnabled(false);
    if (auto* player = GetComponent<PlayerControl>()) {
        player->SetEnabled(true);
    } else {
        gameObject()->AddComponent<PlayerControl>();
    }
}

void Statistics::RegisterCheckpoint(Checkpoint::CheckpointType type, float timeAdd) {
    if (finishedRace || knockedOut) return;
    RaceManager* race = RaceManager::instance.get();
    if (type == Checkpoint::CheckpointType::TimeCheckpoint) {
        checkpoint += 1;
        lapTimeCounter += timeAdd;
        if (IsPlayer()) {
            PlayCheckpointSound();
            if (MessagesOn()) Hud()->ShowRaceInfo("+ " + RaceManager::FormatTime(timeAdd), 1);
        }
    } else if (type == Checkpoint::CheckpointType::Speedtrap && race &&
               RaceTypeTable::Of(race->_raceType).scoresSpeedTraps) {
        const Car_Controller* car = GetComponent<Car_Controller>();
        const float speed = car ? car->currentSpeed : 0.0f;
        speedRecord += speed;
        if (IsPlayer()) {
            PlayCheckpointSound();
            if (MessagesOn()) Hud()->ShowRaceInfo("+ " + SpeedUnits::Text(speed), 1);
        }
    }
}

}  // namespace paddock
