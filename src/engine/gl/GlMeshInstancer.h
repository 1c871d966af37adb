#pragma once
// The copies of every MeshInstances in a camera's view, gathered for instanced drawing: each
// copy is culled against the view by its own bounds, takes the level of detail its distance
// asks for (the object's LODGroup), and joins the batch of its mesh level and sub-mesh. One
// batch is one glDrawElementsInstanced, however many copies it holds.
#include <memory>
#include <vector>

#include "engine/gl/GlInstance.h"
#include "engine/gl/GlMeshCache.h"
#include "platform/Vector3.h"
#include "platform/Vector4.h"

namespace paddock {

class Material;
class Scene;

class GlMeshInstancer {
  public:
    struct Batch {
        const GlMeshCache::GpuMesh* mesh = nullptr;
        int subMesh = 0;
        const Material* material = nullptr;  ///< null draws magenta, as a renderer without one
        size_t first = 0, count = 0;         ///< into instances()
    };
    struct View {
        Vector3 cameraPos;
        const Vector4* planes = nullptr;  ///< six, as the clip matrix's rows give them
        int cullingMask = -1;
        float lodBias = 1;
    };

    /// Gathers this view's copies, replacing the last view's.
    void Collect(Scene& scene, GlMeshCache& meshes, const View& view);
    const std::vector<Batch>& batches() const { return batches_; }
    /// Per-copy data of all batches, each batch's copies together.
    const std::vector<GlInstance>& instances() const { return instances_; }

  private:
    struct Copy {
        int batch;
        GlInstance data;
    };
    std::vector<Batch> batches_;
    std::vector<GlInstance> instances_;
    std::vector<Copy> copies_;  // kept for their storage
};

}  // namespace paddock
