#include "race/SpawnpointContainer.h"

#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(SpawnpointContainer)

void SpawnpointContainer::Update() {
    spawnpoints.clear();
    spawnpoints.emplace_back(transform());
    for (Transform* t : Scene::ActiveDescendants(transform())) spawnpoints.emplace_back(t);
    char name[24];
    for (size_t k = 1; k < spawnpoints.size(); ++k) {
        std::snprintf(name, sizeof name, "%02zu", k);
        spawnpoints[k]->gameObject()->name = name;
    }
}

}  // namespace paddock
