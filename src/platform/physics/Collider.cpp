/*
 * Ties a collider to the physics world while it is enabled, finds the body it moves with, and
 * gives derived shapes their common fields through BaseShape.
 */
#include "platform/physics/Collider.h"

#include "platform/GameObject.h"
#include "platform/physics/IPhysicsWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace paddock {

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(c.get());
            // A disabled or dying body is passed over and the search goes on upward, so the
            // collider may join a higher body or count as static.
            if (rb && !rb->destroyPending() && rb->enabled()) return rb;
        }
    }
    return nullptr;
}

ColliderShape Collider::BaseShape(ColliderShape::Kind kind) const {
    ColliderShape s;
    s.kind = kind;
    s.center = center;
    s.scale = transform()->lossyScale();
    s.isTrigger = isTrigger;
    return s;
}

void Collider::OnEnable() {
    if (IPhysicsWorld* w = Physics::world()) w->Add(this);
}
void Collider::OnDisable() {
    if (IPhysicsWorld* w = Physics::world()) w->Remove(this);
}

}  // namespace paddock
