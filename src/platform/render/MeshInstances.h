#pragma once
// Many copies of one mesh drawn by one object: trees of a forest, people in a stand, boxes on
// a quay. Each copy has its own place, turn about the up axis, scale and tint, in the object's
// space; the renderer draws the copies in view with one call per mesh level and sub-mesh, so a
// forest costs a few draw calls instead of thousands of objects. With an LODGroup on the same
// object, each copy picks its level (`meshes[level]`) by its own distance from the camera.
// Drawn only: a copy has no collider.
#include <memory>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Matrix4x4.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace paddock {

class MeshInstances : public Component {
  public:
    /// One mesh per level of detail; the first alone without an LODGroup.
    std::vector<std::shared_ptr<Mesh>> meshes;
    /// One per sub-mesh, shared by every level (the last serves the further sub-meshes).
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<Vector3> positions;  ///< object space (m), one per copy
    std::vector<float> yaws;         ///< degrees about the up axis, one per copy or empty
    std::vector<Vector3> scales;     ///< one per copy, or empty for 1
    std::vector<Color> colors;       ///< times the material colour, one per copy or empty

    int count() const { return static_cast<int>(positions.size()); }
    /// Copy `i`'s matrix in the object's space.
    Matrix4x4 LocalMatrix(int i) const;
    Color TintOf(int i) const;

    static void Reflect(TypeBuilder<MeshInstances>& t) {
        t.Field("meshes", &MeshInstances::meshes)
            .Field("materials", &MeshInstances::materials)
            .Field("positions", &MeshInstances::positions)
            .Field("yaws", &MeshInstances::yaws)
            .Field("scales", &MeshInstances::scales)
            .Field("colors", &MeshInstances::colors);
    }
};

}  // namespace paddock
