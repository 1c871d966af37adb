#pragma once
// Builds Bullet shapes from collider descriptions. Triangle meshes keep every vertex as
// given: merging duplicates is quadratic and the triangle numbers must match the mesh.
#include <string>

#include "engine/bullet/BulletShape.h"
#include "platform/physics/ColliderShape.h"

namespace paddock {

class BulletShapeFactory {
  public:
    /// False (with the reason) when the collider cannot make a shape (no mesh, empty data).
    static bool Build(const ColliderShape& desc, BulletShape& out, std::string& error);
};

}  // namespace paddock
