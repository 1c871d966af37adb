#include "engine/bullet/RayQueryCache.h"

namespace paddock {

void RayQueryCache::FollowBodies(const std::vector<std::unique_ptr<BodyRecord>>& all,
                                 uint64_t pose) {
    if (bodiesPose == pose) return;
    // The bodies' boxes side by side: most rays pass far from most cars, and a box test on
    // packed data costs less than reaching into every body.
    bodies.clear();
    for (const auto& b : all) {
        if (b->dead || !b->body) continue;
        // The compound where the body is now, not the broadphase's box: Bullet boxes a body
        // before its step adds the forces and contacts on it, and the step may carry the body
        // out of that box.
        btVector3 solidLo, solidHi;
        b->body->getCollisionShape()->getAabb(b->body->getWorldTransform(), solidLo, solidHi);
        const btVector3 pad(kBodyBoxPad, kBodyBoxPad, kBodyBoxPad);
        solidLo -= pad;
        solidHi += pad;
        btVector3 lo = solidLo, hi = solidHi;
        // The attached objects' boxes follow the body after every step and placement.
        for (ColliderRecord* c : b->attached) {
            if (!c->object) continue;
            if (const btBroadphaseProxy* p = c->object->getBroadphaseHandle()) {
                lo.setMin(p->m_aabbMin);
                hi.setMax(p->m_aabbMax);
            }
        }
        bodies.push_back({lo, hi, b.get(), solidLo, solidHi});
    }
    bodyBoxes.Reset(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) bodyBoxes.Set(i, bodies[i].lo, bodies[i].hi);
    bodiesPose = pose;
}

void RayQueryCache::GatherReach(const btVector3& origin, btScalar length, uint64_t pose,
                                StaticRayGrid& grid) {
    Reach& r = reach;
    r.origin = origin;
    r.reach = length;
    r.pose = pose;
    r.bodies.clear();
    // Wider than the reach by a margin: a ray's far end is rounded, and its direction may be a
    // little longer than a unit.
    const btScalar pad = length * btScalar(1.001) + btScalar(0.5);
    const btVector3 lo = origin - btVector3(pad, pad, pad), hi = origin + btVector3(pad, pad, pad);
    ForBodiesNear(lo, hi, [&r](uint32_t i) { r.bodies.push_back(i); });
    grid.Gather(lo, hi, r.statics);
    r.gridVersion = grid.version();
    ++counts.reachGathered;
}

void RayQueryCache::FollowNeighbours(const btVector3& lo, const btVector3& hi, uint64_t pose,
                                     StaticRayGrid& grid) {
    Neighbours& nb = neighbours;
    const bool holds = !(nb.pose != pose || nb.gridVersion != grid.version() ||
                         lo.x() < nb.lo.x() || lo.y() < nb.lo.y() || lo.z() < nb.lo.z() ||
                         hi.x() > nb.hi.x() || hi.y() > nb.hi.y() || hi.z() > nb.hi.z());
    if (holds) return;
    const btVector3 pad(kNeighbourhood, kNeighbourhood, kNeighbourhood);
    nb.lo = lo - pad;
    nb.hi = hi + pad;
    nb.pose = pose;
    ++nb.stamp;
    nb.bodies.clear();
    ForBodiesNear(nb.lo, nb.hi, [&nb](uint32_t i) { nb.bodies.push_back(i); });
    grid.Gather(nb.lo, nb.hi, nb.statics);
    nb.gridVersion = grid.version();
    ++counts.neighboursGathered;
}

}  // namespace paddock
