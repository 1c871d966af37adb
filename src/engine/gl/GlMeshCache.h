#pragma once
// GPU copies of meshes (one vertex array, one index range per sub-mesh) and of terrains (a
// grid over the height field, with the splat weights as a texture), made on first use.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gl/GlApi.h"
#include "platform/render/Bounds.h"

namespace paddock {

class Mesh;
class TerrainData;

class GlMeshCache {
  public:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        struct Range {
            GLsizei first = 0, count = 0;  ///< in indices
        };
        std::vector<Range> subMeshes;
        Bounds bounds;     ///< mesh space
        GLuint splat = 0;  ///< terrains: layer weights 0..3 as RGBA
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    const GpuMesh* Get(const std::shared_ptr<TerrainData>& terrain);
    /// A unit cube centred on the origin, for renderers without a mesh.
    const GpuMesh& cube();
    void Sweep();

  private:
    struct MeshEntry {
        std::weak_ptr<Mesh> mesh;
        GpuMesh gpu;
    };
    struct TerrainEntry {
        std::weak_ptr<TerrainData> data;
        GpuMesh gpu;
    };
    static GpuMesh Upload(const std::vector<float>& interleaved,
                          const std::vector<std::vector<int>>& subMeshes);
    static void Free(GpuMesh& m);
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const TerrainData*, TerrainEntry> terrains_;
    GpuMesh cube_;
};

}  // namespace paddock
