#pragma once
// Dresses a track in its venue's scenery from the shared kit: the start gantry, marshal posts,
// distance boards before the braking zones, tyre walls on the outside of tight bends and
// sponsor boards along the straights everywhere; then what the style brings (stands and
// crowds of a bowl, cranes and containers of the docks, forests on the hills, hangars of an
// airfield, the sea of a coast, rock walls of a canyon, blocks of a street circuit...). Many
// copies of a piece are one MeshInstances (trees with an LODGroup: a near and a far mesh),
// so a venue costs few draw calls. Everything stands behind the barriers, clear of every
// part of the road; only stands, buildings, walls and tyre walls have (box) colliders. The
// same source gives the same scenery: placement uses a hash of the track's name, never a
// global random state.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Vector3.h"
#include "platform/render/TerrainData.h"

namespace paddock::trackbuilder {

class TrackBuilder;

class VenueScenery {
  public:
    static bool Known(const std::string& style);
    static std::string StyleList();

    VenueScenery(const TrackBuilder& track, const TerrainData& terrain);
    ~VenueScenery();
    /// The "/Track/Venue" object with every piece of scenery under it.
    nlohmann::ordered_json Objects();

  private:
    struct Set;
    Set& SetOf(const std::string& mesh, std::vector<std::string> materials,
               std::vector<float> lod = {});
    float Ground(float x, float z) const;
    /// A spot behind the barrier `side` (0 left, 1 right) at `s`, `beyond` metres past the
    /// back of the barrier colliders; false when it comes within `clearance` of any part of
    /// the road and its barriers.
    bool Behind(float s, int side, float beyond, float clearance, Vector3& at, float& yaw) const;
    bool Clear(Vector3 p, float clearance) const;
    float Random(uint32_t salt) const;
    void Collider(Vector3 centre, float yaw, Vector3 size, const std::string& name);

    void Gantry();
    /// A footbridge over the road at `s`: a deck on two towers behind the barriers.
    void Bridge(float s);
    void Marshals();
    void BrakingBoards();
    void TyreWalls();
    void Billboards();
    /// Stands along [from, to] with `crowd` of their seats taken.
    void Stands(float from, float to, int side, float beyond, float crowd = 0.8f);
    void Trees(const char* kind, float spacing, float nearBand, float farBand, float chance);
    void Floodlights(float spacing);
    void Street();
    void Docks();
    void Coast();
    void Canyon();
    void Airfield();
    void Parkland();
    void Downs();
    void Puddles();

    const TrackBuilder& t_;
    const TerrainData& terrain_;
    uint32_t seed_ = 0;
    std::vector<std::unique_ptr<Set>> sets_;
    nlohmann::ordered_json colliders_ = nlohmann::ordered_json::array();
    nlohmann::ordered_json extra_ = nlohmann::ordered_json::array();
};

}  // namespace paddock::trackbuilder
