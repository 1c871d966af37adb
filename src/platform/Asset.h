#pragma once
// Base of loaded resources that are shared data rather than scene objects (clips, materials,
// meshes, textures). `path` is the resource path it was loaded from, empty when made in code.
#include <string>

namespace paddock {

struct Asset {
    virtual ~Asset() = default;
    std::string path;
};

}  // namespace paddock
