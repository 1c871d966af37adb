/*
 * Carries velocities, forces and poses between the platform's rigidbodies and Bullet's bodies over
 * one step. Step() goes over the bodies in separate passes, so the forces of all wheels are
 * collected before ApplyForces() hands them to Bullet, and WriteBack() reads results only after
 * the solver has run. Kinematic bodies skip the wheels, the forces and the damping, but still have
 * their pose and velocity written back.
 */
#include "engine/bullet/WorldStepper.h"

#include <algorithm>

#include "engine/bullet/BulletConvert.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace paddock {

void WorldStepper::Step(float dt) {
    if (!(dt > 0)) return;
    follower_.Follow();
    ++w_.poseCount;
    for (auto& bp : w_.bodies) {
        BodyRecord& b = *bp;
        Rigidbody::Sim& s = b.rb->sim();
        if (!b.kinematic) {
            // Only a velocity marked dirty overrides Bullet's own; the read-back below then gives
            // the rigidbody the value Bullet will really start from.
            if (s.velocityDirty) b.body->setLinearVelocity(ToBt(b.rb->velocity()));
            if (s.angularVelocityDirty) b.body->setAngularVelocity(ToBt(b.rb->angularVelocity()));
            b.rb->SetSimulatedState(FromBt(b.body->getLinearVelocity()),
                                    FromBt(b.body->getAngularVelocity()));
        }
        s.velocityDirty = s.angularVelocityDirty = false;
        b.preVelocity = b.rb->velocity();
    }
    // Wheels add their forces to the bodies' collected forces.
    for (auto& bp : w_.bodies) {
        BodyRecord& b = *bp;
        if (b.kinematic || b.wheels.empty()) continue;
        std::vector<WheelCollider*>& live = liveWheels_;
        live.clear();
        for (WheelCollider* w : b.wheels) {
            if (w->isActiveAndEnabled()) live.push_back(w);
        }
        WheelCollider::DistributeSprungMass(*b.rb, live);
        for (WheelCollider* w : live) w->Simulate(*b.rb, dt);
    }
    for (auto& bp : w_.bodies) ApplyForces(*bp);
    w_.dynamics.stepSimulation(dt, 0, dt);
    for (auto& bp : w_.bodies) WriteBack(*bp, dt);
    ++w_.poseCount;
}

void WorldStepper::ApplyForces(BodyRecord& b) {
    Rigidbody::Sim& s = b.rb->sim();
    // The entries are cleared below for kinematic bodies too, so forces collected while kinematic
    // are dropped, not saved for later.
    if (!s.pendingForces) return;
    if (!b.kinematic) {
        btRigidBody& body = *b.body;
        // An inverse mass of zero gives m = 0, so the entries scaled by mass add nothing.
        // Otherwise force[1] = 2 on a 1200 kg body adds 2400.
        btScalar m = body.getInvMass() > 0 ? 1 / body.getInvMass() : 0;
        btMatrix3x3 inertiaWorld = body.getInvInertiaTensorWorld().inverse();
        body.applyCentralForce(ToBt(s.force[0]) + ToBt(s.force[1]) * m);
        body.applyTorque(ToBt(s.torque[0]) + inertiaWorld * ToBt(s.torque[1]));
        btVector3 impulse = ToBt(s.force[2]) + ToBt(s.force[3]) * m;
        btVector3 angular = ToBt(s.torque[2]) + inertiaWorld * ToBt(s.torque[3]);
        if (!impulse.isZero()) body.applyCentralImpulse(impulse);
        if (!angular.isZero()) body.applyTorqueImpulse(angular);
    }
    s.ClearForces();
}

void WorldStepper::WriteBack(BodyRecord& b, float dt) {
    Rigidbody* rb = b.rb;
    btRigidBody& body = *b.body;
    const btTransform& x = body.getWorldTransform();
    if (!b.kinematic) {
        // Unity-style damping, then the spin limit.
        btVector3 v = body.getLinearVelocity() * (1.0f / (1.0f + dt * std::max(rb->drag, 0.0f)));
        btVector3 w =
            body.getAngularVelocity() * (1.0f / (1.0f + dt * std::max(rb->angularDrag, 0.0f)));
        float maxW = std::max(rb->maxAngularVelocity, 0.0f);
        // Squares are compared to spare the root; a limit of zero stops the spin, and a body at
        // rest never reaches the division.
        if (w.length2() > maxW * maxW) w *= maxW / w.length();
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
        rb->SetSimulatedState(FromBt(v), FromBt(w));
    } else {
        rb->SetSimulatedState(FromBt(body.getLinearVelocity()), FromBt(body.getAngularVelocity()));
    }
    Quaternion r = FromBt(x.getRotation());
    // Bullet's origin is the centre of mass. With no rotation, an origin at height 1 and a com of
    // 0.4 up put the transform at 0.6.
    Vector3 p = FromBt(x.getOrigin()) - r * b.com;
    Transform* t = rb->transform();
    t->SetPositionAndRotation(p, r);
    b.transformVersion = t->version();
    w_.FollowBody(b);
}

}  // namespace paddock
