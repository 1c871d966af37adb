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
    points.assign(n + 1, Lanes{0, 0, 0, 0});
    distances.assign(n + 1, 0.0f);
    float accumulateDistance = 0;
    for (size_t k = 0; k <= n; ++k) {
        Transform* a = wp[k % n].get();
        Transform* b = wp[(k + 1) % n].get();
        // A gap in the list leaves its entries at zero.
        if (a && b) {
            Vector3 pa = a->position();
            points[k] = Lanes{pa.x, pa.y, pa.z, 0};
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

namespace {

using Lanes = WaypointCircuit::Lanes;

// A uniform Catmull-Rom segment from p1 (i = 0) to p2 (i = 1), the three coordinates at
// once: each lane does exactly what one coordinate's sum does.
Vector3 CatmullRom(Lanes p0, Lanes p1, Lanes p2, Lanes p3, float i) {
    const Lanes r =
        0.5f * ((2.0f * p1) + (-p0 + p2) * i + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * i * i +
                (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * i * i * i);
    return Vector3(r[0], r[1], r[2]);
}

}  // namespace

bool WaypointCircuit::Cached() const {
    return numPoints >= 2 && static_cast<int>(distances.size()) == numPoints + 1;
}

Vector3 WaypointCircuit::Fallback() const {
    // Nothing cached: the one waypoint there is, or the origin.
    Transform* only = Waypoints().empty() ? nullptr : Waypoints()[0].get();
    return only ? only->position() : Vector3::zero();
}

Vector3 WaypointCircuit::Sample(float dist, int& last) {
    const int n = numPoints;
    if (length_ == 0) length_ = distances[n];
    // A loop of zero length has one point; wrapping by it would divide by zero.
    const float d = length_ > 0 ? Mathf::Repeat(dist, length_) : 0.0f;

    // The first waypoint at or past `d`: the distances only grow, so a binary search finds it.
    // Queries come in pairs a step apart and cars move little per frame, so the last answer
    // is tried first; it is the one the search would give when the two neighbours bracket `d`.
    int j = last;
    const bool lastStands = distancesGrow_ && j >= 0 && j <= n &&
                            (j == 0 || distances[j - 1] < d) && (j == n || !(distances[j] < d));
    if (!lastStands) {
        j = static_cast<int>(std::partition_point(distances.begin(), distances.begin() + n,
                                                  [d](float at) { return at < d; }) -
                             distances.begin());
        last = j;
    }

    // The four points around segment j, wrapped round the loop (j is 0..n, n at least 2).
    const int p1 = j == 0 ? n - 1 : j - 1;
    const float span = distances[j] - distances[p1];
    const float i = span != 0 ? Mathf::Clamp01((d - distances[p1]) / span) : 0.0f;
    const int p0 = j >= 2 ? j - 2 : j + n - 2;
    const int p2 = j < n ? j : 0;
    const int p3 = j + 1 < n ? j + 1 : j + 1 - n;
    return CatmullRom(points[p0], points[p1], points[p2], points[p3], i);
}

Vector3 WaypointCircuit::GetRoutePosition(float dist, int* segment) {
    if (!Cached()) return Fallback();
    return Sample(dist, segment ? *segment : lastSegment_);
}

WaypointCircuit::RoutePoint WaypointCircuit::GetRoutePoint(float dist, int* segment) {
    // Without a curve both ends are the same point, so there is no direction.
    if (!Cached()) return RoutePoint(Fallback(), Vector3::zero());
    int& last = segment ? *segment : lastSegment_;
    Vector3 p1 = Sample(dist, last);
    Vector3 p2 = Sample(dist + 0.1f, last);
    Vector3 delta = p2 - p1;
    float m = delta.magnitude();
    return RoutePoint(p1, m > 0.00001f ? delta / m : Vector3::zero());
}

}  // namespace paddock
