// The route circuit: positions and directions along the closed Catmull-Rom curve, wrapping of
// distances, the cached length, and circuits with too few waypoints.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "race/WaypointCircuit.h"

namespace paddock::test {
namespace {

class CircuitFixture : public ::testing::Test {
  protected:
    CircuitFixture() { engine_.NewScene("Route"); }

    /// A circuit over new waypoint objects at `points`, awake as after a scene load.
    WaypointCircuit* MakeCircuit(const std::vector<Vector3>& points) {
        GameObject* route = GameObject::Create("Route");
        auto circuit = std::make_unique<WaypointCircuit>();
        for (Vector3 p : points) {
            GameObject* wp = GameObject::Create("Waypoint");
            wp->transform()->SetParent(route->transform());
            wp->transform()->SetPosition(p);
            circuit->waypointList.items.emplace_back(wp->transform());
        }
        return static_cast<WaypointCircuit*>(route->Attach(std::move(circuit)));
    }
    WaypointCircuit* Square() {
        return MakeCircuit({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    }

    Engine engine_;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CircuitFixture, PositionsOnTheSquareIncludingWrapAround) {
    WaypointCircuit* c = Square();
    EXPECT_EQ(c->Length(), 0) << "the length is measured by the first query";
    struct Case {
        float dist;
        Vector3 expected;
    };
    const Case cases[] =
        {
            {0, {0, 0, 0}},           {40, {0, 0, 0}},          {-40, {0, 0, 0}},
            {10, {10, 0, 0}},         {20, {10, 0, 10}},        {30, {0, 0, 10}},
            {5, {5, 0, -1.25f}},  // bulges outward between the corners
            {-1, {-0.45f, 0, 0.64f}}, {39, {-0.45f, 0, 0.64f}},  // the closing segment at 0.9
            {85, {5, 0, -1.25f}},     {-75, {5, 0, -1.25f}},     // whole laps either way
        };
    for (const Case& k : cases) {
        ExpectNear(c->GetRoutePosition(k.dist), k.expected, 1e-4f,
                   "dist " + std::to_string(k.dist));
    }
    EXPECT_FLOAT_EQ(c->Length(), 40);
}

TEST_F(CircuitFixture, AQueryAnswersTheSameWhateverWasAskedBefore) {
    // Uneven spacing and a repeated waypoint (a segment of zero length); the distances hit
    // waypoints exactly, step across them both ways, wrap, and jump far.
    const std::vector<Vector3> points = {{0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {20, 0, 5}, {0, 0, 12}};
    WaypointCircuit* shared = MakeCircuit(points);
    const float dists[] = {0, 0.1f, 3, 2.9f, 3.1f, 3, 20.7f, 60, -1, 50.2f, 1e6f, 5, 4.9f, 0};
    // A caller's own segment memory, left by the query before, or out of range altogether.
    int kept = -1;
    for (float d : dists) {
        WaypointCircuit* fresh = MakeCircuit(points);
        const Vector3 expected = fresh->GetRoutePosition(d);
        int wild = static_cast<int>(d) * 7 - 3;
        for (Vector3 got : {shared->GetRoutePosition(d), shared->GetRoutePosition(d, &kept),
                            shared->GetRoutePosition(d, &wild)}) {
            EXPECT_EQ(got.x, expected.x) << "dist " << d;
            EXPECT_EQ(got.y, expected.y) << "dist " << d;
            EXPECT_EQ(got.z, expected.z) << "dist " << d;
        }
    }
}

TEST_F(CircuitFixture, ARoutePointIsThePositionAndTheStepAheadOfIt) {
    // The point and the step 0.1 m on share a segment memory: across a waypoint, across the
    // end of the loop and onto a segment of zero length they must still answer as queries
    // on circuits that remember nothing do.
    const std::vector<Vector3> points = {{0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {20, 0, 5}, {0, 0, 12}};
    WaypointCircuit* c = MakeCircuit(points);
    c->GetRoutePosition(0);
    const float length = c->Length();
    int kept = -1;
    for (float d : {0.0f, 2.95f, 3.0f, 10.0f, length - 0.05f, length, -0.05f, 1e5f, 2.95f}) {
        const Vector3 at = MakeCircuit(points)->GetRoutePosition(d);
        const Vector3 step = MakeCircuit(points)->GetRoutePosition(d + 0.1f) - at;
        const float m = step.magnitude();
        const Vector3 direction = m > 0.00001f ? step / m : Vector3::zero();
        for (WaypointCircuit::RoutePoint p : {c->GetRoutePoint(d), c->GetRoutePoint(d, &kept)}) {
            EXPECT_EQ(p.position, at) << "dist " << d;
            EXPECT_EQ(p.direction, direction) << "dist " << d;
        }
    }
}

TEST_F(CircuitFixture, DirectionIsAUnitVectorAlongTheCurve) {
    WaypointCircuit* c = Square();
    WaypointCircuit::RoutePoint p = c->GetRoutePoint(0);
    ExpectNear(p.position, {0, 0, 0}, 1e-5f, "position");
    ExpectNear(p.direction, {0.7209f, 0, -0.6930f}, 1e-3f, "leaves waypoint 0 turning outward");
    for (float d : {2.5f, 10.f, 17.f, 26.f, 39.95f, -3.f}) {
        WaypointCircuit::RoutePoint q = c->GetRoutePoint(d);
        EXPECT_NEAR(q.direction.magnitude(), 1, 1e-4f) << d;
        // Across the end of the loop the direction still points ahead, not back over the lap.
        Vector3 ahead = c->GetRoutePosition(d + 0.1f) - q.position;
        EXPECT_GT(Vector3::Dot(ahead, q.direction), 0.05f) << d;
    }
}

TEST_F(CircuitFixture, StraightLineRouteLengthCountsTheClosingSegment) {
    // Collinear points: the curve runs on the line, the closing segment is counted.
    WaypointCircuit* c = MakeCircuit({{0, 0, 0}, {0, 0, 30}, {0, 0, 50}});
    ExpectNear(c->GetRoutePosition(30), {0, 0, 30}, 1e-4f, "waypoint 1");
    EXPECT_FLOAT_EQ(c->Length(), 100);
    ExpectNear(c->GetRoutePoint(15).direction, {0, 0, 1}, 1e-3f, "runs along +z");
}

TEST_F(CircuitFixture, RouteIsCachedWhenCreated) {
    WaypointCircuit* c = Square();
    c->Waypoints()[1]->SetPosition({100, 0, 0});
    ExpectNear(c->GetRoutePosition(10), {10, 0, 0}, 1e-4f,
               "moving a waypoint later changes nothing");
    EXPECT_FLOAT_EQ(c->Length(), 40);
}

TEST_F(CircuitFixture, TooFewWaypointsGiveAFixedPointWithoutDirection) {
    WaypointCircuit* none = MakeCircuit({});
    ExpectNear(none->GetRoutePosition(12), {0, 0, 0}, 0, "no waypoints");
    WaypointCircuit* one = MakeCircuit({{3, 1, 4}});
    WaypointCircuit::RoutePoint p = one->GetRoutePoint(7);
    ExpectNear(p.position, {3, 1, 4}, 0, "one waypoint");
    ExpectNear(p.direction, {0, 0, 0}, 0, "no direction");
    WaypointCircuit* same = MakeCircuit({{2, 0, 2}, {2, 0, 2}});
    ExpectNear(same->GetRoutePosition(-5), {2, 0, 2}, 1e-5f, "a loop of zero length");
    EXPECT_EQ(same->GetRoutePoint(1).direction, Vector3::zero());
}

}  // namespace
}  // namespace paddock::test
