#include "race/PathCreator.h"

#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(PathCreator)

void PathCreator::Update() {
    nodes.clear();
    nodes.emplace_back(transform());
    for (Transform* t : Scene::ActiveDescendants(transform())) nodes.emplace_back(t);
    char name[24];
    for (size_t k = 1; k < nodes.size(); ++k) {
        std::snprintf(name, sizeof name, "%03zu", k - 1);
        nodes[k]->gameObject()->name = name;
    }
}

}  // namespace paddock
