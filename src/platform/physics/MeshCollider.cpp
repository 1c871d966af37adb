/*
 * Describes the mesh as exact triangles or as a convex hull.
 */
#include "platform/physics/MeshCollider.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(MeshCollider)

ColliderShape MeshCollider::shape() const {
    ColliderShape s = BaseShape(ColliderShape::Kind::Mesh);
    if (convex) s.kind = ColliderShape::Kind::ConvexMesh;
    // A raw pointer: the shape does not keep the mesh alive.
    s.mesh = sharedMesh.get();
    return s;
}

}  // namespace paddock
