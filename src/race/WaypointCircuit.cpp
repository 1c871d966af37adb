#include "race/WaypointCircuit.h"

#include <algorithm>
#include <cmath>

#include "platform/Mathf.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(WaypointCircuit)

void WaypointCircuit::Awake() {
    if (Waypoints().size() > 1) CachePositionsAndDistances();
    numPoints = static_cast<int>(Waypoints().size());
}

void WaypointCircuit::CachePositionsAndDistances() {
    const auto& wp = Waypoints();
    const size_t n = wp.size();
    points.assign(n + 1, Vector3::zero());
    distances.assign(n + 1, 0.0f);
    float accumulateDistance = 0;
    for (size_t k = 0; k <= n; ++k) {
        Transform* a = wp[k % n].get();
        Transform* b = wp[(k + 1) % n].get();
        // A gap in the list leaves its entries at zero.
        if (a && b) {
            Vector3 pa = a->position();
            points[k] = pa;
            distances[k] = accumulateDistance;
            accumulateDistance += (pa - b->position()).magnitude();
        }
    }
    // A gap or a point at infinity breaks the order the segment shortcut relies on.
    distancesGrow_ = true;
    for (size_t k = 0; k < distances.size(); ++k) {
        if (!std::isfinite(distances[k]) || (k > 0 && distances[k] < distances[k - 1])) {
            distancesGrow_ = false;
        }
    }
    lastSegment_ = -1;
}

Vector3 WaypointCircuit::GetRoutePosition(float dist, int* segment) {
    const int n = numPoints;
    if (n < 2 || static_cast<int>(distances.size()) != n + 1) {
        // Nothing cached: the one waypoint there is, or the origin.
        Transform* only = Waypoints().empty() ? nullptr : Waypoints()[0].get();
        return only ? only->position() : Vector3::zero();
    }
    if (length_ == 0) length_ = distances[n];
    // A loop of zero length has one point; wrapping by it would divide by zero.
    float d = length_ > 0 ? Mathf::Repeat(dist, length_) : 0.0f;

    // The first waypoint at or past `d`: the distances only grow, so a binary search finds it.
    // Queries come in pairs a step apart and cars move little per frame, so the last answer
    // is tried first; it is the one the search would give when the two neighbours bracket `d`.
    int& last = segment ? *segment : lastSegment_;
    int j = last;
    const bool lastStands = distancesGrow_ && j >= 0 && j <= n &&
                            (j == 0 || distances[j - 1] < d) && (j == n || !(distances[j] < d));
    if (!lastStands) {
        j = static_cast<int>(std::partition_point(distances.begin(), distances.begin() + n,
                                                  [d](float at) { return at < d; }) -
                             distances.begin());
        last = j;
    }

    p1n = (j - 1 + n) % n;
    p2n = j;
    float span = distances[p2n] - distances[p1n];
    i = span != 0 ? Mathf::Clamp01((d - distances[p1n]) / span) : 0.0f;
    p0n = (j - 2 + n) % n;
    p3n = (j + 1) % n;
    p2n = p2n % n;

    P0 = points[p0n];
    P1 = points[p1n];
    P2 = points[p2n];
    P3 = points[p3n];
    return CatmullRom(P0, P1, P2, P3, i);
}

WaypointCircuit::RoutePoint WaypointCircuit::GetRoutePoint(float dist, int* segment) {
    Vector3 p1 = GetRoutePosition(dist, segment);
    Vector3 p2 = GetRoutePosition(dist + 0.1f, segment);
    Vector3 delta = p2 - p1;
    float m = delta.magnitude();
    return RoutePoint(p1, m > 0.00001f ? delta / m : Vector3::zero());
}

Vector3 WaypointCircuit::CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float i) {
    return 0.5f * ((2 * p1) + (-p0 + p2) * i + (2 * p0 - 5 * p1 + 4 * p2 - p3) * i * i +
                   (-p0 + 3 * p1 - 3 * p2 + p3) * i * i * i);
}

}  // namespace paddock
