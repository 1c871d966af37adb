#include "race/SpawnpointContainer.h"

#include <string>

namespace paddock {

PADDOCK_REGISTER_COMPONENT(SpawnpointContainer)

void SpawnpointContainer::Update() {
    // At least two digits ("01"); a slot's name depends on its place alone.
    children_.Update(transform(), spawnpoints, [](size_t k) {
        std::string name = std::to_string(k);
        if (name.size() < 2) name.insert(name.begin(), '0');
        return name;
    });
}

}  // namespace paddock
