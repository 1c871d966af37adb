/*
 * Decides what one ray hits, collider by collider, and writes out the winner. Consider measures a
 * collider and, when it is strictly nearer than best, replaces best, hit, normal and triangle
 * together, so later colliders are tested against a shorter ray. Positions go into the collider's
 * frame for the grids, and normals come back out to world space. Answer then turns a finished
 * result into the platform's hit record.
 */
#include "engine/bullet/BroadRay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/bullet/BulletConvert.h"
#include "engine/bullet/HeightfieldGrid.h"
#include "engine/bullet/RayShapes.h"
#include "engine/bullet/TriangleGrid.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace paddock {

// Distances here are fractions of the whole ray. Part and index stay -1 when Bullet passes no
// shape info, so the index must be checked before it is used as a triangle.
struct BroadRay::SingleHit : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    int part = -1, index = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
        index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

// The caller must have checked layer, trigger flag and shape beforehand, as nothing here looks at
// them.
void BroadRay::Consider(ColliderRecord* c, const btCollisionObject* obj, const btTransform& world) {
    const btCollisionShape& shape = *c->shape.shape;
    btScalar t = 0;
    btVector3 n;
    bool handled = false;
    if (!c->shape.concave && RayShapes::Test(shape, world, from, dir, best, t, n, handled)) {
        if (t < best) {
            best = t;
            hit = c;
            normal = n;
            triangle = -1;
        }
        return;
    }
    // The shape was tested and missed, so the routes below have nothing to add.
    if (handled) return;
    if (c->shape.heightGrid) {
        // Adding the offset moves the horizontal origin from the field's middle to its corner:
        // with an offset of 50, local x -50 becomes 0.
        const btVector3 localFrom =
            RayShapes::IntoFrame(world.getBasis(), from - world.getOrigin()) + c->shape.offset;
        const btVector3 localDir = RayShapes::IntoFrame(world.getBasis(), dir);
        if (ground && reach > 0) {
            // Every ray from this origin lies over the square of the reach: one that
            // passes over the highest ground under the square misses it.
            RayQueryCache::Ground& g = *ground;
            if (g.collider != c || g.pose != pose || g.reach != reach ||
                std::memcmp(&g.from, &localFrom, sizeof g.from) != 0) {
                // A reach of 100 gives a half width of 100.6, a margin that keeps ground at the
                // very rim counted despite rounding.
                const btScalar r = reach * btScalar(1.001) + btScalar(0.5);
                g.collider = c;
                g.pose = pose;
                g.reach = reach;
                g.from = localFrom;
                g.highest = c->shape.heightGrid->HighestUnder(localFrom.x() - r, localFrom.z() - r,
                                                              localFrom.x() + r, localFrom.z() + r);
            }
            // Height changes linearly along the ray, so the lower of its two ends within best is
            // its lowest point; a nearer hit found earlier can only raise that.
            const btScalar ya = localFrom.y(), yb = localFrom.y() + localDir.y() * best;
            if (HeightfieldGrid::PassesOver(std::min(ya, yb), g.highest)) {
                if (counts) ++counts->passedOverGround;
                return;
            }
        } else if (neighbours && neighbourGround) {
            // Every short ray in the box lies over the square around its middle as wide
            // as its diagonal (however the field is turned), widened as the reach's is.
            RayQueryCache::Ground& g = *neighbourGround;
            // The stamp stands for the box, so the ray's origin needs no comparing: rays from
            // different origins in one box share the height.
            if (g.collider != c || g.pose != pose || g.neighbours != neighbours->stamp) {
                const btVector3 middle = (neighbours->lo + neighbours->hi) * btScalar(0.5);
                const btScalar r =
                    (neighbours->hi - neighbours->lo).length() * btScalar(0.5 * 1.001) +
                    btScalar(0.5);
                const btVector3 m =
                    RayShapes::IntoFrame(world.getBasis(), middle - world.getOrigin()) +
                    c->shape.offset;
                g.collider = c;
                g.pose = pose;
                g.neighbours = neighbours->stamp;
                g.highest =
                    c->shape.heightGrid->HighestUnder(m.x() - r, m.z() - r, m.x() + r, m.z() + r);
            }
            const btScalar ya = localFrom.y(), yb = localFrom.y() + localDir.y() * best;
            if (HeightfieldGrid::PassesOver(std::min(ya, yb), g.highest)) {
                if (counts) ++counts->passedOverGround;
                return;
            }
        }
        int tri = -1;
        if (c->shape.heightGrid->Raycast(localFrom, localDir, best, t, n, tri) && t < best) {
            best = t;
            hit = c;
            normal = RayShapes::OutOfFrame(world.getBasis(), n);
            triangle = tri;
        }
        return;
    }
    if (c->shape.grid) {
        const btVector3 localFrom =
            RayShapes::IntoFrame(world.getBasis(), from - world.getOrigin());
        const btVector3 localDir = RayShapes::IntoFrame(world.getBasis(), dir);
        int tri = -1;
        if (c->shape.grid->Raycast(localFrom, localDir, best, t, n, tri) && t < best) {
            best = t;
            hit = c;
            normal = RayShapes::OutOfFrame(world.getBasis(), n);
            triangle = tri;
        }
        return;
    }
    SingleHit single;
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), &shape, world,
                                    single);
    if (!single.hasHit()) return;
    // Bullet's fraction covers the full ray, not the part up to best: 0.25 of a ray 40 long is 10,
    // which may still lie behind an earlier hit.
    t = single.m_closestHitFraction * q.maxDistance;
    if (t >= best) return;
    best = t;
    hit = c;
    normal = single.normal;
    triangle = -1;
    if (c->shape.heightfieldColumns > 0) {
        triangle = TerrainTriangle(c->shape, world, from + dir * t);
    } else if (c->shape.concave && single.index >= 0) {
        triangle = single.index;
    }
}

// Needs at least one column. With 4 columns and offsets of 8 a cell is 4 wide, so a point at 7, 6
// from the corner gives 1.75 and 1.5: cell 1, 1, with fractions adding to 1.25, hence the upper
// triangle, number (1 * 4 + 1) * 2 + 1 = 11.
int BroadRay::TerrainTriangle(const BulletShape& s, const btTransform& world, const btVector3& p) {
    btVector3 local = world.invXform(p) + s.offset;
    int n = s.heightfieldColumns;
    btScalar cellX = 2 * s.offset.x() / n, cellZ = 2 * s.offset.z() / n;
    btScalar fx = local.x() / cellX, fz = local.z() / cellZ;
    // A hit on the far edge, or rounded just outside, is held to the border cell.
    int x = std::clamp(static_cast<int>(std::floor(fx)), 0, n - 1);
    int z = std::clamp(static_cast<int>(std::floor(fz)), 0, n - 1);
    int upper = (fx - x) + (fz - z) > 1 ? 1 : 0;
    return (z * n + x) * 2 + upper;
}

void BroadRay::Answer(const RaycastQuery& q, ColliderRecord& c, btScalar distance,
                      const btVector3& normal, int triangle, RaycastHit& hit) {
    hit.collider = c.collider;
    // A collider with an owning body reports that body's transform, not its own; without one the
    // rigidbody is null.
    hit.rigidbody = c.owner ? c.owner->rb : nullptr;
    hit.transform = c.owner ? c.owner->rb->transform() : c.collider->transform();
    hit.distance = distance;
    hit.point = q.origin + q.direction * distance;
    // Normalising a vanishing normal would divide by nearly zero, so straight up stands in.
    hit.normal = FromBt(normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized());
    hit.triangleIndex = triangle;
}

}  // namespace paddock
