#pragma once
// Triangle mesh data: vertices with normals and texture coordinates, and sub-meshes, each a
// list of vertex indices (three per triangle). Triangle numbers run over the sub-meshes in
// order, so the ray-cast triangle index tells which sub-mesh (and material) was hit.
//
// Files under content/resources: "<path>.mesh" (binary, see SaveBinary) or "<path>.json"
// ({"vertices": [x,y,z,...], "normals": [...], "uv": [u,v,...], "subMeshes": [[i,...],...]}).
// Vertices are kept exactly as stored: shared positions are never merged.
#include <memory>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/render/Bounds.h"

namespace paddock {

class Mesh : public Asset {
  public:
    std::string name;
    std::vector<Vector3> vertices;  ///< mesh space (m)
    std::vector<Vector3> normals;   ///< one per vertex, or empty
    std::vector<Vector2> uv;        ///< one per vertex, or empty
    Bounds bounds;

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    /// The index list of a sub-mesh without copying; empty for a sub-mesh that does not exist.
    const std::vector<int>& GetIndices(int subMesh) const;
    /// A copy of the index list of a sub-mesh.
    std::vector<int> GetTriangles(int subMesh) const { return GetIndices(subMesh); }
    /// Replaces a sub-mesh's indices, growing the sub-mesh list when needed.
    void SetTriangles(std::vector<int> indices, int subMesh);
    /// All sub-meshes' indices one after the other.
    std::vector<int> triangles() const;
    int triangleCount() const;

    void RecalculateBounds();
    /// Area-weighted face normals summed per vertex.
    void RecalculateNormals();
    /// Why the data is unusable (index out of range, partial triangle...), or empty.
    std::string Validate() const;

    /// Reads a ".mesh" or ".json" file; null (with the reason in the log) when it is unusable.
    static std::shared_ptr<Mesh> LoadFile(const std::string& file);
    /// Binary layout, little endian: "PMSH", u32 version 1, u32 vertex count, u32 flags
    /// (1 normals, 2 uv), u32 sub-mesh count, f32 positions, [f32 normals], [f32 uv], then per
    /// sub-mesh u32 index count and u32 indices.
    bool SaveBinary(const std::string& file) const;

  private:
    std::vector<std::vector<int>> subMeshes_;
};

}  // namespace paddock
