#include "race/SpawnpointContainer.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(SpawnpointContainer)

void SpawnpointContainer::Update() {
    spawnpoints.clear();
    spawnpoints.emplace_back(transform());
    for (Transform* t : Scene::ActiveDescendants(transform())) spawnpoints.emplace_back(t);
    for (size_t k = 1; k < spawnpoints.size(); ++k) {
        std::string& name = spawnpoints[k]->gameObject()->name;
        // At least two digits ("01"); built without printf, this runs every frame.
        std::string wanted = std::to_string(k);
        if (wanted.size() < 2) wanted.insert(wanted.begin(), '0');
        if (name != wanted) name = wanted;
    }
}

}  // namespace paddock
