#pragma once
// Generates a track scene from its source: road, markings and barrier meshes, the terrain,
// barrier colliders, route nodes and the route circuit over them, the grid behind the finish
// line, the finish-line trigger, the time-trial start point, checkpoints, off-road zones,
// scenery, the track map, and the race services copied from a shared fragment.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CentreLine.h"
#include "TrackSource.h"
#include "platform/Vector3.h"
#include "platform/render/TerrainData.h"

namespace paddock::trackbuilder {

class TrackBuilder {
    friend class VenueScenery;  // dresses the laid-out track

  public:
    TrackBuilder(const TrackSource& source, const CentreLine& line);

    /// The whole way from a source file to its scene under `contentDir`: read, check, lay out
    /// and write, with `services` (RaceServices::Read) and their templates from `resourcesDir`.
    /// False with the reasons in `errors`; on success `summary` tells lap and node counts.
    static bool Build(const std::string& file, const std::string& contentDir,
                      const nlohmann::ordered_json& services, const std::string& resourcesDir,
                      std::vector<std::string>& errors, std::string& summary);

    /// Lays everything out and checks it against the design rules; false with reasons.
    bool Layout(std::vector<std::string>& errors);
    /// Writes scenes/<name>.json and resources/Tracks/<name>/ under `contentDir`.
    bool Write(const std::string& contentDir, const nlohmann::ordered_json& services,
               std::vector<std::string>& errors) const;

    // Results of Layout, for reports.
    const std::vector<Vector3>& nodes() const { return nodes_; }
    float racingLineLength() const { return racingLength_; }

  private:
    struct Placed {
        Vector3 position;
        float yaw = 0;              ///< degrees
        float pitch = 0, roll = 0;  ///< degrees; 0 on a flat track
    };
    struct Box {
        Placed at;
        Vector3 size;  ///< across, up, along (m)
    };

    int Samples() const { return static_cast<int>(kerb_[0].size()); }
    int IndexAt(float s) const;
    float Runoff(float s, int side) const;  // side 0 left, 1 right
    bool Kerb(float s, int side) const;
    bool Gravel(float s, int side) const;
    Placed PoseAt(float s, float lateral, float height) const;
    /// As PoseAt, turned to lie in the road's climbing, banked plane there.
    Placed TiltedAt(float s, float lateral, float height) const;
    float BarrierDepth() const;  // of the barrier colliders, from their face back (m)

    void LayOutSides();
    void LayOutRacingLine();
    bool LayOutMarkers(std::vector<std::string>& errors);
    void LayOutTerrain();
    bool CheckClearances(std::vector<std::string>& errors) const;

    /// `venue`: the scenery object under /Track, null for none.
    nlohmann::ordered_json SceneJson(const nlohmann::ordered_json& services,
                                     const nlohmann::ordered_json& venue) const;
    bool WriteRoadMesh(const std::string& file) const;
    /// The grass or the gravel of the run-off, each a surface of its own (spline laps).
    bool WriteRunoffMesh(const std::string& file, bool gravel) const;
    void LayOutSplineOffRoad();
    void LayOutPitLane();
    bool WritePitLaneMesh(const std::string& file) const;
    bool WriteMarkingsMesh(const std::string& file) const;
    bool WriteBarrierMesh(const std::string& file) const;
    TerrainData MakeTerrain() const;
    /// Terrain heights (0..1 of its scale) under a climbing, banked road and its run-off.
    void FollowRoad(const TerrainData& td, float flat, float ramp,
                    std::vector<float>& heights) const;
    bool WriteMap(const std::string& file) const;
    /// Info.json: the lap's length (m) and corner count, for the menu's track list.
    bool WriteInfo(const std::string& file) const;
    std::string ResourceFolder() const { return "Tracks/" + src_.name; }

    const TrackSource& src_;
    const CentreLine& line_;
    float step_ = 1;  // metres between the side samples

    std::vector<float> runoff_[2];
    std::vector<uint8_t> kerb_[2], gravel_[2];
    std::vector<float> racingOffset_;

    std::vector<Vector3> nodes_;
    float racingLength_ = 0;
    std::vector<Placed> slots_;
    Placed startPoint_, finish_;
    std::vector<std::pair<Placed, float>> checkpoints_;  // pose, time to add
    std::vector<Placed> speedTraps_;
    std::vector<Box> offRoad_;
    std::vector<Box> barriers_[2];
    std::vector<std::pair<Box, std::string>> scenery_;
    float markerWidth_ = 0;  // across the road and kerbs (m)
    // The pit lane of a spline lap: -1 left, 1 right, 0 none; along the line and across (m).
    int pitSide_ = 0;
    float pitFrom_ = 0, pitTo_ = 0, pitInner_ = 0, pitOuter_ = 0;
    Vector3 terrainMin_, terrainSize_;
};

}  // namespace paddock::trackbuilder
