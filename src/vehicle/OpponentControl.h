#pragma once
// The computer driver. Steers at the look-ahead target that the progress tracker keeps ahead of
// the car, slows for bends and for spinning, wanders sideways on smooth noise so the field does
// not drive in single file, feels its way with nine rays and asks the race manager for a
// respawn when the car has been stuck for a while. Writes the same inputs a player would.
#include <array>

#include "platform/Component.h"
#include "platform/ComponentLookup.h"
#include "platform/Quaternion.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"

namespace paddock {

class Car_Controller;
class Rigidbody;
class Statistics;
class GameObject;

class OpponentControl : public Component {
  public:
    // Authored.
    float accelerationSensitivity = 1;  ///< throttle per mph below the wanted speed
    float brakeSensitivity = 1;         ///< throttle per mph above the wanted speed
    float steerSensitivity = 0.01f;     ///< steering per degree of target angle
    float avoidanceSensitivity = 0.1f;  ///< strength of the sensor steering
    float maxWanderDistance = 10;       ///< largest sideways offset of the aim point (m)
    float wanderRate = 0.1f;            ///< speed of the wander noise (1/s)
    float cautionSpeed = 0.3f;          ///< fraction of topSpeed at full caution
    float cautionAmount = 30;           ///< degrees of caution per rad/s of spin
    bool randomMaxWanderDistance = false;
    bool randomWanderRate = false;
    float forward_rayDistance = 8;      ///< (m) also normalises the short-angle rays
    float wideAngle_rayDistance = 8;    ///< (m) the ±30° rays
    float shortAngle_rayDistance = 10;  ///< (m) the ±15° and ±7° rays
    float sideways_rayDistance = 4;     ///< (m) the ±90° rays
    float rayHeight = 0.5f;             ///< ray origin above the car's origin (m)

    static void Reflect(TypeBuilder<OpponentControl>& t);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    /// One sensor ray as last cast: where from, which way, how far, and what it saw.
    struct SensorRay {
        Vector3 origin;
        Vector3 direction;     ///< unit
        float length = 0;      ///< (m)
        bool hit = false;      ///< something within the length
        bool counted = false;  ///< the hit steers or brakes (not a car that drives through)
        float distance = 0;    ///< (m) to the hit
    };
    /// The forward ray first, then the turned ones in their order.
    static constexpr int kRays = 9;

    // Read-outs for the race tools and the tests.
    bool braking() const { return shouldBrake; }
    /// The point steered at in the last step: the look-ahead target moved sideways by the wander.
    Vector3 aimPoint() const { return offsetTargetPos; }
    /// The rays of the last sweep; all empty before the first.
    const std::array<SensorRay, kRays>& sensorRays() const { return rays_; }
    float avoidance() const { return avoidanceSteer; }
    float wantedSpeed() const { return requiredSpeed; }
    float caution() const { return cautionRequired; }
    float steering() const { return newSteer; }
    float aimAngle() const { return targetAngle; }
    float stuckTime() const { return stuckTimer; }
    float timeOnTheSpot() const { return anchorTimer; }
    float noiseSeed() const { return randomValue; }

    /// The sensor sweep; runs every frame.
    void Sensors();
    /// Counts the seconds spent at walking pace, or rocking on one spot, during the race, and
    /// asks for a respawn after 10 of them; runs every frame.
    void CheckIfStuck();
    /// Chooses speed and steering from the look-ahead target; runs every physics step.
    void Navigate();
    /// Hands the inputs to the car, braking hard when the forward ray sees something.
    void FeedInput(float motor, float brake, float steer);

    /// The sensor rays turned off the nose, in the order they are cast: 30° right and left,
    /// 15°, 7° and 90° the same.
    static constexpr int kTurnedRays = 8;
    /// Their directions for a car whose up is `axis` (normalized) and whose nose is `forward`:
    /// Quaternion::AngleAxis(turn, axis) * forward for each, to the bit, four at a time.
    static void TurnedDirections(Vector3 axis, Vector3 forward, Vector3 (&out)[kTurnedRays]);

  private:
    /// Navigate with the car's statistics already looked up.
    void NavigateWith(Statistics* stats);
    /// A ray from `origin`; the hit distance when it counts.
    /// `ray` keeps what it saw.
    bool CountedHit(Vector3 origin, Vector3 direction, float length, float& distance,
                    SensorRay& ray) const;

    Car_Controller* car_controller = nullptr;
    ComponentLookup<Statistics> stats_;  ///< asked every step
    Ref<Rigidbody> rigid;
    Ref<GameObject> target;    ///< the look-ahead target, re-read every step
    bool shouldBrake = false;  ///< set and cleared by the forward ray only
    float stuckTimer = 0;      ///< (s)
    float newSteer = 0;
    float avoidanceSteer = 0;
    float randomValue = 0;      ///< noise seed, 0..100
    float requiredSpeed = 0;    ///< (mph)
    float aproachingAngle = 0;  ///< (degrees)
    float spinningAngle = 0;    ///< (degrees)
    float cautionRequired = 0;  ///< 0..1
    float cautionAngle = 45;    ///< (degrees) caution is full here
    float throttleSensitvity = 0;
    float throttle = 0;
    float targetAngle = 0;  ///< (degrees) positive when the aim point is to the right
    Vector3 offsetTargetPos;
    Vector3 steerVector;
    int ignoreCollisionLayer = -1;
    // The second stuck test: seconds spent within kStuckRadius of stuckAnchor during the race.
    static constexpr float kStuckRadius = 20;  ///< (m)
    Vector3 stuckAnchor;
    float anchorTimer = 0;                 ///< (s)
    std::array<SensorRay, kRays> rays_{};  // kept for the driver's view, never read back here
};

}  // namespace paddock
