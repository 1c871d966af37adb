#include "vehicle/OpponentControl.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/Mathf.h"
#include "platform/Quaternion.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicle/Car_Controller.h"

namespace paddock {

namespace {
// The turned sensors' fixed angles (degrees right of the nose) in the order they are cast,
// their trigonometry done once.
const Quaternion::HalfAngle kTurns[OpponentControl::kTurnedRays] = {
    Quaternion::HalfAngle(30),  Quaternion::HalfAngle(-30), Quaternion::HalfAngle(15),
    Quaternion::HalfAngle(-15), Quaternion::HalfAngle(7),   Quaternion::HalfAngle(-7),
    Quaternion::HalfAngle(90),  Quaternion::HalfAngle(-90)};

// Four rays side by side: lane k of each value is what ray k's own sum gives, operation for
// operation, so each lane's bits are those of the turn worked out alone.
using Lanes = float __attribute__((vector_size(16)));

Lanes Splat(float v) {
    return Lanes{v, v, v, v};
}
}  // namespace

void OpponentControl::TurnedDirections(Vector3 axis, Vector3 forward, Vector3 (&out)[kTurnedRays]) {
    // Quaternion::AngleAxis(turn, axis) * forward for each turn, that is
    // v + 2w(q×v) + 2 q×(q×v) with q the axis times the half angle's sine.
    const Lanes ax = Splat(axis.x), ay = Splat(axis.y), az = Splat(axis.z);
    const Lanes vx = Splat(forward.x), vy = Splat(forward.y), vz = Splat(forward.z);
    for (int first = 0; first < kTurnedRays; first += 4) {
        const Quaternion::HalfAngle* h = kTurns + first;
        const Lanes sine{h[0].s, h[1].s, h[2].s, h[3].s};
        const Lanes w{h[0].c, h[1].c, h[2].c, h[3].c};
        const Lanes qx = ax * sine, qy = ay * sine, qz = az * sine;
        const Lanes tx = (qy * vz - qz * vy) * 2.0f;
        const Lanes ty = (qz * vx - qx * vz) * 2.0f;
        const Lanes tz = (qx * vy - qy * vx) * 2.0f;
        const Lanes rx = (vx + tx * w) + (qy * tz - qz * ty);
        const Lanes ry = (vy + ty * w) + (qz * tx - qx * tz);
        const Lanes rz = (vz + tz * w) + (qx * ty - qy * tx);
        for (int k = 0; k < 4; ++k) out[first + k] = Vector3(rx[k], ry[k], rz[k]);
    }
}

void OpponentControl::Reflect(TypeBuilder<OpponentControl>& t) {
    t.Field("accelerationSensitivity", &OpponentControl::accelerationSensitivity)
        .Field("brakeSensitivity", &OpponentControl::brakeSensitivity)
        .Field("steerSensitivity", &OpponentControl::steerSensitivity)
        .Field("avoidanceSensitivity", &OpponentControl::avoidanceSensitivity)
        .Field("maxWanderDistance", &OpponentControl::maxWanderDistance)
        .Field("wanderRate", &OpponentControl::wanderRate)
        .Field("cautionSpeed", &OpponentControl::cautionSpeed)
        .Field("cautionAmount", &OpponentControl::cautionAmount)
        .Field("randomMaxWanderDistance", &OpponentControl::randomMaxWanderDistance)
        .Field("randomWanderRate", &OpponentControl::randomWanderRate)
        .Field("forward_rayDistance", &OpponentControl::forward_rayDistance)
        .Field("wideAngle_rayDistance", &OpponentControl::wideAngle_rayDistance)
        .Field("shortAngle_rayDistance", &OpponentControl::shortAngle_rayDistance)
        .Field("sideways_rayDistance", &OpponentControl::sideways_rayDistance)
        .Field("rayHeight", &OpponentControl::rayHeight);
}

void OpponentControl::Awake() {
    car_controller = GetComponent<Car_Controller>();
    rigid = GetComponent<Rigidbody>();
    randomValue = Random::value() * 100;
    ignoreCollisionLayer = LayerMask::NameToLayer("IgnoreCollision");
}

void OpponentControl::Start() {
    if (randomMaxWanderDistance) maxWanderDistance = static_cast<float>(Random::Range(0, 20));
    if (randomWanderRate) wanderRate = Random::Range(0.01f, 0.2f);
}

void OpponentControl::Update() {
    Sensors();
    CheckIfStuck();
}

void OpponentControl::FixedUpdate() {
    if (!RaceManager::instance) return;
    if (Statistics* stats = stats_.Of(gameObject())) NavigateWith(stats);
}

bool OpponentControl::CountedHit(Vector3 origin, Vector3 direction, float length, float& distance,
                                 SensorRay& ray) const {
    ray = SensorRay{origin, direction, length, false, false, 0};
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, length, Physics::DefaultRaycastLayers)) {
        return false;
    }
    ray.hit = true;
    ray.distance = hit.distance;
    // Knocked-out, ghost and respawning cars drive through everybody: nothing to avoid.
    Collider* collider = hit.collider.get();
    if (collider && collider->gameObject()->layer == ignoreCollisionLayer) return false;
    ray.counted = true;
    distance = hit.distance;
    return true;
}

void OpponentControl::Sensors() {
    avoidanceSteer = 0;
    float d = 0;
    // The car does not move while its sensors look around.
    Vector3 origin, forward;
    Vector3 turned[kTurnedRays];
    {
        Transform* t = transform();
        origin = t->position();
        origin.y += rayHeight;
        forward = t->forward();
        TurnedDirections(t->up().normalized(), forward, turned);
    }

    // Straight ahead: brake. A miss clears it; a hit on a pass-through car leaves it as it was.
    {
        RaycastHit hit;
        SensorRay& ray = rays_[0];
        ray = SensorRay{origin, forward, forward_rayDistance, false, false, 0};
        if (Physics::Raycast(origin, forward, hit, forward_rayDistance,
                             Physics::DefaultRaycastLayers)) {
            ray.hit = true;
            ray.distance = hit.distance;
            Collider* collider = hit.collider.get();
            if (!collider || collider->gameObject()->layer != ignoreCollisionLayer) {
                shouldBrake = true;
                ray.counted = true;
            }
        } else {
            shouldBrake = false;
        }
    }

    // The nearer the obstacle, the less the factor: a hit close by barely turns the car, one at
    // the far end of the ray turns it fully. Each ray starts from what the previous one left.
    if (CountedHit(origin, turned[0], wideAngle_rayDistance, d, rays_[1])) {  // 30° right
        avoidanceSteer =
            Mathf::Lerp(avoidanceSteer, -avoidanceSensitivity, d / wideAngle_rayDistance);
    }
    if (CountedHit(origin, turned[1], wideAngle_rayDistance, d, rays_[2])) {  // 30° left
        avoidanceSteer =
            Mathf::Lerp(avoidanceSteer, avoidanceSensitivity, d / wideAngle_rayDistance);
    }
    // The short-angle rays (15° and 7°, right then left) are normalised by the forward ray's
    // length, not their own.
    const float halfSensitivity = 0.5f * avoidanceSensitivity;
    for (int k = 2; k < 6; k += 2) {
        if (CountedHit(origin, turned[k], shortAngle_rayDistance, d, rays_[k + 1])) {
            avoidanceSteer = Mathf::Lerp(avoidanceSteer, -halfSensitivity, d / forward_rayDistance);
        }
        if (CountedHit(origin, turned[k + 1], shortAngle_rayDistance, d, rays_[k + 2])) {
            avoidanceSteer = Mathf::Lerp(avoidanceSteer, halfSensitivity, d / forward_rayDistance);
        }
    }
    if (CountedHit(origin, turned[6], sideways_rayDistance, d, rays_[7])) {  // 90° right
        avoidanceSteer =
            Mathf::Lerp(avoidanceSteer, -avoidanceSensitivity, d / sideways_rayDistance);
    }
    if (CountedHit(origin, turned[7], sideways_rayDistance, d, rays_[8])) {  // 90° left
        avoidanceSteer =
            Mathf::Lerp(avoidanceSteer, avoidanceSensitivity, d / sideways_rayDistance);
    }
}

void OpponentControl::CheckIfStuck() {
    RaceManager* race = RaceManager::instance;
    if (!race) return;
    const float dt = Time::deltaTime();
    const Vector3 position = transform()->position();
    bool stuck = false;
    if (race->raceStarted && car_controller && car_controller->currentSpeed <= 5) {
        stuckTimer += dt;
        stuck = stuckTimer >= 10;
    } else {
        stuckTimer = 0;
    }
    // A car nosed against a wall rocks back and forth: the forward ray brakes it into reverse
    // until the wall is out of reach, then it drives at the wall again, passing 5 mph each way.
    // It never stays slow long enough for the timer above, yet it stays on one spot.
    if (race->raceStarted) {
        if (Vector3::Distance(position, stuckAnchor) > kStuckRadius) {
            stuckAnchor = position;
            anchorTimer = 0;
        } else {
            anchorTimer += dt;
            stuck = stuck || anchorTimer >= 10;
        }
    } else {
        stuckAnchor = position;
        anchorTimer = 0;
    }
    if (!stuck) return;
    // A car without statistics has no node to go back to; the timers still restart.
    Statistics* stats = stats_.Of(gameObject());
    if (stats && stats->lastPassedNode) {
        race->StartCoroutine(race->Respawn(gameObject(), stats->lastPassedNode, 3));
    }
    stuckTimer = 0;
    anchorTimer = 0;
    stuckAnchor = position;
}

void OpponentControl::Navigate() {
    NavigateWith(stats_.Of(gameObject()));
}

void OpponentControl::NavigateWith(Statistics* stats) {
    target = stats ? stats->target : Ref<GameObject>();
    if (!target || !car_controller) return;
    Transform* aim = target->transform();
    Transform* self = transform();
    const float topSpeed = car_controller->topSpeed;
    const float currentSpeed = car_controller->currentSpeed;

    requiredSpeed = topSpeed;
    aproachingAngle = Vector3::Angle(aim->forward(), self->forward());
    spinningAngle = (rigid ? rigid->angularVelocity().magnitude() : 0.0f) * cautionAmount;
    cautionRequired = Mathf::InverseLerp(0, cautionAngle, std::max(spinningAngle, aproachingAngle));
    requiredSpeed = Mathf::Lerp(topSpeed, topSpeed * cautionSpeed, cautionRequired);

    const float time = Time::time();
    const float wander = Mathf::PerlinNoise(time * wanderRate, randomValue);
    offsetTargetPos = aim->position() + aim->right() * ((wander * 2 - 1) * maxWanderDistance);

    throttleSensitvity = requiredSpeed < currentSpeed ? brakeSensitivity : accelerationSensitivity;
    throttle = Mathf::Clamp((requiredSpeed - currentSpeed) * throttleSensitvity, -1.0f, 1.0f);
    // A little pedal noise, so that cars of one template do not run in lockstep.
    throttle *= Mathf::PerlinNoise(time, randomValue) + 1;

    steerVector = self->InverseTransformPoint(offsetTargetPos);
    targetAngle = std::atan2(steerVector.x, steerVector.z) * 57.29578f;
    newSteer =
        Mathf::Clamp(targetAngle * steerSensitivity, -1.0f, 1.0f) * Mathf::Sign(currentSpeed);

    FeedInput(throttle, throttle, newSteer);
}

void OpponentControl::FeedInput(float motor, float brake, float steer) {
    if (!car_controller) return;
    if (shouldBrake) {
        car_controller->motorInput = 0;
        car_controller->brakeInput = 1;
    } else {
        car_controller->motorInput = Mathf::Clamp(motor, 0.0f, 1.0f);
        car_controller->brakeInput = -Mathf::Clamp(brake, -1.0f, 0.0f);
    }
    float sum = avoidanceSteer + steer;
    if (car_controller->reversing) sum = -sum;
    car_controller->steerInput = Mathf::Clamp(sum, -1.0f, 1.0f);
}

PADDOCK_REGISTER_COMPONENT(OpponentControl)

}  // namespace paddock
