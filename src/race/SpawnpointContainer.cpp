#include "race/SpawnpointContainer.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(SpawnpointContainer)

void SpawnpointContainer::Update() {
    Scene* scene = gameObject()->scene();
    const uint64_t stamp = scene ? scene->LookupStamp() : 0;
    if (!scene || stamp != cachedStamp_ || spawnpoints.size() != cached_.size()) {
        spawnpoints.clear();
        cached_.clear();
        spawnpoints.emplace_back(transform());
        cached_.push_back(transform());
        for (Transform* t : Scene::ActiveDescendants(transform())) {
            spawnpoints.emplace_back(t);
            cached_.push_back(t);
        }
        // At least two digits ("01"); a slot's name depends on its place alone.
        if (names_.empty()) names_.emplace_back();
        while (names_.size() < cached_.size()) {
            std::string name = std::to_string(names_.size());
            if (name.size() < 2) name.insert(name.begin(), '0');
            names_.push_back(std::move(name));
        }
        cachedStamp_ = stamp;
    }
    for (size_t k = 1; k < cached_.size(); ++k) {
        std::string& current = cached_[k]->gameObject()->name;
        if (current != names_[k]) current = names_[k];
    }
}

}  // namespace paddock
