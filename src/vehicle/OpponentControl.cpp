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
// The sensors' fixed angles (degrees right of the nose), their trigonometry done once.
const Quaternion::HalfAngle kRight30(30), kLeft30(-30);
const Quaternion::HalfAngle kRight15(15), kLeft15(-15);
const Quaternion::HalfAngle kRight7(7), kLeft7(-7);
const Quaternion::HalfAngle kRight90(90), kLeft90(-90);
}  // namespace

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
    if (RaceManager::instance && stats_.Of(gameObject())) Navigate();
}

bool OpponentControl::CountedHit(const SensorPose& pose, const Quaternion::HalfAngle& turn,
                                 float length, float& distance) const {
    Vector3 direction = Quaternion::AngleAxis(turn, pose.axis) * pose.forward;
    const Vector3 origin = pose.origin;
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, length, Physics::DefaultRaycastLayers)) {
        return false;
    }
    // Knocked-out, ghost and respawning cars drive through everybody: nothing to avoid.
    Collider* collider = hit.collider.get();
    if (collider && collider->gameObject()->layer == ignoreCollisionLayer) return false;
    distance = hit.distance;
    return true;
}

void OpponentControl::Sensors() {
    avoidanceSteer = 0;
    float d = 0;
    // The car does not move while its sensors look around.
    SensorPose pose;
    {
        Transform* t = transform();
        pose.origin = t->position();
        pose.origin.y += rayHeight;
        pose.up = t->up();
        pose.forward = t->forward();
        pose.axis = pose.up.normalized();
    }

    // Straight ahead: brake. A miss clears it; a hit on a pass-through car leaves it as it was.
    {
        RaycastHit hit;
        if (Physics::Raycast(pose.origin, pose.forward, hit, forward_rayDistance,
                             Physics::DefaultRaycastLayers)) {
            Collider* collider = hit.collider.get();
            if (!collider || collider->gameObject()->layer != ignoreCollisionLayer) {
                shouldBrake = true;
            }
        } else {
            shouldBrake = false;
        }
    }

    // The nearer the obstacle, the less the factor: a hit close by barely turns the car, one at
    // the far end of the ray turns it fully. Each ray starts from what the previous one left.
    if (CountedHit(pose, kRight30, wideAngle_rayDistance, d)) {
        avoidanceSteer =
            Mathf::Lerp(avoidanceSteer, -avoidanceSensitivity, d / wideAngle_rayDistance);
    }
    if (CountedHit(pose, kLeft30, wideAngle_rayDistance, d)) {
        avoidanceSteer =
            Mathf::Lerp(avoidanceSteer, avoidanceSensitivity, d / wideAngle_rayDistance);
    }
    // The short-angle rays are normalised by the forward ray's length, not their own.
    const float halfSensitivity = 0.5f * avoidanceSensitivity;
    struct Pair {
        const Quaternion::HalfAngle& right;
        const Quaternion::HalfAngle& left;
    };
    for (const Pair& pair : {Pair{kRight15, kLeft15}, Pair{kRight7, kLeft7}}) {
        if (CountedHit(pose, pair.right, shortAngle_rayDistance, d)) {
            avoidanceSteer = Mathf::Lerp(avoidanceSteer, -halfSensitivity, d / forward_rayDistance);
        }
        if (CountedHit(pose, pair.left, shortAngle_rayDistance, d)) {
            avoidanceSteer = Mathf::Lerp(avoidanceSteer, halfSensitivity, d / forward_rayDistance);
        }
    }
    if (CountedHit(pose, kRight90, sideways_rayDistance, d)) {
        avoidanceSteer =
            Mathf::Lerp(avoidanceSteer, -avoidanceSensitivity, d / sideways_rayDistance);
    }
    if (CountedHit(pose, kLeft90, sideways_rayDistance, d)) {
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
    Statistics* stats = stats_.Of(gameObject());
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
