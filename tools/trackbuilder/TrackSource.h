#pragma once
// The compact description of a track (content/tracks/<name>.track.json) as read by the track
// builder. Distances "at", "from" and "to" run along the centre line from the start of the
// first section, in metres; sides are "left", "right" or "both"; arcs turn right for a
// positive angle.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Vector3.h"

namespace paddock::trackbuilder {

enum class Side { Left = 1, Right = 2, Both = 3 };

struct Section {
    bool arc = false;
    float length = 0;  ///< straights (m); a straight marked "fit" gets its length solved
    bool fit = false;
    float angle = 0;   ///< arcs: degrees, positive to the right
    float radius = 0;  ///< arcs (m)
    bool kerbEntry = false, kerbApex = false, kerbExit = false;
    float runoffLeft = -1, runoffRight = -1;  ///< road edge to barrier (m); -1: the default
    Side gravel = Side(0);                    ///< sides whose run-off is a gravel bed
};

/// A control point of a spline lap: the centre line passes through it.
struct ControlPoint {
    float x = 0, z = 0;
    float height = 0;  ///< above the origin (m)
    float bank = 0;    ///< degrees; positive lowers the right-hand side (into a right-hand bend)
};

/// How the builder dresses the corners it finds on a spline lap.
struct CornerStyle {
    bool kerbEntry = false, kerbApex = true, kerbExit = false;
    float runoffInside = -1, runoffOutside = -1;  ///< -1: the track's run-off
    bool gravelInside = false, gravelOutside = false;
};

struct Marker {
    float at = 0;
    float timeToAdd = 10;
};

struct Zone {
    float from = 0, to = 0;
    Side side = Side::Both;
};

struct SceneryBox {
    float at = 0;
    Side side = Side::Left;
    float offset = 0;         ///< centre line to the box's near face (m)
    Vector3 size{10, 5, 10};  ///< along the track, up, across (m)
    std::string material = "Stand";
};

/// The scenery a venue is dressed in (see VenueScenery): its style, and a night race under
/// lights or a wet one.
struct Venue {
    std::string style;  ///< empty: no venue scenery
    bool night = false, wet = false;
};

struct TrackSource {
    bool spline() const { return !points.empty(); }

    std::string name;
    int trackNumber = 0;  ///< place in the championship, 1 to 10; 0 outside it
    Vector3 origin;
    float heading = 0;  ///< degrees, 0 runs along +z

    float width = 17, kerbWidth = 1.5f, vergeWidth = 2.5f;
    float runoff = 12;
    float barrierHeight = 1.2f, barrierThickness = 0.8f;

    /// The lap as straights and arcs, or (when `points` is set) the corners and straights the
    /// builder found on the spline through the points.
    std::vector<Section> sections;
    std::vector<ControlPoint> points;
    /// Spline laps: +1 clockwise (turning right), -1 anticlockwise, 0 as the points run.
    int direction = 0;
    CornerStyle corners;

    float racingLineOffset = 3.5f;
    float nodeSpacing = 20;

    float finishLine = 0;
    int gridSlots = 20;
    float gridFirstRow = 8, gridRowSpacing = 10, gridStagger = 5, gridColumnOffset = 3.5f;
    float startPointBehind = 180;

    std::vector<Marker> checkpoints;
    /// Time added by each checkpoint the builder places itself (`"checkpoints": {"timeToAdd"}`);
    /// 0 when the source lists its own.
    float autoCheckpointTime = 0;
    std::vector<Marker> speedTraps;
    std::vector<Zone> offRoad;
    std::vector<SceneryBox> scenery;

    float terrainMargin = 250;
    int heightmapResolution = 257;
    int alphamapResolution = 512;
    float hillHeight = 20;
    Venue venue;

    /// Reads and checks a source; on failure `errors` says where and why.
    static std::optional<TrackSource> Parse(const nlohmann::json& doc,
                                            std::vector<std::string>& errors);
};

}  // namespace paddock::trackbuilder
