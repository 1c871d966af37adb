#pragma once
// A racer's referee: checks the route nodes off in order, counts laps, times laps and the race,
// keeps the player's best lap of the track, scores checkpoints, detects wrong-way driving and
// overturned cars, finishes the racer and switches the car between player and computer.
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentLookup.h"
#include "platform/GameObject.h"
#include "platform/Kept.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "race/Checkpoint.h"

namespace paddock {

class Rigidbody;

class Statistics : public Component {
  public:
    static void Reflect(TypeBuilder<Statistics>& t);

    int rank = 0;        ///< race position, 1 = leader; written by the rank manager
    int lap = 0;         ///< current lap from 1
    int checkpoint = 0;  ///< time checkpoints passed
    std::string currentLapTime;
    std::string prevLapTime;
    std::string totalRaceTime;
    Ref<GameObject> lastPassedNode;  ///< where the car is respawned
    Ref<GameObject> target;          ///< look-ahead target, set by the progress tracker
    int currentNodeNumber = 0;       ///< index of the next node to pass
    std::vector<Ref<GameObject>> path;
    std::vector<bool> passednodes;
    std::vector<Ref<GameObject>> checkpoints;
    std::vector<bool> passedcheckpoints;
    bool finishedRace = false;
    bool knockedOut = false;
    bool goingWrongway = false;
    bool passedAllNodes = false;
    float speedRecord = 0;  ///< (mph) sum of the speeds at the speed traps passed

    /// Told of every lap the player's car completes, with its time, before the lap ends; a
    /// replay's laps are taken this way to be raced as ghosts. Empty: nobody listens.
    static inline std::function<void(Statistics&, float lapSeconds)> playerLapEnded;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;

    void FindPath();
    void FindCheckpoints();
    void Initialize();
    void GetPath();
    void CalculateLapTime();
    void CalculateAngleDifference();
    void Revive();
    void NewLap();
    void CheckForBestTime();
    void FinishRace();
    void AIMode();
    void PlayerMode();
    void RegisterCheckpoint(Checkpoint::CheckpointType type, float timeAdd);

    float lapTimeCounterValue() const { return lapTimeCounter; }
    float reviveTimerValue() const { return reviveTimer; }
    float currentBestTimeValue() const { return currentBestTime; }
    /// The best place this race's laps took in the track's lap records (from 1); 0 for none.
    int lapRecordPlace() const { return lapRecordPlace_; }
    /// Test and tool access to the lap clock (in a checkpoint race the seconds left).
    void SetLapTimeCounter(float seconds) { lapTimeCounter = seconds; }

  private:
    bool IsPlayer() const;
    float lapTimeCounter = 0;     // (s) in this lap; seconds left in a checkpoint race
    float totalTimeCounter = 0;   // (s) since the start signal
    float currentBestTime = 0;    // (s) best lap of this time trial
    float registerDistance = 10;  // (m) node to look-ahead target
    float reviveTimer = 0;        // (s) overturned or going the wrong way
    int lapRecordPlace_ = 0;
    ComponentLookup<Rigidbody> body_;  // asked every frame
    /// The transform of the route node `node` names, or null once it is gone.
    Transform* NodeTransform(const Ref<GameObject>& node);
    // The next node's transform, asked every frame: the handle's lookup and the object's
    // record are far apart in memory and the node changes a few times a lap.
    Kept<std::tuple<ObjectId, uint64_t>, Transform*> node_;  // for the handle's id and tree stamp
};

}  // namespace paddock
