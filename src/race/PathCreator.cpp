#include "race/PathCreator.h"

#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(PathCreator)

void PathCreator::Update() {
    Scene* scene = gameObject()->scene();
    const uint64_t stamp = scene ? scene->LookupStamp() : 0;
    if (!scene || stamp != cachedStamp_ || nodes.size() != cached_.size()) {
        nodes.clear();
        cached_.clear();
        nodes.emplace_back(transform());
        cached_.push_back(transform());
        for (Transform* t : Scene::ActiveDescendants(transform())) {
            nodes.emplace_back(t);
            cached_.push_back(t);
        }
        // A node's name depends on its place alone, so the names made once are kept.
        if (names_.empty()) names_.emplace_back();
        char name[24];
        while (names_.size() < cached_.size()) {
            std::snprintf(name, sizeof name, "%03zu", names_.size() - 1);
            names_.emplace_back(name);
        }
        cachedStamp_ = stamp;
    }
    for (size_t k = 1; k < cached_.size(); ++k) {
        std::string& current = cached_[k]->gameObject()->name;
        if (current != names_[k]) current = names_[k];
    }
}

}  // namespace paddock
