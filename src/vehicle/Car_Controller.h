#pragma once
// The drive train of every racing car, the player's and the computer's alike: turns the four
// driver inputs into wheel torques, steering and extra body forces on top of the wheel
// colliders, and keeps the gear box, the speed limit and the car's presentation in step.
// Speeds in this class are miles per hour unless a comment says otherwise.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Kept.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace paddock {

class Car_Controller : public Component {
  public:
    enum class Propulsion { RWD = 0, FWD = 1 };

    // Drive train and handling (authored).
    Propulsion _propulsion = Propulsion::RWD;
    float engineTorque = 800;   ///< motor torque per driven wheel at full throttle (N·m)
    float brakeTorque = 20000;  ///< brake torque per wheel at full brake; also the hold (N·m)
    float maxSteerAngle = 30;   ///< steering lock of the front wheels (degrees)
    float topSpeed = 0;         ///< (mph) the player car's is replaced at start
    float topSpeedStart = 100;  ///< the player car's top speed before upgrades (mph)
    float boost = 100;          ///< forward push while accelerating below the limit (N)
    int numberOfGears = 6;
    Vector3 centerOfMass;         ///< given to the rigid body, car axes (m)
    float antiRollAmount = 8000;  ///< anti-roll bar stiffness (N per unit of travel difference)
    float downforce = 50;         ///< (N per m/s of speed)
    float steerHelper = 0.5f;     ///< strength of the velocity realignment (0..1)
    float traction = 0.5f;        ///< sideways friction stiffness of the driven axle minus 1
    float brakeForce = 2500;      ///< backward push on the body while braking (N)
    float slipstreamRayHeight = 0.5f;  ///< above the car's origin (m)
    float slipstreamRayLength = 20;    ///< (m)
    float slipstreamBoost = 500;       ///< forward push per ray that sees a car (N)
    bool canSlipstream = false;
    bool nitro = false;
    float nitroBoostAmount = 5000;       ///< forward push while the nitro burns (N)
    float nitroRegenerationRate = 0.1f;  ///< tank regained per second while not requested
    float nitroDepletionRate = 0.25f;    ///< tank burnt per second
    float nitroCapacity = 1.0f;          ///< current tank, 0..1
    bool controllable = false;           ///< false holds the car on its brakes

    // Wheel set (authored, required): the visible models and the physics wheels.
    Ref<Transform> FL_Wheel, FR_Wheel, RL_Wheel, RR_Wheel;
    Ref<WheelCollider> FL_WheelCollider, FR_WheelCollider, RL_WheelCollider, RR_WheelCollider;

    // Presentation (authored, optional).
    Ref<AudioSource> engineAudioSource;
    std::shared_ptr<AudioClip> engineSound;
    Ref<AudioSource> nitroAudioSource;
    std::shared_ptr<AudioClip> nitroSound;
    std::vector<std::shared_ptr<AudioClip>> crashSounds;
    Ref<Renderer> Pilot, PilotHelmet;
    std::shared_ptr<Texture2D> Sponsor1PilotTexture, Sponsor2PilotTexture, Sponsor3PilotTexture,
        Sponsor4PilotTexture;
    std::shared_ptr<Texture2D> Helmet1PilotTexture, Helmet2PilotTexture, Helmet3PilotTexture,
        Helmet4PilotTexture;
    /// A renderer of the body whose first material is the livery; every renderer of the car
    /// that shares that material is repainted with the signed sponsor's livery.
    Ref<Renderer> liveryRenderer;
    std::shared_ptr<Texture2D> Sponsor1LiveryTexture, Sponsor2LiveryTexture, Sponsor3LiveryTexture,
        Sponsor4LiveryTexture;
    Ref<GameObject> brakelightGroup;  ///< shown while braking
    Ref<Transform> steeringWheel;     ///< cockpit model, turned in the in-car view
    Ref<GameObject> cockpitMirrors;   ///< the live mirrors, shown in the in-car view only
    Ref<GameObject> nitroGroup;       ///< parent of the nitro flame emitters

    // Inputs, written by the drivers.
    float motorInput = 0;  ///< throttle 0..1
    float brakeInput = 0;  ///< brake 0..1; reverses while stopped or rolling back
    float steerInput = 0;  ///< -1 (left) .. 1 (right); tilt steering may exceed it
    bool usingNitro = false;

    // Read-outs.
    float currentSpeed = 0;              ///< (mph) whole number
    int currentGear = 0;                 ///< 1..numberOfGears once the gear box has run
    float tacometer = 0;                 ///< position of the engine in the current gear band
    bool reversing = false;              ///< driven backwards by the brake input
    bool reversingfortacometer = false;  ///< not moving forwards; the HUD shows reverse

    static void Reflect(TypeBuilder<Car_Controller>& t);

    void EnableControl() { controllable = true; }

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    // Internals the tests look at.
    const std::vector<float>& gearThresholds() const { return gearRatio; }
    float currentSpeedLimit() const { return speedLimit; }
    float lastDrag() const { return drag; }

  private:
    void Initialize();
    void SetUpPlayerCar();
    /// Gives the body's parts the sponsor's livery (`liveryRenderer`'s material, repainted).
    void PaintLivery(const std::shared_ptr<Texture2D>& livery);
    void ShiftGears();
    void Drive();
    void Brake();
    void Stop();
    void WheelAllignment();
    void ApplyDownforce();
    void StabilizerBars();
    void SteerHelper();
    void Traction();
    float CalculateSpeed();
    float CalculateDrag();
    void Slipstream();
    void Nitro();
    /// The profile's off-road flag, read again only when the preferences change.
    bool OffRoad();
    /// Both wheels of the driven axle, left first.
    WheelCollider* DrivenLeft() const;
    WheelCollider* DrivenRight() const;

    std::vector<Ref<Transform>> wheeltransformList;
    std::vector<Ref<WheelCollider>> wheelcolliderList;
    std::vector<float> gearRatio;  ///< upper speed of each gear (mph)
    float currentSteerAngle = 0;   ///< (degrees)
    float speedLimit = 25;         ///< (mph) a car at rest is not moving forwards yet
    Vector3 velocityDir;           ///< body velocity in car axes (m/s)
    float currentRotation = 0;     ///< heading at the previous steer-assist step (degrees)
    float drag = 0;                ///< last linear drag given to the body
    float impactForce = 5;         ///< relative speed that makes a crash sound (m/s)
    Ref<Rigidbody> rigid;
    bool initialized_ = false;
    bool valid_ = false;                 ///< the wheel set and the body are all there
    Kept<uint64_t, bool> offRoad_;       ///< "OFFROAD", read again when the preferences change
    std::shared_ptr<Material> painted_;  ///< the sponsor's livery, once painted
};

}  // namespace paddock
