/*
 * Sifts pairs by filter bits, then by the owners and trigger flags in each ObjectInfo; child
 * shapes are judged apart, by user index.
 */
#include "engine/bullet/PairFilter.h"

#include "engine/bullet/BodyRecord.h"
#include "engine/bullet/ObjectInfo.h"
#include "platform/LayerMask.h"

namespace paddock {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
        return false;
    }
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* i0 = static_cast<ObjectInfo*>(o0->getUserPointer());
    auto* i1 = static_cast<ObjectInfo*>(o1->getUserPointer());
    // Without an ObjectInfo on both sides, the filter bits alone decide.
    if (!i0 || !i1) return true;
    if (i0->body && i0->body == i1->body) return false;
    if (i0->trigger && i1->trigger) return false;
    // Only a non-kinematic body's compound counts as moving; an object with its own collider falls
    // through to the last test, even on a moving body.
    bool moving0 = i0->body && !i0->body->kinematic && !i0->collider;
    bool moving1 = i1->body && !i1->body->kinematic && !i1->collider;
    if (moving0 || moving1) return true;
    // Kinematic or body-borne shapes against static ones: only to report a trigger.
    return (i0->trigger || i1->trigger) && (i0->body || i1->body);
}

bool PairFilter::ShapePairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    // A null shape gets -1, no layer, and one such side lets the pair through.
    int la = a ? a->getUserIndex() : -1;
    int lb = b ? b->getUserIndex() : -1;
    return la < 0 || lb < 0 || LayerMask::Collides(la, lb);
}

}  // namespace paddock
