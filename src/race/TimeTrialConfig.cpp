#include "race/TimeTrialConfig.h"

#include "hud/RaceUI.h"
#include "hud/SoundManager.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "race/ChosenGhost.h"
#include "race/GhostRecording.h"
#include "race/GhostVehicle.h"
#include "race/RaceManager.h"
#include "race/RaceTypeTable.h"
#include "race/Statistics.h"
#include "vehicle/Car_Controller.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(TimeTrialConfig)

namespace {
void SetCountdownText(const std::string& s) {
    if (RaceUI::instance && RaceUI::instance->countdown) RaceUI::instance->countdown->text = s;
}
// The track's best lap from earlier sessions (or the replay's lap the player chose instead) sets
// off with the player at the line. The ghost is a copy of this car carrying that lap; the
// recorder starts this lap from empty.
void RaceSavedGhost(RaceManager& race, GhostVehicle& recorder) {
    Scene* scene = recorder.gameObject()->scene();
    const std::string track = scene ? scene->name() : std::string();
    std::optional<GhostRecording::Lap> saved;
    if (const GhostRecording::Lap* chosen = ChosenGhost::For(track)) {
        saved = *chosen;
        ChosenGhost::MarkRaced();
    } else {
        saved = GhostRecording::Load(track);
    }
    if (!saved) return;
    recorder.vehiclePosition = std::move(saved->samples);
    race.CreateGhostVehicle(recorder.gameObject());
    recorder.ClearValues();
    // The copy was made while this start is still on the car: the ghost must not start the
    // race again at the line.
    if (GameObject* ghost = race.activeGhostCar.get()) {
        if (auto* start = ghost->GetComponent<TimeTrialConfig>()) {
            start->SetEnabled(false);
            Object::Destroy(start);
        }
    }
}
}  // namespace

void TimeTrialConfig::Start() {
    // Runs after the car controller's own start, which holds a car inside a race.
    if (auto* car = GetComponent<Car_Controller>()) car->controllable = true;
    if (auto* stats = GetComponent<Statistics>()) stats->AIMode();
    if (RaceUI::instance && RaceManager::instance && RaceManager::instance->showRaceInfoMessages) {
        RaceUI::instance->ShowRaceInfo("Auto Drive...", 5);
    }
}

void TimeTrialConfig::OnTriggerEnter(Collider* other) {
    if (!other || starting_ || !other->gameObject()->CompareTag("FinishLine")) return;
    // Set before the coroutine starts, so another contact during its one-second wait cannot start
    // the race twice.
    starting_ = true;
    StartCoroutine(StartTimeTrial());
}

Routine TimeTrialConfig::StartTimeTrial() {
    SetCountdownText("GO!");
    if (SoundManager::instance) SoundManager::instance->PlaySound("start", true);
    RaceManager* race = RaceManager::instance.get();
    if (race) race->StartRace();
    GhostVehicle* recorder = nullptr;
    if (race && race->enableGhostVehicle && !GetComponent<GhostVehicle>()) {
        recorder = gameObject()->AddComponent<GhostVehicle>();
        recorder->record = true;
    }
    if (auto* stats = GetComponent<Statistics>()) stats->PlayerMode();
    // Copied once the car is the player's again, so that the ghost carries no computer driver.
    if (recorder && RaceTypeTable::Of(race->_raceType).ghostOfBestLap) {
        RaceSavedGhost(*race, *recorder);
    }
    co_await WaitSeconds{1};
    SetCountdownText("");
    Object::Destroy(this);
}

}  // namespace paddock
