#pragma once
// A ray-cast wheel on a car's rigid body. Each physics step the backend calls Simulate before
// it steps the world: a ray from the suspension top finds the ground, a spring and damper give
// the load, and the tyre model turns slip into forces on the body.
//
// Tyre model: a slip-curve ("extremum/asymptote") model with a spinning wheel. The wheel's spin
// is its own state, driven by motor torque, brake torque, bearing damping and the road's
// reaction; the forward slip compares the wheel's surface speed with the ground speed, the
// sideways slip is the slip angle. Each slip reads a friction curve; the two forces share one
// friction ellipse, so a spinning or locked tyre loses side grip. Load comes from the
// suspension, so braking moves grip to the front and downforce adds grip at speed.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Component.h"
#include "platform/KeptWorldPoint.h"
#include "platform/Quaternion.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"
#include "platform/physics/JointSpring.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace paddock {

class Rigidbody;
struct RaycastHit;

class WheelCollider : public Component {
  public:
    // Authored.
    float mass = 20.0f;                  ///< (kg)
    float radius = 0.35f;                ///< (m)
    float wheelDampingRate = 0.25f;      ///< bearing drag (N·m·s/rad)
    float suspensionDistance = 0.3f;     ///< travel (m)
    float forceAppPointDistance = 0.0f;  ///< forces act this far above the contact (m)
    Vector3 center;                      ///< suspension top in the object's axes (m)
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    // Inputs, written by the car every step.
    float motorTorque = 0;  ///< (N·m), negative drives backwards
    float brakeTorque = 0;  ///< (N·m), at least 0
    float steerAngle = 0;   ///< about the wheel's up axis (degrees), positive to the right

    static void Reflect(TypeBuilder<WheelCollider>& t) {
        t.Field("mass", &WheelCollider::mass)
            .Field("radius", &WheelCollider::radius)
            .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
            .Field("suspensionDistance", &WheelCollider::suspensionDistance)
            .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
            .Field("center", &WheelCollider::center)
            .Field("suspensionSpring", &WheelCollider::suspensionSpring)
            .Field("forwardFriction", &WheelCollider::forwardFriction)
            .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
            .Field("motorTorque", &WheelCollider::motorTorque)
            .Field("brakeTorque", &WheelCollider::brakeTorque)
            .Field("steerAngle", &WheelCollider::steerAngle);
    }

    // Read-outs.
    bool isGrounded() const { return grounded_; }
    float rpm() const;
    float angularVelocity() const { return omega_; }  ///< wheel spin (rad/s)
    /// The share of the body's mass this wheel carries (kg).
    float sprungMass() const { return sprungMass_; }
    /// The last ground contact; false, with every field zero, when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// The last ground contact read in place, without a copy; it holds only while isGrounded().
    const WheelHit& groundHit() const { return hit_; }
    /// Wheel centre and rotation (steer and spin included), world.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    Rigidbody* attachedRigidbody() const;
    /// The wheel's up axis, world (its transform's up). The pose, the car's anti-roll bars and
    /// the ground probe each ask for it once a step while the car stands still between them:
    /// kept until the transform's world pose changes.
    Vector3 up() const {
        const Transform& t = *transform();
        Kept& k = kept_;
        if (!k.upKnown || k.upVersion != t.worldVersion()) {
            k.up = t.rotation() * Vector3::up();
            k.upVersion = t.worldVersion();
            k.upKnown = true;
        }
        return k.up;
    }

    void OnEnable() override;
    void OnDisable() override;

    /// One physics step of `dt` seconds: probe the ground, add the forces to the body.
    void Simulate(Rigidbody& body, float dt);
    /// Shares the body's mass among its wheels so that they balance it about its centre of
    /// mass (least squares for more than three wheels).
    static void DistributeSprungMass(const Rigidbody& body,
                                     const std::vector<WheelCollider*>& wheels);

  private:
    /// What a step works out, phase by phase (in the .cpp).
    struct StepState;

    // The phases of Simulate(), in order.
    /// The step's measures: travel, radius, ray length, inertia, the wheel's share of the body.
    void Measure(const Rigidbody& body, float dt, StepState& s) const;
    /// The ray from the suspension top along -up, the wheel's length below it.
    bool ProbeGround(Rigidbody& body, const StepState& s, RaycastHit& ground) const;
    /// In the air: the wheel spins under its motor, bearing and brake alone.
    void SpinInTheAir(const StepState& s);
    /// The spring and damper's load at the contact, with the bump stop when bottomed out.
    void SuspensionLoad(const Rigidbody& body, const RaycastHit& ground, StepState& s) const;
    /// What the ground is made of: its grip on the tyre curves and its rolling drag.
    void GroundSurface(const RaycastHit& ground, StepState& s) const;
    /// The tyre's forward and sideways axes on the ground plane, and the contact's speed
    /// along each.
    void TyreAxes(StepState& s) const;
    /// The sideways force from the slip angle against its curve.
    void SidewaysForce(StepState& s) const;
    /// The wheel spun against the road in sub-steps; the forward force, and the sideways one
    /// shared with it on the friction ellipse.
    void ForwardForce(StepState& s);
    /// The ground's rolling drag against the rolling direction.
    void RollingDrag(StepState& s) const;
    /// The forces on the body (and, opposite, on a body the wheel stands on).
    void ApplyForces(Rigidbody& body, const RaycastHit& ground, const StepState& s) const;
    /// The contact kept for the read-outs.
    void KeepContact(const RaycastHit& ground, const StepState& s);

    /// The suspension top, world: `center` through the transform. A step asks for it three
    /// times (pose, mass shares, ground probe) while the car stands still between them; it is
    /// worked out again once the transform's world pose or `center` changed.
    Vector3 SuspensionTop() const;
    /// The turn by steerAngle about the wheel's own up axis. Rear wheels never steer and front
    /// ones often hold their angle: the turn is kept by angle (its bits).
    const Quaternion& SteerTurn() const {
        Kept& k = kept_;
        if (!k.steerKnown || std::memcmp(&k.steerFrom, &steerAngle, sizeof steerAngle) != 0) {
            k.steerTurn = Quaternion::AngleAxis(steerAngle, Vector3::up());
            k.steerFrom = steerAngle;
            k.steerKnown = true;
        }
        return k.steerTurn;
    }

    bool grounded_ = false;
    WheelHit hit_;
    float omega_ = 0;        // spin (rad/s)
    float spinAngle_ = 0;    // accumulated spin (degrees, 0..360)
    float hitDistance_ = 0;  // from the suspension top to the contact (m)
    float sprungMass_ = 0;
    /// What the read-outs and the step ask for several times while the car stands still
    /// between them, each worked out again when what it comes from changed.
    struct Kept {
        KeptWorldPoint top;    // the suspension top in the world
        Quaternion steerTurn;  // about the wheel's own up axis, for steerFrom
        float steerFrom = 0;
        bool steerKnown = false;
        Vector3 up;  // for the transform's world version upVersion
        uint32_t upVersion = 0;
        bool upKnown = false;
    };
    mutable Kept kept_;
};

}  // namespace paddock
