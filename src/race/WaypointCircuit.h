#pragma once
// The closed route through the track's waypoints: a uniform Catmull-Rom curve that answers
// "where is the point `dist` metres along the route, and which way does the route run there".
// Positions and running distances are cached once, when the circuit wakes.
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"

namespace paddock {

class WaypointCircuit : public Component {
  public:
    /// The authored waypoints, in route order.
    struct WaypointList {
        Ref<WaypointCircuit> circuit;  ///< the owner; only the designer's view fills it
        std::vector<Ref<Transform>> items;
        static void Reflect(TypeBuilder<WaypointList>& t) {
            t.Field("circuit", &WaypointList::circuit).Field("items", &WaypointList::items);
        }
    };

    /// A point on the route and the unit direction the route runs there (zero when unknown).
    struct RoutePoint {
        Vector3 position;
        Vector3 direction;
        RoutePoint(Vector3 position_, Vector3 direction_)
            : position(position_), direction(direction_) {}
    };

    static void Reflect(TypeBuilder<WaypointCircuit>& t) {
        t.Field("waypointList", &WaypointCircuit::waypointList)
            .Field("pathSmoothness", &WaypointCircuit::pathSmoothness)
            .Field("showPath", &WaypointCircuit::showPath)
            .Field("pathColor", &WaypointCircuit::pathColor);
    }

    /// A point kept as four floats (the last 0), for the curve's sums.
    using Lanes = float __attribute__((vector_size(16)));

    WaypointList waypointList;
    float pathSmoothness = 100;  ///< line segments of the designer's drawing
    bool showPath = true;
    Color pathColor{1, 0.9215686f, 0.0156863f, 1};

    void Awake() override;

    /// `segment`, when given, is the caller's own memory of the segment its last query fell
    /// in: tried first and updated, so that callers asking about places far apart each keep
    /// theirs. Only ever a shortcut: the answer is the same with or without it.
    RoutePoint GetRoutePoint(float dist, int* segment = nullptr);
    Vector3 GetRoutePosition(float dist, int* segment = nullptr);

    /// Length of the closed route (m); 0 until the first query.
    float Length() const { return length_; }
    const std::vector<Ref<Transform>>& Waypoints() const { return waypointList.items; }

  private:
    void CachePositionsAndDistances();
    /// Positions and distances are cached: at least two waypoints.
    bool Cached() const;
    /// The answer to every query while nothing is cached.
    Vector3 Fallback() const;
    /// The curve at `dist`, trying segment `last` first and updating it.
    Vector3 Sample(float dist, int& last);

    float length_ = 0;
    int numPoints = 0;
    std::vector<Lanes> points;     // numPoints + 1, the last repeats the first
    std::vector<float> distances;  // numPoints + 1, the last is the loop's length
    int lastSegment_ = -1;         // the latest search's answer, -1 before the first
    bool distancesGrow_ = false;   // finite and never falling: the list is ordered
};

}  // namespace paddock
