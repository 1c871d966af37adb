#pragma once
// Builds Bullet shapes from collider descriptions. Triangle meshes keep every vertex as
// given: merging duplicates is quadratic and the triangle numbers must match the mesh.
#include <memory>
#include <string>

#include "engine/bullet/BulletShape.h"
#include "platform/physics/ColliderShape.h"

namespace paddock {

class BulletShapeFactory {
  public:
    /// False (with the reason) when the collider cannot make a shape (no mesh, empty data).
    /// `meshOwner`, when it holds the description's mesh, lets a triangle mesh shape read the
    /// mesh's own arrays instead of a copy, and keeps the mesh alive as long as the shape; the
    /// mesh's arrays must then not change in place (another mesh builds a new shape).
    static bool Build(const ColliderShape& desc, BulletShape& out, std::string& error,
                      std::shared_ptr<const Mesh> meshOwner = nullptr);
};

}  // namespace paddock
