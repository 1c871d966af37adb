#pragma once
// The coordinator of one race: takes the race settings from the profile store, measures the
// route, fills the grid, names the racers, runs the countdown, holds the race-wide flags,
// pauses and ends the race. The race events that change one racer (knock-out, respawn, the
// ghost car, layer and material swaps) live here too.
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "race/WorldBounds.h"

namespace paddock {

class RaceManager : public Component {
  public:
    /// Stored as the value plus one; the names and rules of each are in RaceTypeTable.
    enum class RaceType {
        Circuit = 0,
        LapKnockout = 1,
        TimeTrial = 2,
        SpeedTrap = 3,
        Checkpoints = 4
    };
    enum class PlayerSpawnPosition { Randomized = 0, Selected = 1 };
    enum class AISpawnType { Randomized = 0, Order = 1 };

    /// The scene's race manager; empty once its object is gone.
    static inline Ref<RaceManager> instance;
    /// Set by the headless runner's --autopilot: the player's car stays with the computer
    /// driver when the rolling start hands it over.
    static inline bool playerAutopilot = false;

    static void Reflect(TypeBuilder<RaceManager>& t);

    // Race settings (authored; several are replaced from the store and by the set-up).
    RaceType _raceType = RaceType::Circuit;
    PlayerSpawnPosition _playerSpawnPosition = PlayerSpawnPosition::Randomized;
    AISpawnType _aiSpawnType = AISpawnType::Randomized;
    int totalLaps = 5;
    int totalRacers = 18;     ///< player included
    int playerStartRank = 4;  ///< grid slot, 1-based
    int countdownFrom = 3;
    float countdownDelay = 3;          ///< (s) from scene start to the countdown
    float initialCheckpointTime = 10;  ///< (s) on the clock at the start of a checkpoint race
    bool allowDuplicateRacers = false;
    bool loadRacePreferences = false;
    bool continueAfterFinish = true;
    bool showRacerNames = true;
    bool showRacerPointers = true;
    bool showRaceInfoMessages = true;
    bool forceWrongwayRespawn = false;
    bool enableGhostVehicle = true;
    std::string playerName = "You";

    // Scene references (authored).
    Ref<GameObject> pathContainer;
    Ref<GameObject> spawnpointContainer;
    Ref<GameObject> checkpointContainer;  ///< optional
    Ref<GameObject> startPoint;
    Ref<GameObject> playerCar;                  ///< car template
    std::vector<Ref<GameObject>> opponentCars;  ///< consumed by the grid placement
    Ref<GameObject> playerPointer;              ///< optional marker template
    Ref<GameObject> opponentPointer;            ///< optional marker template
    Ref<GameObject> racerName;                  ///< optional marker template

    // State.
    float raceDistance = 0;  ///< (m) over the route nodes, closing segment excluded
    std::vector<Ref<GameObject>> spawnpoints;
    std::vector<std::string> opponentNamesList;
    std::optional<std::string> opponentNames;  ///< the loaded "RacerNames" text
    Ref<GameObject> activeGhostCar;
    bool raceStarted = false;
    bool raceCompleted = false;
    bool racePaused = false;
    bool raceKO = false;
    /// The track's fixed colliders, measured at set-up: a car outside is brought back.
    WorldBounds worldBounds;

    void Awake() override;
    void Start() override;
    void Update() override;

    void InitializeRace();
    void ConfigureNodes();
    void SpawnRacers();
    void SetRacerPreferences();
    void LoadRacerNames();
    Routine Countdown(float delay);
    void StartRace();
    void PauseRace();
    /// Pauses a running race once when the window has lost the focus since the last frame.
    void PauseOnFocusLoss();
    void EndRace(int rank);

    static std::string FormatTime(float time);
    /// The same, written over `out` (no new string for a clock formatted every frame).
    static void FormatTime(float time, std::string& out);
    /// Clamps a count to an upper bound and turns 0 into 1.
    static int SetValue(int val, int otherVal);
    static std::string RaceTypeName(RaceType type);
    /// N of a tag "opponent" + N (N from 1, in decimal without leading zeros); 0 otherwise.
    static int OpponentNumber(const std::string& tag);

    // Race events.
    void KnockoutRacer(GameObject* racer);
    void RespawnRacer(GameObject* racer, GameObject* node, float ignoreCollisionTime);
    Routine Respawn(Ref<GameObject> racer, Ref<GameObject> node, float ignoreCollisionTime);
    void CreateGhostVehicle(GameObject* racer);
    static void ChangeLayer(GameObject* racer, const std::string& LayerName);
    static void ChangeMaterial(GameObject* racer, const std::string& MaterialName);

    /// A component of `go` by its registered type name: the racer markers come with the camera
    /// folder, which the race does not need to be built with.
    static Component* FindComponent(const GameObject* go, const std::string& typeName);
    /// Points the object reference field `field` of `c` at `target` (reflection).
    static bool SetReferenceField(Component* c, const std::string& field, GameObject* target);

  private:
    int currentCountdownTime = 0;
    float countdownTimer = 1;  ///< (s) to the countdown's next step
    bool startCountdown = false;
    int focusLossesSeen_ = 0;  ///< Application::focusLosses() when last looked at
};

}  // namespace paddock
