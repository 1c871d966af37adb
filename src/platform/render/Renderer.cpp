/*
 * Replaces the first material slot, either with a given material or with a private copy made on
 * demand.
 */
#include "platform/render/Renderer.h"

namespace paddock {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) {
        materials.push_back(std::move(m));
    } else {
        materials.front() = std::move(m);
    }
}

std::shared_ptr<Material> Renderer::material() {
    if (materials.empty() || !materials.front()) return nullptr;
    // A material set since the last call differs from the copy, so it is copied afresh.
    if (materials.front() != ownCopy_) {
        ownCopy_ = std::make_shared<Material>(*materials.front());
        ownCopy_->path.clear();
        ownCopy_->name += " (Instance)";
        materials.front() = ownCopy_;
    }
    return ownCopy_;
}

}  // namespace paddock
