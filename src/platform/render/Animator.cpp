/*
 * Looks parameters up by name in a separate map per type, so a float and a bool can share a name;
 * reading never adds an entry.
 */
#include "platform/render/Animator.h"

namespace paddock {

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

PADDOCK_REGISTER_COMPONENT(Animator)

}  // namespace paddock
