#include "race/PathCreator.h"

#include <cstdio>

namespace paddock {

PADDOCK_REGISTER_COMPONENT(PathCreator)

void PathCreator::Update() {
    // Running numbers from "000" for the first node.
    children_.Update(transform(), nodes, [](size_t k) {
        char name[24];
        std::snprintf(name, sizeof name, "%03zu", k - 1);
        return std::string(name);
    });
}

}  // namespace paddock
