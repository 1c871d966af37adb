#include "engine/bullet/TerrainCompoundAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <typeinfo>
#include <utility>

#include "engine/bullet/TerrainShape.h"

namespace paddock {

static_assert(sizeof(TerrainCompoundAlgorithm) == sizeof(btCompoundCollisionAlgorithm),
              "the algorithm takes the pool slot Bullet's own would");

unsigned long long TerrainCompoundAlgorithm::skipped = 0;
unsigned long long TerrainCompoundAlgorithm::run = 0;

btCollisionAlgorithm* TerrainCompoundAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
    const btCollisionObjectWrapper* body1Wrap) {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(btCompoundCollisionAlgorithm));
    return new (mem) TerrainCompoundAlgorithm(ci, body0Wrap, body1Wrap, m_swapped);
}

void TerrainCompoundAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap,
                                                const btCollisionObjectWrapper* body1Wrap,
                                                const btDispatcherInfo& dispatchInfo,
                                                btManifoldResult* resultOut) {
    const btCollisionObjectWrapper* compoundWrap = m_isSwapped ? body1Wrap : body0Wrap;
    const btCollisionObjectWrapper* terrainWrap = m_isSwapped ? body0Wrap : body1Wrap;
    if (Quiet(compoundWrap, terrainWrap, *resultOut)) {
        ++skipped;
        return;
    }
    ++run;
    btCompoundCollisionAlgorithm::processCollision(body0Wrap, body1Wrap, dispatchInfo, resultOut);
}

namespace {

// A box or a sphere: Bullet's convex-concave algorithm meets the terrain for it, and its box is
// its origin widened by sizes that are not negative, so that the box holds the origin.
bool Centred(const btCollisionShape& shape) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return half.x() >= 0 && half.y() >= 0 && half.z() >= 0;
    }
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        return static_cast<const btSphereShape&>(shape).getRadius() >= 0;
    }
    return false;
}

}  // namespace

// Bullet's pass, for a compound without a tree of its children whose algorithms all stand:
// each kept contact is refreshed; each child is offered to the terrain (its convex-concave
// algorithm asks the terrain for the triangles in the child's box, widened by the terrain's
// margin, then refreshes its contacts); a child whose box no longer meets the terrain's box
// loses its algorithm. Without kept contacts, without triangles and with every child's box
// meeting the terrain's, nothing of it remains.
bool TerrainCompoundAlgorithm::Quiet(const btCollisionObjectWrapper* compoundWrap,
                                     const btCollisionObjectWrapper* terrainWrap,
                                     const btManifoldResult& result) {
    if (result.m_closestPointDistanceThreshold != 0 || compoundWrap->m_parent ||
        terrainWrap->m_parent) {
        return false;
    }
    // Only our terrain keeps the heights of its blocks.
    const btCollisionShape* groundShape = terrainWrap->getCollisionShape();
    if (typeid(*groundShape) != typeid(TerrainShape)) return false;
    const auto* terrain = static_cast<const TerrainShape*>(groundShape);
    const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    const int n = compound->getNumChildShapes();
    if (compound->getUpdateRevision() != m_compoundShapeRevision ||
        compound->getDynamicAabbTree() || n == 0 || m_childCollisionAlgorithms.size() != n) {
        return false;
    }
    const btTransform& body = compoundWrap->getWorldTransform();
    const btTransform& ground = terrainWrap->getWorldTransform();
    // The body's box holds every child's box and so every child's centre.
    btVector3 lo, hi;
    compound->getAabb(body, lo, hi);
    // Rounding in the products Bullet works its boxes out with stays far below this.
    btScalar big = 0;
    for (const btVector3* v : {&std::as_const(lo), &std::as_const(hi), &ground.getOrigin()}) {
        big = std::max({big, std::fabs(v->x()), std::fabs(v->y()), std::fabs(v->z())});
    }
    const btScalar slack = btScalar(1e-3) + big * btScalar(2e-5);
    btVector3 groundLo, groundHi;
    terrain->getAabb(ground, groundLo, groundHi);
    static btManifoldArray manifolds;
    for (int i = 0; i < n; ++i) {
        btCollisionAlgorithm* algo = m_childCollisionAlgorithms[i];
        if (!algo || !Centred(*compound->getChildShape(i))) return false;
        manifolds.resize(0);
        algo->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) {
            if (manifolds[m]->getNumContacts() != 0) return false;
        }
        // The child's centre, in its own box, lies within the terrain's box (Bullet works it
        // out as this same product).
        const btVector3 centre = body(compound->getChildTransform(i).getOrigin());
        for (int a = 0; a < 3; ++a) {
            if (!(centre[a] - slack > groundLo[a] && centre[a] + slack < groundHi[a])) return false;
        }
    }
    // In the terrain's frame the body's box holds every child's box there; widened by the
    // terrain's margin and the rounding, it must meet no heights.
    const btVector3 centre = ground.invXform((lo + hi) * btScalar(0.5));
    const btVector3 half = (hi - lo) * btScalar(0.5);
    const btMatrix3x3 turn = ground.getBasis().transpose().absolute();
    const btVector3 extent = btVector3(turn[0].dot(half), turn[1].dot(half), turn[2].dot(half));
    const btScalar wide = terrain->getMargin() + slack;
    const btVector3 widen(wide, wide, wide);
    return terrain->UntouchedWithin(centre - extent - widen, centre + extent + widen);
}

}  // namespace paddock
