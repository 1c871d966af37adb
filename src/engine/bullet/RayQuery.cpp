#include "engine/bullet/RayQuery.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"

namespace paddock {

void RayQuery::NearBodies(BroadRay& ray) const {
    cache_.ForBodiesNear(ray.rayLo, ray.rayHi, [&](uint32_t i) { ray.Body(cache_.bodies[i]); });
}

bool RayQuery::NeighbourBodies(BroadRay& ray) {
    const btVector3 &lo = ray.rayLo, &hi = ray.rayHi;
    if (!(hi.x() - lo.x() <= RayQueryCache::kShortRay &&
          hi.y() - lo.y() <= RayQueryCache::kShortRay &&
          hi.z() - lo.z() <= RayQueryCache::kShortRay)) {
        return false;  // long, or not finite
    }
    cache_.FollowNeighbours(lo, hi, w_.poseCount, w_.staticGrid);
    const RayQueryCache::Neighbours& nb = cache_.neighbours;
    for (uint32_t i : nb.bodies) {
        const RayQueryCache::Body& r = cache_.bodies[i];
        if (ray.Near(r.lo, r.hi)) ray.Body(r);
    }
    ray.neighbours = &nb;
    ray.neighbourGround = &cache_.neighbourGround;
    ++cache_.counts.raysInNeighbours;
    return true;
}

bool RayQuery::Raycast(const RaycastQuery& q, RaycastHit& hit) {
    if (w_.structureDirty) w_.Restructure();
    RayQueryCache& cache = cache_;
    ++cache.counts.rays;
    const uint64_t pose = w_.poseCount;
    StaticRayGrid& grid = w_.staticGrid;
    RayQueryCache::Answers& answers = cache.answers;
    const RayQueryCache::AnswerUse use = RayQueryCache::UseFor(Time::state());
    uint32_t slot = 0;
    if (use.look) {
        answers.Follow(pose, grid.version());
        if (answers.entries.empty()) {
            // Nothing kept (every slot is free): the slot is the first tried.
            if (use.keep) slot = RayQueryCache::Answers::Slot(q);
        } else if (const RayQueryCache::Answers::Entry* known = answers.Find(q, slot)) {
            ++cache.counts.answersFound;
            if (!known->hit) return false;
            const btVector3 normal(known->normal[0], known->normal[1], known->normal[2]);
            BroadRay::Answer(q, *known->hit, known->distance, normal, known->triangle, hit);
            return true;
        }
    }
    const uint32_t seenBegin = static_cast<uint32_t>(answers.seen.size());
    BroadRay ray(q, pose);
    ray.counts = &cache.counts;
    if (use.keep) ray.seen = &answers.seen;
    cache.FollowBodies(w_.bodies, pose);
    // Only what lies within reach of the origin can meet the ray: the same bodies and
    // entries in the same order as a full pass, less those that it would pass by.
    // Gathered at the second ray from one origin, as most origins cast a single short ray
    // (a wheel's); at the first when the ray is long, as a car's sensors and slipstream
    // cast several from one point, the longest first.
    const StaticRayGrid::Reach* statics = nullptr;
    if (((cache.lastOriginPose == pose && cache.lastOrigin == ray.from) ||
         q.maxDistance >= RayQueryCache::kRayReach) &&
        std::isfinite(ray.from.x() + ray.from.y() + ray.from.z()) && std::isfinite(q.maxDistance)) {
        const RayQueryCache::Reach& reach = cache.reach;
        const bool sameReach = reach.pose == pose && reach.origin == ray.from &&
                               q.maxDistance <= reach.reach && reach.gridVersion == grid.version();
        if (!sameReach) {
            cache.GatherReach(ray.from, std::max(btScalar(q.maxDistance), RayQueryCache::kRayReach),
                              pose, grid);
        }
        statics = &reach.statics;
        ray.reach = reach.reach;
        ray.ground = &cache.reachGround;
        ++cache.counts.raysInReach;
    }
    cache.lastOrigin = ray.from;
    cache.lastOriginPose = pose;
    if (statics) {
        for (uint32_t i : cache.reach.bodies) {
            const RayQueryCache::Body& r = cache.bodies[i];
            if (ray.Near(r.lo, r.hi)) ray.Body(r);
        }
    } else if (NeighbourBodies(ray)) {
        statics = &cache.neighbours.statics;
    } else {
        NearBodies(ray);
    }
    grid.Cast(
        ray.from, ray.dir, ray.best,
        [&ray](void* data, const btVector3& lo, const btVector3& hi) {
            auto* c = static_cast<ColliderRecord*>(data);
            // The box first: it is at hand, and most entries lie off the ray.
            if (ray.Crosses(lo, hi) && c->object && ray.Wanted(c))
                ray.Consider(c, c->object.get(), c->object->getWorldTransform());
        },
        statics, &ray.rayLo, &ray.rayHi);
    // The grid rebuilds itself at the first ray after a change, and the answers kept
    // before hold for the version they were given at.
    if (use.keep) {
        if (answers.gridVersion != grid.version()) {
            answers.seen.resize(seenBegin);
            answers.Follow(pose, grid.version());
        } else {
            const size_t before = answers.entries.size();
            answers.Keep(q, slot, ray.hit, ray.best, ray.normal, ray.triangle, seenBegin);
            cache.counts.answersKept += answers.entries.size() - before;
        }
    }
    if (!ray.hit) return false;
    BroadRay::Answer(q, *ray.hit, ray.best, ray.normal, ray.triangle, hit);
    return true;
}

}  // namespace paddock
