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
        if (!upKnown_ || upVersion_ != t.worldVersion()) {
            up_ = t.rotation() * Vector3::up();
            upVersion_ = t.worldVersion();
            upKnown_ = true;
        }
        return up_;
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
    /// The suspension top, world: `center` through the transform. A step asks for it three
    /// times (pose, mass shares, ground probe) while the car stands still between them; it is
    /// worked out again once the transform's world pose or `center` changed.
    Vector3 SuspensionTop() const;
    /// The turn by steerAngle about the wheel's own up axis. Rear wheels never steer and front
    /// ones often hold their angle: the turn is kept by angle (its bits).
    const Quaternion& SteerTurn() const {
        if (!steerKnown_ || std::memcmp(&steerFrom_, &steerAngle, sizeof steerAngle) != 0) {
            steerTurn_ = Quaternion::AngleAxis(steerAngle, Vector3::up());
            steerFrom_ = steerAngle;
            steerKnown_ = true;
        }
        return steerTurn_;
    }

    bool grounded_ = false;
    WheelHit hit_;
    float omega_ = 0;        // spin (rad/s)
    float spinAngle_ = 0;    // accumulated spin (degrees, 0..360)
    float hitDistance_ = 0;  // from the suspension top to the contact (m)
    float sprungMass_ = 0;
    mutable KeptWorldPoint top_;    // the suspension top in the world
    mutable Quaternion steerTurn_;  // about the wheel's own up axis, for steerFrom_
    mutable float steerFrom_ = 0;
    mutable bool steerKnown_ = false;
    mutable Vector3 up_;
    mutable uint32_t upVersion_ = 0;
    mutable bool upKnown_ = false;
};

}  // namespace paddock
