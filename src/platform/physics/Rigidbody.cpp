/*
 * Holds a body's motion state and gathers requests for the simulation: setters store a value and
 * raise a dirty flag, forces add up per mode, and moves wait as targets. SetPosition and
 * SetRotation instead write the transform at once.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/GameObject.h"
#include "platform/physics/IPhysicsWorld.h"
#include "platform/physics/Physics.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::Sim::ClearForces() {
    // The bound covers ForceMode values 0 to 3; a new mode must extend it, or its sums would
    // survive the clearing.
    for (int i = 0; i < 4; ++i) force[i] = torque[i] = Vector3::zero();
    pendingForces = false;
}

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    sim_.velocityDirty = true;
}
void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    sim_.angularVelocityDirty = true;
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    centerOfMass_ = local;
    sim_.centerOfMassSet = true;
    sim_.centerOfMassDirty = true;
}
void Rigidbody::ResetCenterOfMass() {
    // The old centre stays readable until SetComputedMassProperties brings a computed one.
    sim_.centerOfMassSet = false;
    sim_.centerOfMassDirty = true;
}
void Rigidbody::SetComputedMassProperties(Vector3 centerOfMass, Vector3 inertia) {
    // A centre set by hand survives recomputed mass properties; the inertia is replaced each time.
    if (!sim_.centerOfMassSet) centerOfMass_ = centerOfMass;
    inertia_ = inertia;
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}
void Rigidbody::SetPosition(Vector3 p) {
    transform()->SetPosition(p);
}
void Rigidbody::SetRotation(Quaternion q) {
    transform()->SetRotation(q);
}

// Records a target without touching the transform; a second call before it is used replaces the
// first.
void Rigidbody::MovePosition(Vector3 p) {
    sim_.hasMovePosition = true;
    sim_.movePosition = p;
}
void Rigidbody::MoveRotation(Quaternion q) {
    sim_.hasMoveRotation = true;
    sim_.moveRotation = q.normalized();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // Each mode sums separately: 10 and then 5 along x as Force leave 15 in slot 0, and an Impulse
    // goes to slot 2.
    sim_.force[static_cast<int>(mode)] += force;
    sim_.pendingForces = true;
}
void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    // Turned to world axes with the rotation at the time of the call, so turning the body
    // afterwards does not redirect the force.
    AddForce(rotation() * localForce, mode);
}
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    sim_.torque[static_cast<int>(mode)] += torque;
    sim_.pendingForces = true;
}
void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}
Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

void Rigidbody::OnEnable() {
    if (IPhysicsWorld* w = Physics::world()) w->Add(this);
}
void Rigidbody::OnDisable() {
    if (IPhysicsWorld* w = Physics::world()) w->Remove(this);
}

}  // namespace paddock
