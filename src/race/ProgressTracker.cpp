#include "race/ProgressTracker.h"

#include <cmath>

#include "platform/Quaternion.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(ProgressTracker)

void ProgressTracker::Awake() {
    if (!RaceManager::instance) return;
    target = GameObject::Create("New Progress Tracker");
    if (Scene* scene = gameObject()->scene()) circuit = scene->FindObjectOfType<WaypointCircuit>();
    if (Statistics* stats = GetComponent<Statistics>()) stats->target = target;
}

void ProgressTracker::Start() {
    // The speed estimate starts from where the car stands: measured from the world's origin,
    // the first frame would see the car come hundreds of metres in one step and throw the
    // look-ahead target past the first route node, which then is never reached.
    lastPosition = transform()->position();
    Statistics* stats = GetComponent<Statistics>();
    if (stats && !stats->path.empty() && stats->path.front()) {
        progressDistance = -Vector3::Distance(transform()->position(),
                                              stats->path.front()->transform()->position());
    }
    if (target) target->name = gameObject()->name + "_ProgressTracker";
}

void ProgressTracker::Update() {
    const float dt = Time::deltaTime();
    const Vector3 carPosition = transform()->position();
    if (dt > 0) {
        const float measured = (lastPosition - carPosition).magnitude() / dt;
        // Moves toward the measured speed by the fraction dt, capped at 1 so that a long frame
        // cannot overshoot. At dt 0.02, a speed of 20 with 30 measured becomes 20.2.
        speed = speed + (measured - speed) * std::fmin(dt, 1.0f);
    }
    WaypointCircuit* route = circuit.get();
    GameObject* aim = target.get();
    if (route && aim) {
        // Only the place is wanted here, not the way the route runs there.
        const Vector3 place = route->GetRoutePosition(
            progressDistance + lookAheadForTargetOffset + lookAheadForTargetFactor * speed,
            &targetSegment_);
        const Vector3 ahead = route
                                  ->GetRoutePoint(progressDistance + lookAheadForSpeedOffset +
                                                      lookAheadForSpeedFactor * speed,
                                                  &aheadSegment_)
                                  .direction;
        // Both at once tells the target's children once, not twice.
        if (ahead.sqrMagnitude() > 0) {
            aim->transform()->SetPositionAndRotation(
                place, Quaternion::LookRotation(ahead, Vector3::up()));
        } else {
            aim->transform()->SetPosition(place);
        }
    }
    if (route) {
        progressPoint_ = route->GetRoutePoint(progressDistance, &progressSegment_);
        const Vector3 delta = progressPoint_.position - carPosition;
        const float a = Vector3::Dot(delta, progressPoint_.direction);
        // A negative projection means the car has passed the route point, so the distance grows by
        // half the gap; above 1 the point is too far ahead and it shrinks likewise. Between 0 and
        // 1 it stays put, which avoids jitter.
        if (a < 0) {
            progressDistance += delta.magnitude() * 0.5f;
        } else if (a > 1) {
            progressDistance -= delta.magnitude() * 0.5f;
        }
    }
    lastPosition = carPosition;

    RaceManager* race = RaceManager::instance.get();
    if (!race || race->raceDistance == 0 || race->totalLaps == 0) {
        // Without a measured route there is nothing to divide by: no completion.
        raceCompletion = 0;
        return;
    }
    // With a 1000 m route and 3 laps, 1500 m gives 50.
    float completion =
        progressDistance / race->raceDistance * 100.0f / static_cast<float>(race->totalLaps);
    completion = std::fmin(completion, 100.0f);
    // Nearest hundredth, an exact half to the even neighbour.
    raceCompletion = std::nearbyint(completion * 100.0f) / 100.0f;
}

void ProgressTracker::OnDestroy() {
    // The target is an object of its own rather than a part of the car, so it would outlive the
    // car without this.
    if (GameObject* t = target.get()) Object::Destroy(t);
}

}  // namespace paddock
