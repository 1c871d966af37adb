/*
 * Follows a car frame by frame and turns its state into laps of telemetry. Update first settles
 * the lap, opening, closing or switching it, and then records the car's reading into the open one.
 * Once the race has ended for the car, done_ stops further recording.
 */
#include "hud/TelemetryRecorder.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicle/Car_Controller.h"

namespace paddock {

void TelemetryRecorder::Update(GameObject* car) {
    if (done_ || !car) return;
    RaceManager* race = RaceManager::instance.get();
    Statistics* stats = car->GetComponent<Statistics>();
    ProgressTracker* progress = car->GetComponent<ProgressTracker>();
    Car_Controller* controller = car->GetComponent<Car_Controller>();
    if (!race || !stats || !progress || !controller) return;
    const float now = Time::time();
    if (!telemetry_.lapOpen()) {
        // Before the start signal the car stands on its brakes, or is driven to the line.
        if (!race->raceStarted || !controller->controllable || stats->finishedRace) return;
        lap_ = stats->lap;
        telemetry_.BeginLap(lap_, progress->progressDistance, now);
    } else if (stats->finishedRace || stats->knockedOut) {
        telemetry_.EndLap(now, stats->finishedRace);
        // The opening test above does not look at knockedOut, so without this a knocked-out car
        // could open another lap on the next frame.
        done_ = true;
        return;
    } else if (stats->lap != lap_) {
        // Must come before BeginLap, which would close the open lap as cut short and so keep it
        // out of BestLap.
        telemetry_.EndLap(now, true);
        lap_ = stats->lap;
        telemetry_.BeginLap(lap_, progress->progressDistance, now);
    }
    Telemetry::Reading r;
    r.speed = controller->currentSpeed;
    r.throttle = controller->motorInput;
    r.brake = controller->brakeInput;
    r.steer = controller->steerInput;
    r.gear = controller->currentGear;
    telemetry_.Record(progress->progressDistance, r);
}

}  // namespace paddock
