#pragma once
// The surfaces every track shares, under resources/Tracks/Surfaces: generated textures (the
// wheels tell surfaces apart by texture), their materials, and a unit box mesh for scenery.
#include <string>
#include <vector>

namespace paddock::trackbuilder {

class SurfaceLibrary {
  public:
    /// Resource folder of the shared surfaces.
    static constexpr const char* kFolder = "Tracks/Surfaces";
    /// Resource path of a surface's texture or material, e.g. "Tracks/Surfaces/Asphalt".
    static std::string Path(const std::string& surface) {
        return std::string(kFolder) + "/" + surface;
    }
    /// Names of the generated materials.
    static const std::vector<std::string>& Names();
    /// Whether the surface is a mirror (its scenery boxes get a MirrorReflection).
    static bool Reflective(const std::string& surface);

    /// Writes the textures, materials and the box mesh under `contentDir`/resources.
    static bool Write(const std::string& contentDir, std::vector<std::string>& errors);
};

}  // namespace paddock::trackbuilder
