/*
 * Joins the physics phases into the one system that Physics talks to. Scene events and single
 * component changes go into a shared world, a step moves that world and then reports its contacts,
 * and ray questions are answered from the same world. Constructing a system makes it the current
 * one for Physics, and destroying it withdraws it if it still is.
 */
#include "engine/bullet/BulletPhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/bullet/BulletWorld.h"
#include "engine/bullet/ContactReporter.h"
#include "engine/bullet/PairFilter.h"
#include "engine/bullet/RayQuery.h"
#include "engine/bullet/ReferenceRayQuery.h"
#include "engine/bullet/SceneFollower.h"
#include "engine/bullet/WorldStepper.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace paddock {

// The phases, each over the one world.
struct BulletPhysicsSystem::Impl {
    // Must stay the first member: the phases below are built with a reference to it, and members
    // are destroyed in reverse order, so it outlives them. The follower likewise comes before the
    // stepper that uses it.
    BulletWorld world;
    SceneFollower follower{world};
    WorldStepper stepper{world, follower};
    ContactReporter contacts{world};
    RayQuery rays{world};
    ReferenceRayQuery referenceRays{world};

    void Clear() {
        world.Clear();
        contacts.Clear();
    }
};

BulletPhysicsSystem::BulletPhysicsSystem() : impl_(std::make_unique<Impl>()) {
    // These hooks are Bullet globals, so the filter applies to compound child pairs in every
    // Bullet world of the process.
    gCompoundChildShapePairCallback = &PairFilter::ShapePairAllowed;
    gCompoundCompoundChildShapePairCallback = &PairFilter::ShapePairAllowed;
    Physics::SetWorld(this);
}

BulletPhysicsSystem::~BulletPhysicsSystem() {
    // A system constructed later may have taken the place, and must not be unhooked by this one.
    // Withdrawing comes before the reset, so Physics no longer points here while the world is torn
    // down.
    if (Physics::world() == this) Physics::SetWorld(nullptr);
    impl_.reset();
}

void BulletPhysicsSystem::OnSceneLoaded(Scene& scene) {
    for (GameObject* go : scene.AllObjectsInHierarchyOrder()) {
        if (!go->activeInHierarchy()) continue;
        for (auto& c : go->components()) {
            // Components passed over here, being disabled, about to be destroyed or not yet awake,
            // enter the world only through a later Add.
            if (!c->enabled() || c->destroyPending() || !c->awoken()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) impl_->world.AddBody(rb);
            if (auto* col = dynamic_cast<Collider*>(c.get())) impl_->world.AddCollider(col);
            if (auto* w = dynamic_cast<WheelCollider*>(c.get())) impl_->world.AddWheel(w);
        }
    }
}

void BulletPhysicsSystem::OnSceneUnloading(Scene&) {
    impl_->Clear();
}

void BulletPhysicsSystem::FixedStep(Scene&, float dt) {
    Step(dt);
}

void BulletPhysicsSystem::Step(float dt) {
    impl_->stepper.Step(dt);
    // Contacts are reported after the stepper has finished, so the report sees the world as this
    // step left it.
    impl_->contacts.Report();
}

void BulletPhysicsSystem::Add(Rigidbody* body) {
    impl_->world.AddBody(body);
}
void BulletPhysicsSystem::Remove(Rigidbody* body) {
    impl_->world.RemoveBody(body);
}
void BulletPhysicsSystem::Add(Collider* collider) {
    impl_->world.AddCollider(collider);
}
void BulletPhysicsSystem::Remove(Collider* collider) {
    impl_->world.RemoveCollider(collider);
}
void BulletPhysicsSystem::Add(WheelCollider* wheel) {
    impl_->world.AddWheel(wheel);
}
void BulletPhysicsSystem::Remove(WheelCollider* wheel) {
    impl_->world.RemoveWheel(wheel);
}

bool BulletPhysicsSystem::Raycast(const RaycastQuery& query, RaycastHit& hit) {
    return impl_->rays.Raycast(query, hit);
}

bool BulletPhysicsSystem::RaycastReference(const RaycastQuery& query, RaycastHit& hit) {
    return impl_->referenceRays.Raycast(query, hit);
}

const RayQueryCounts& BulletPhysicsSystem::rayQueryCounts() const {
    return impl_->rays.counts();
}

int BulletPhysicsSystem::bodyCount() const {
    return impl_->world.liveBodies();
}

int BulletPhysicsSystem::colliderCount() const {
    return impl_->world.liveColliders();
}

}  // namespace paddock
