#pragma once
// Base of the components that draw something with materials. One material per sub-mesh.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Material.h"

namespace paddock {

class Renderer : public Component {
  public:
    /// Shared materials, one per sub-mesh; authored as resource paths.
    std::vector<std::shared_ptr<Material>> materials;

    std::shared_ptr<Material> sharedMaterial() const {
        return materials.empty() ? nullptr : materials.front();
    }
    /// Makes `m` the first material (the only one when there was none).
    void SetSharedMaterial(std::shared_ptr<Material> m);
    /// This renderer's own copy of its first material, made on first use, so that changes do
    /// not reach other objects that share the original.
    std::shared_ptr<Material> material();

  protected:
    template <class T>
    static void ReflectRenderer(TypeBuilder<T>& t) {
        t.Field("materials", &Renderer::materials);
    }

  private:
    std::shared_ptr<Material> ownCopy_;
};

}  // namespace paddock
