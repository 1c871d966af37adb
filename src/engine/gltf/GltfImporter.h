#pragma once
// glTF 2.0 binary files (.glb) into a Model: meshes (positions, normals, first texture
// coordinates, triangles; one sub-mesh per primitive), metallic-roughness materials with their
// base colour, metallic-roughness, normal and emissive pictures, and the node tree of the
// file's scene. glTF's axes are right-handed (+x is the model's left); the engine's are
// left-handed (+x right), so x is mirrored and the triangles turned round.
//
// A file is refused whole, with the reason, when anything in it is out of bounds: a truncated
// container, chunk or buffer lengths that lie, a view or accessor past its buffer, indices past
// the vertices, a node tree with cycles, a picture that does not decode. Resources load
// "<path>.glb" as a Model.
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Model.h"

namespace paddock {

class GltfImporter {
  public:
    /// Largest picture side and vertex count taken, so a lying file cannot ask for gigabytes.
    static constexpr int kMaxPictureSide = 4096;
    static constexpr size_t kMaxVertices = 1u << 22;

    /// The model in `bytes`, or null with the reason in `error`.
    static std::shared_ptr<Model> Read(std::string_view bytes, std::string& error);
    /// The model in a file; null (with the reason in the log) when it is refused.
    static std::shared_ptr<Model> LoadFile(const std::string& file);
};

}  // namespace paddock
