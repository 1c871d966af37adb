#pragma once
// The triangles of a mesh, e.g. the road. Ray hits report the triangle index.
#include <memory>

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace paddock {

class MeshCollider : public Collider {
  public:
    std::shared_ptr<Mesh> sharedMesh;  ///< authored as a resource path
    /// A convex hull of the vertices, usable on a moving body; otherwise the exact triangles,
    /// for static and kinematic objects only.
    bool convex = false;

    static void Reflect(TypeBuilder<MeshCollider>& t) {
        ReflectCollider(t);
        t.Field("sharedMesh", &MeshCollider::sharedMesh).Field("convex", &MeshCollider::convex);
    }
    ColliderShape shape() const override;
};

}  // namespace paddock
