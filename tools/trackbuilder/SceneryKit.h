#pragma once
// The scenery kit every venue draws from, under resources/Tracks/Scenery: low-poly meshes of
// our own (trees near and far, people, stands, buildings, cranes, containers, rocks, poles,
// boards, tyre stacks...), their materials and the few pictures they need (windows, distance
// numbers, water). Sponsor boards show the menu's sponsor logos. Generated, deterministic.
#include <string>
#include <vector>

namespace paddock::trackbuilder {

class SceneryKit {
  public:
    static constexpr const char* kFolder = "Tracks/Scenery";
    static std::string Path(const std::string& item) { return std::string(kFolder) + "/" + item; }
    /// The sponsor logos the boards show (resource paths of pictures).
    static const std::vector<std::string>& SponsorLogos();

    /// Writes the kit's meshes, materials and pictures under `contentDir`/resources.
    static bool Write(const std::string& contentDir, std::vector<std::string>& errors);
};

}  // namespace paddock::trackbuilder
