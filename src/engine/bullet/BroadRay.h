#pragma once
// One ray of the fast path, as it meets the world's colliders: the bodies are tried in a loop
// and the static objects through their grid; the shapes are tested here (exactly for
// primitives, on a grid for meshes) so that each collider's own layer and trigger flag count.
// The caches it reads from (RayQueryCache) are attached by the caller; with none attached it
// tests each collider it is given as it is.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/bullet/BodyRecord.h"
#include "engine/bullet/BulletConvert.h"
#include "engine/bullet/ColliderRecord.h"
#include "engine/bullet/RayQueryCache.h"
#include "engine/bullet/RayShapes.h"
#include "platform/GameObject.h"
#include "platform/physics/IPhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace paddock {

class BroadRay {
  public:
    const RaycastQuery& q;
    uint64_t pose;
    btVector3 from, to, dir;
    btScalar best;
    btVector3 inverseDir;
    ColliderRecord* hit = nullptr;
    btVector3 normal{0, 1, 0};
    int triangle = -1;

    BroadRay(const RaycastQuery& query, uint64_t pose)
        : q(query), pose(pose), best(query.maxDistance) {
#if defined(__SSE2__)
        // Lane by lane the operations of the plain code below, each vector stored whole:
        // the box tests read them back as vectors.
        const Vector3& o = query.origin;
        const Vector3& d = query.direction;
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1);
        from4 = _mm_setr_ps(o.x, o.y, o.z, 0);
        const __m128 dir4 = _mm_setr_ps(d.x, d.y, d.z, 0);
        __m128 to4 = _mm_add_ps(from4, _mm_mul_ps(dir4, _mm_set1_ps(query.maxDistance)));
        to4 = _mm_movelh_ps(to4, _mm_unpackhi_ps(to4, zero));  // w back to 0
        // One over each part but a zero one (the divisor then one), which takes a large value.
        const __m128 isZero = _mm_cmpeq_ps(dir4, zero);
        const __m128 divisor = _mm_or_ps(_mm_and_ps(isZero, one), _mm_andnot_ps(isZero, dir4));
        inv4 = _mm_or_ps(_mm_and_ps(isZero, _mm_set1_ps(BT_LARGE_FLOAT)),
                         _mm_andnot_ps(isZero, _mm_div_ps(one, divisor)));
        // btVector3::setMin and setMax: `to`'s part where it is lower (higher).
        lo4 = _mm_min_ps(to4, from4);
        hi4 = _mm_max_ps(to4, from4);
        _mm_storeu_ps(from.m_floats, from4);
        _mm_storeu_ps(to.m_floats, to4);
        _mm_storeu_ps(dir.m_floats, dir4);
        _mm_storeu_ps(inverseDir.m_floats, inv4);
        _mm_storeu_ps(rayLo.m_floats, lo4);
        _mm_storeu_ps(rayHi.m_floats, hi4);
#else
        from = ToBt(query.origin);
        to = ToBt(query.origin + query.direction * query.maxDistance);
        dir = ToBt(query.direction);
        for (int i = 0; i < 3; ++i) {
            inverseDir[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        }
        rayLo = from;
        rayHi = from;
        rayLo.setMin(to);
        rayHi.setMax(to);
#endif
    }
#if defined(__SSE2__)
    __m128 from4, inv4, lo4, hi4;  // from, inverseDir, rayLo and rayHi
#endif

    // Every layer the ray read, with the collider it belongs to (for the kept answers;
    // null when the answer is not kept).
    std::vector<RayQueryCache::Seen>* seen = nullptr;
    // With a reach gathered for the ray's origin: how far it reaches, and the ground under
    // it as the rays before from the same origin found it.
    btScalar reach = -1;
    RayQueryCache::Ground* ground = nullptr;
    // With the neighbours of a short ray: the box they were gathered for, and the ground
    // under it as the rays before in the same box found it.
    const RayQueryCache::Neighbours* neighbours = nullptr;
    RayQueryCache::Ground* neighbourGround = nullptr;
    // Where the grounds count the rays they let pass over.
    RayQueryCounts* counts = nullptr;

    // What the collider's own record tells: it is there, with a shape, and no trigger the
    // ray passes through.
    bool Eligible(const ColliderRecord* c) const {
        return !c->dead && c->shapeOk && (q.hitTriggers || !c->isTrigger());
    }
    // The collider's layer as it is now: a change made since the last step counts at once.
    bool LayerWanted(const ColliderRecord* c) const {
        const int layer = c->gameObject->layer;
        if (seen) seen->push_back({c, layer});
        return (LayerBit(layer) & q.layerMask) != 0;
    }
    // The record first: it is at hand, the layer is in another object.
    bool Wanted(const ColliderRecord* c) const {
        return Eligible(c) && LayerWanted(c);
    }

    // Consider() for a body's solid box, with its half extents at hand and its record's
    // flags passed. The box before the layer: most rays pass the boxes near them by, and a
    // box the ray misses (within the nearest wanted hit so far) cannot change the answer
    // whatever its layer, so the kept answer need not watch it.
    void ConsiderBox(ColliderRecord* c, const btTransform& world) {
        btScalar t = 0;
        btVector3 n;
        if (RayShapes::BoxHit(c->ray.half, world, from, dir, best, t, n) && t < best &&
            LayerWanted(c)) {
            best = t;
            hit = c;
            normal = n;
            triangle = -1;
        }
    }

    /// The collider's shape tested exactly (primitives), on its grid (meshes and height fields)
    /// or by Bullet's own shape ray test (anything else), within the nearest hit so far.
    void Consider(ColliderRecord* c, const btCollisionObject* obj, const btTransform& world);

    /// Our own numbering of a height field's triangles, row by row along +x, two per cell: the
    /// first below the diagonal from the cell's (x + 1, z) corner to its (x, z + 1) corner, the
    /// second above it.
    static int TerrainTriangle(const BulletShape& s, const btTransform& world, const btVector3& p);

    /// The closest hit of one shape through Bullet's own test, for shapes of no other kind.
    struct SingleHit;

    /// The hit as the platform reports it.
    static void Answer(const RaycastQuery& q, ColliderRecord& c, btScalar distance,
                       const btVector3& normal, int triangle, RaycastHit& hit);

    // Box of the whole ray, for a cheap first rejection.
    btVector3 rayLo, rayHi;

    /// The box meets the box of the whole ray.
    bool Near(const btVector3& lo, const btVector3& hi) const {
#if defined(__SSE2__)
        const __m128 apart = _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(lo.m_floats), hi4),
                                       _mm_cmplt_ps(_mm_loadu_ps(hi.m_floats), lo4));
        return (_mm_movemask_ps(apart) & 7) == 0;
#else
        return NearOneByOne(lo, hi);
#endif
    }
    /// Near() axis by axis: the plain path, built everywhere, that the four-wide one is held to.
    bool NearOneByOne(const btVector3& lo, const btVector3& hi) const {
        return !(lo.x() > rayHi.x() || hi.x() < rayLo.x() || lo.z() > rayHi.z() ||
                 hi.z() < rayLo.z() || lo.y() > rayHi.y() || hi.y() < rayLo.y());
    }

    /// Slab test against an object's box, within the nearest hit so far.
    bool Crosses(const btVector3& lo, const btVector3& hi) const {
#if defined(__SSE2__)
        const __m128 l = _mm_loadu_ps(lo.m_floats), h = _mm_loadu_ps(hi.m_floats);
        const __m128 apart = _mm_or_ps(_mm_cmpgt_ps(l, hi4), _mm_cmplt_ps(h, lo4));
        if ((_mm_movemask_ps(apart) & 7) != 0) return false;
        // CrossesOneByOne()'s loop: (a > b ? b : a) is the entry, (a > b ? a : b) the exit,
        // each taken into the nearest exit and farthest entry as std::min and std::max do (a
        // NaN is passed over). The running entry only grows and the exit only shrinks, so
        // the loop stops at some axis exactly when they end crossed.
        const __m128 a = _mm_mul_ps(_mm_sub_ps(l, from4), inv4);
        const __m128 b = _mm_mul_ps(_mm_sub_ps(h, from4), inv4);
        const __m128 enter = _mm_min_ps(b, a), exit = _mm_max_ps(a, b);
        __m128 t0 = _mm_max_ss(enter, _mm_setzero_ps()), t1 = _mm_min_ss(exit, _mm_set_ss(best));
        t0 = _mm_max_ss(_mm_shuffle_ps(enter, enter, 1), t0);
        t1 = _mm_min_ss(_mm_shuffle_ps(exit, exit, 1), t1);
        t0 = _mm_max_ss(_mm_shuffle_ps(enter, enter, 2), t0);
        t1 = _mm_min_ss(_mm_shuffle_ps(exit, exit, 2), t1);
        return !(_mm_cvtss_f32(t0) > _mm_cvtss_f32(t1));
#else
        return CrossesOneByOne(lo, hi);
#endif
    }
    /// Crosses() axis by axis, the plain path beside the four-wide one.
    bool CrossesOneByOne(const btVector3& lo, const btVector3& hi) const {
        if (!NearOneByOne(lo, hi)) return false;
        btScalar t0 = 0, t1 = best;
        for (int i = 0; i < 3; ++i) {
            btScalar a = (lo[i] - from[i]) * inverseDir[i];
            btScalar b = (hi[i] - from[i]) * inverseDir[i];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        return true;
    }

    /// The body's solid colliders, within their box as the cache has it for this pose, and
    /// its attached objects.
    void Body(const RayQueryCache::Body& r) {
        const BodyRecord& b = *r.body;
        if (b.dead || !b.body || (q.ignoreBody && b.rb == q.ignoreBody)) return;
        if (!b.solids.empty() && Crosses(r.solidLo, r.solidHi)) {
            for (ColliderRecord* c : b.solids) {
                if (!Eligible(c)) continue;
                const btTransform& world = RayQueryCache::Placement(*c, b, pose);
                if (c->ray.box && c->ray.box == c->shape.shape.get()) {
                    ConsiderBox(c, world);
                } else if (LayerWanted(c)) {
                    Consider(c, b.body.get(), world);
                }
            }
        }
        for (ColliderRecord* c : b.attached) {
            if (!c->object || !Wanted(c)) continue;
            const btBroadphaseProxy* ap = c->object->getBroadphaseHandle();
            if (ap && Crosses(ap->m_aabbMin, ap->m_aabbMax)) {
                Consider(c, c->object.get(), c->object->getWorldTransform());
            }
        }
    }
};

}  // namespace paddock
