/*
 * Runs the rolling start of a time trial. The computer drives the car until it touches the finish
 * line; that contact starts a coroutine which starts the race, adds the ghost recorder, gives the
 * car to the player and then removes this component.
 */
#include "race/TimeTrialConfig.h"

#include "hud/RaceUI.h"
#include "hud/SoundManager.h"
#include "platform/physics/Collider.h"
#include "race/GhostVehicle.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicle/Car_Controller.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(TimeTrialConfig)

namespace {
void SetCountdownText(const std::string& s) {
    if (RaceUI::instance && RaceUI::instance->countdown) RaceUI::instance->countdown->text = s;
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
    // Statistics::NewLap looks for this recorder on the car and creates no ghost without it.
    if (race && race->enableGhostVehicle && !GetComponent<GhostVehicle>()) {
        gameObject()->AddComponent<GhostVehicle>()->record = true;
    }
    // Undoes the AIMode call from Start; with the autopilot on, PlayerMode leaves the computer
    // driving.
    if (auto* stats = GetComponent<Statistics>()) stats->PlayerMode();
    co_await WaitSeconds{1};
    SetCountdownText("");
    Object::Destroy(this);
}

}  // namespace paddock
