#pragma once
// A simulated body. The colliders on its object and on children without a body of their own
// form one compound shape. The physics backend writes the pose to the transform after every
// step; moving the transform from game code teleports the body.
//
// Forces collect here during FixedUpdate and the backend applies them in the next step, so
// without a backend every value stays as it was set.
#include <cstdint>

#include "platform/Component.h"
#include "platform/KeptWorldPoint.h"
#include "platform/Quaternion.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"
#include "platform/physics/ForceMode.h"

namespace paddock {

class Rigidbody : public Component {
  public:
    // Authored.
    float mass = 1.0f;          ///< (kg)
    float drag = 0.0f;          ///< linear damping (1/s): v *= 1 / (1 + drag × dt)
    float angularDrag = 0.05f;  ///< angular damping (1/s), as drag
    bool useGravity = true;
    bool isKinematic = false;         ///< moved by game code only, pushes others
    float maxAngularVelocity = 7.0f;  ///< (rad/s)

    static void Reflect(TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    }

    Vector3 velocity() const { return velocity_; }  ///< (m/s)
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const { return angularVelocity_; }  ///< world axes (rad/s)
    void SetAngularVelocity(Vector3 w);

    /// Centre of mass in the object's axes (m); computed from the colliders until set.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vector3 local);
    /// Back to the centre computed from the colliders.
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const { return worldCenter_.Of(*transform(), centerOfMass_); }
    /// Principal moments about the centre of mass (kg·m²), from the colliders.
    Vector3 inertiaTensor() const { return inertia_; }

    Vector3 position() const;
    Quaternion rotation() const;
    /// Teleports the body (same as moving its transform).
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    /// A kinematic body travels there during the next step, pushing what is in the way; a
    /// dynamic body is placed there.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    // Inline: every wheel asks both of these several times a step.
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force) {
        int m = static_cast<int>(mode);
        sim_.force[m] += force;
        sim_.torque[m] += Vector3::Cross(worldPoint - worldCenterOfMass(), force);
        sim_.pendingForces = true;
    }
    /// Velocity of a world point moving with the body (m/s).
    Vector3 GetPointVelocity(Vector3 worldPoint) const {
        return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
    }
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    /// What the backend reads and clears every step.
    struct Sim {
        Vector3 force[4];   ///< world, per ForceMode
        Vector3 torque[4];  ///< world, per ForceMode
        bool pendingForces = false;
        bool velocityDirty = false;
        bool angularVelocityDirty = false;
        bool hasMovePosition = false;
        bool hasMoveRotation = false;
        Vector3 movePosition;
        Quaternion moveRotation;
        bool centerOfMassSet = false;
        bool centerOfMassDirty = false;
        void ClearForces();
    };
    Sim& sim() { return sim_; }
    /// Backend write-back after a step.
    void SetSimulatedState(Vector3 v, Vector3 w) {
        velocity_ = v;
        angularVelocity_ = w;
    }
    void SetComputedMassProperties(Vector3 centerOfMass, Vector3 inertia);

  private:
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 centerOfMass_;
    Vector3 inertia_{1, 1, 1};
    Sim sim_;
    // The world centre of mass is asked for by every wheel force of a step while the body
    // stays put: kept until the transform's world pose or the local centre changes.
    mutable KeptWorldPoint worldCenter_;
};

}  // namespace paddock
