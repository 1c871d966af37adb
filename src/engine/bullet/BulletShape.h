#pragma once
// A Bullet shape built from a collider, with the arrays it points into.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/bullet/HeightfieldGrid.h"
#include "engine/bullet/TriangleGrid.h"

namespace paddock {

class Mesh;

struct BulletShape {
    std::unique_ptr<btCollisionShape> shape;
    // Owned data of mesh and height-field shapes (Bullet keeps pointers into them).
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    /// A triangle mesh shape that reads its mesh's arrays in place keeps the mesh here.
    std::shared_ptr<const Mesh> mesh;
    std::vector<float> heights;
    /// Ray casts of a triangle mesh go through this instead of the shape's tree.
    std::unique_ptr<TriangleGrid> grid;
    /// Ray casts of a height field go through this instead of Bullet's walk over its cells.
    std::unique_ptr<HeightfieldGrid> heightGrid;
    /// Offset of the shape's own origin from the collider's centre (height fields are centred).
    btVector3 offset{0, 0, 0};
    bool concave = false;
    float volume = 0;            ///< for the body's centre of mass (m³)
    int heightfieldColumns = 0;  ///< cells per side of a height field, for triangle numbers
};

}  // namespace paddock
