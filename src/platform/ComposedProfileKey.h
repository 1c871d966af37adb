#pragma once
// A family of profile keys: a fixed prefix, a number (decimal, no leading zeros or sign) or a
// scene name, and a fixed suffix, with nothing between them ("TRACK" + 10 + "PLAYED").
#include <string>
#include <string_view>

#include "platform/ProfileKey.h"

namespace paddock {

struct ComposedProfileKey {
    const char* prefix;
    const char* suffix;
    ProfileType type;
    /// The numbers in use, both included; 0 and 0 for keys named by a scene.
    int first = 0;
    int last = 0;

    std::string operator()(int n) const { return prefix + std::to_string(n) + suffix; }
    std::string operator()(std::string_view part) const {
        return std::string(prefix).append(part).append(suffix);
    }
};

}  // namespace paddock
