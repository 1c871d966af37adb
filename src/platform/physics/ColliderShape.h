#pragma once
// A collider's geometry as the physics backend builds it; compared each step to notice edits.
#include "platform/Vector3.h"

namespace paddock {

class Mesh;
class TerrainData;

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh, ConvexMesh, Terrain };
    Kind kind = Kind::Box;
    Vector3 center;     ///< in the collider's object (m)
    Vector3 size;       ///< box (m)
    float radius = 0;   ///< sphere, capsule (m)
    float height = 0;   ///< capsule, end to end (m)
    int direction = 1;  ///< capsule axis: 0 x, 1 y, 2 z
    const Mesh* mesh = nullptr;
    const TerrainData* terrain = nullptr;
    Vector3 scale{1, 1, 1};  ///< the object's lossy scale
    bool isTrigger = false;

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace paddock
