#pragma once
// A collider's Bullet shape kept in step with the collider: built from its description, built
// again when the description changed, and the collider's place in the world.
#include <btBulletCollisionCommon.h>

#include "engine/bullet/ColliderRecord.h"

namespace paddock {

class ColliderShapes {
  public:
    /// Builds the record's shape from its description; false (with a warning naming the
    /// collider) when the collider cannot make one.
    static bool Build(ColliderRecord& c);
    /// Reads the collider's current description and layer; rebuilds its shape when it changed.
    static void Refresh(ColliderRecord& c);
    /// The collider's shape as it was placed; a box compares its fields as shape() would, and
    /// its scale only when its transform's world changed since the last look (`worldSame`).
    static bool Same(const ColliderRecord& c, bool worldSame = false);
    /// Where the record's shape lies in the world: the collider's transform, its centre and the
    /// shape's own offset.
    static btTransform World(const ColliderRecord& c);
    /// The world box of an object.
    static void Box(const btCollisionObject& o, btVector3& lo, btVector3& hi) {
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    }
};

}  // namespace paddock
