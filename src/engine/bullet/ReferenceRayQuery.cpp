/*
 * Offers each wanted collider to one BroadRay, which carries the nearest hit from loop to loop:
 * first those of live bodies, then the ones without an owner. The answer is written once, after
 * both loops.
 */
#include "engine/bullet/ReferenceRayQuery.h"

#include "engine/bullet/BroadRay.h"

namespace paddock {

bool ReferenceRayQuery::Raycast(const RaycastQuery& q, RaycastHit& hit) {
    if (w_.structureDirty) w_.Restructure();
    // No caches attached: each collider is tested as it is now.
    BroadRay ray(q, w_.poseCount);
    for (const auto& b : w_.bodies) {
        if (b->dead || !b->body || (q.ignoreBody && b->rb == q.ignoreBody)) continue;
        // Solids share their body's collision object, so each one's place is the body's transform
        // times its local one; attached colliders bring an object of their own.
        for (ColliderRecord* c : b->solids) {
            if (ray.Wanted(c))
                ray.Consider(c, b->body.get(), b->body->getWorldTransform() * c->local);
        }
        for (ColliderRecord* c : b->attached) {
            if (c->object && ray.Wanted(c)) {
                ray.Consider(c, c->object.get(), c->object->getWorldTransform());
            }
        }
    }
    for (const auto& c : w_.colliders) {
        if (c->owner || !c->object || !ray.Wanted(c.get())) continue;
        ray.Consider(c.get(), c->object.get(), c->object->getWorldTransform());
    }
    // On a miss `hit` is left as the caller passed it.
    if (!ray.hit) return false;
    BroadRay::Answer(q, *ray.hit, ray.best, ray.normal, ray.triangle, hit);
    return true;
}

}  // namespace paddock
