#pragma once
// GPU copies of meshes (one vertex array, one index range per sub-mesh) and of terrains (a
// grid over the height field, with the splat weights as a texture), made on first use.
//
// Large meshes (a track's road and barriers) are cut into chunks laid out one after the other
// in their sub-mesh's index range, so the renderer can leave out the chunks outside the view:
// software GL shades every vertex it is given on one thread. Terrains are cut into square
// chunks, each with index ranges at coarser steps over the grid (levels of detail), the height
// error of each level, and skirts hanging from the chunk's inner edges that hide the seams
// between neighbours drawn at different levels.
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
        static constexpr int kMaxLevels = 6;
        struct Chunk {
            int subMesh = 0;
            Bounds bounds;  ///< mesh space
            /// Level k draws every 2^k-th grid line (terrains; meshes have level 0 only).
            Range levels[kMaxLevels];
            float error[kMaxLevels] = {};  ///< (m) worst height difference to the full grid
            int levelCount = 1;
        };
        std::vector<Range> subMeshes;
        std::vector<Chunk> chunks;  ///< empty: drawn whole; else by sub-mesh, then row by row
        Bounds bounds;              ///< mesh space
        GLuint splat = 0;           ///< terrains: layer weights 0..3 as RGBA
    };
    /// Sub-meshes with more triangles than this are cut into chunks.
    static constexpr int kChunkTriangles = 4096;
    /// Terrain chunks span this many grid cells a side.
    static constexpr int kTerrainChunkCells = 32;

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
    /// (m) worst height difference between the grid at step `s` and the samples of a chunk.
    static float LevelError(const TerrainData& data, int i0, int j0, int cw, int ch, int s);
    /// Reorders the big sub-meshes of `subMeshes` chunk by chunk and lists the chunks.
    static std::vector<GpuMesh::Chunk> CutIntoChunks(const std::vector<Vector3>& positions,
                                                     std::vector<std::vector<int>>& subMeshes);
    static void Free(GpuMesh& m);
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const TerrainData*, TerrainEntry> terrains_;
    GpuMesh cube_;
};

}  // namespace paddock
