#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "ReferenceRayCheck.h"
#include "platform/Time.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/TerrainData.h"

namespace paddock::test {
namespace {

// Every ray these tests cast is answered by the reference path as well, which must agree bit
// for bit: the edits, moves and layer changes between rays reach both alike.
class RaycastTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        check_ = std::make_unique<ReferenceRayCheck>(*physics_);
    }
    void TearDown() override {
        EXPECT_EQ(check_->mismatchCount(), 0u) << check_->Mismatches();
        check_.reset();
        PhysicsTest::TearDown();
    }
    std::unique_ptr<ReferenceRayCheck> check_;
};

// A 200 x 200 m terrain, 10 m high at full height, 65 x 65 samples: `low` before sample 40
// along x (x 125 m), `high` from there on.
std::shared_ptr<TerrainData> StepField(float low, float high) {
    auto data = std::make_shared<TerrainData>();
    data->size = {200, 10, 200};
    data->SetHeightmapResolution(65);
    std::vector<float> h;
    for (int z = 0; z < 65; ++z) {
        for (int x = 0; x < 65; ++x) h.push_back(x < 40 ? low : high);
    }
    data->SetHeights(0, 0, 65, 65, h);
    return data;
}

// How many of four rays straight down from a car's wheel spots around `spot` hit within
// `reach`, each expected at `distance`.
int WheelHits(Vector3 spot, float reach, float distance, float tolerance) {
    int n = 0;
    for (Vector3 w : {Vector3{-0.8f, 0, 1.4f}, Vector3{0.8f, 0, 1.4f}, Vector3{-0.8f, 0, -1.4f},
                      Vector3{0.8f, 0, -1.4f}}) {
        RaycastHit hit;
        if (Physics::Raycast(spot + w, Vector3::down(), hit, reach)) {
            EXPECT_NEAR(hit.distance, distance, tolerance);
            ++n;
        }
    }
    return n;
}

// Thirty separate triangles in a row along +x, triangle k over x in [k, k + 1]: sub-mesh 0
// holds the first ten, sub-mesh 1 the next twenty.
std::shared_ptr<Mesh> StripMesh() {
    auto m = std::make_shared<Mesh>();
    std::vector<int> first, second;
    for (int k = 0; k < 30; ++k) {
        int base = static_cast<int>(m->vertices.size());
        m->vertices.push_back({float(k), 0, 0});
        m->vertices.push_back({float(k), 0, 1});
        m->vertices.push_back({float(k + 1), 0, 0});
        auto& list = k < 10 ? first : second;
        list.insert(list.end(), {base, base + 1, base + 2});
    }
    m->SetTriangles(first, 0);
    m->SetTriangles(second, 1);
    m->RecalculateNormals();
    return m;
}

TEST_F(RaycastTest, MeshHitReportsTriangleIndexOverTheSubMeshes) {
    auto mesh = StripMesh();
    GameObject* road = Make("Road", {0, 1, 0});
    road->AddComponent<MeshCollider>()->sharedMesh = mesh;
    for (int k : {0, 9, 10, 29}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({k + 0.25f, 5, 0.25f}, Vector3::down(), hit, 10)) << k;
        EXPECT_EQ(hit.triangleIndex, k);
        EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
        EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_EQ(hit.collider->gameObject(), road);
        EXPECT_FALSE(hit.rigidbody);
    }
    RaycastHit miss;
    EXPECT_FALSE(Physics::Raycast({5.25f, 5, 0.25f}, Vector3::down(), miss, 3.9f)) << "too short";
    EXPECT_FALSE(Physics::Raycast({5.25f, 5, 0.25f}, Vector3::up(), miss, 100)) << "wrong way";
}

TEST_F(RaycastTest, LayerMaskAndTriggersDecideWhatIsHit) {
    int track = LayerMask::NameToLayer("Track");
    int car = LayerMask::NameToLayer("Car");
    StaticBox("Low", {0, 0, 0}, {4, 1, 4})->gameObject()->layer = track;
    StaticBox("High", {0, 3, 0}, {4, 1, 4})->gameObject()->layer = car;
    BoxCollider* zone = StaticBox("Zone", {0, 6, 0}, {4, 1, 4});
    zone->isTrigger = true;
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // name of the object hit, or null
    } cases[] = {
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "High"},
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, "Zone"},
        {~(1 << car), QueryTriggerInteraction::Ignore, "Low"},
        {1 << LayerMask::NameToLayer("IgnoreCollision"), QueryTriggerInteraction::Ignore, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 20, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_TRUE(got) << c.expected;
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
    }
    // A layer change counts for rays at once, before the next step.
    scene_->Find("High")->layer = LayerMask::NameToLayer("IgnoreCollision");
    RaycastHit now;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), now, 20,
                                 ~(1 << LayerMask::NameToLayer("IgnoreCollision"))));
    EXPECT_EQ(now.collider->gameObject()->name, "Low");
    // The ignore-raycast layer is left out by default.
    zone->gameObject()->layer = 2;
    zone->isTrigger = false;
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 20));
    EXPECT_EQ(hit.collider->gameObject()->name, "High");
}

TEST_F(RaycastTest, TerrainHeightFieldSitsAtItsCornerWithRowsAlongZ) {
    auto data = std::make_shared<TerrainData>();
    data->size = {64, 10, 32};
    data->SetHeightmapResolution(33);
    std::vector<float> h;
    for (int z = 0; z < 33; ++z) {
        for (int x = 0; x < 33; ++x) h.push_back(0.5f * x / 32.0f + 0.25f * z / 32.0f);
    }
    data->SetHeights(0, 0, 33, 33, h);
    GameObject* go = Make("Terrain", {100, -2, 50});
    go->AddComponent<TerrainCollider>()->terrainData = data;
    struct Case {
        float x, z;
    } cases[] = {{16.5f, 8.5f}, {1.2f, 1.7f}, {61.9f, 30.8f}, {33, 16.25f}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({100 + c.x, 50, 50 + c.z}, Vector3::down(), hit, 100));
        float expected = -2 + 10 * (0.5f * c.x / 64 + 0.25f * c.z / 32);
        EXPECT_NEAR(hit.point.y, expected, 1e-3f) << c.x << "," << c.z;
        // Two triangles per cell, cells numbered row by row along +x.
        int cell = static_cast<int>(c.z / 1.0f) * 32 + static_cast<int>(c.x / 2.0f);
        bool upper = std::fmod(c.x, 2.0f) / 2 + std::fmod(c.z, 1.0f) > 1;
        EXPECT_EQ(hit.triangleIndex, cell * 2 + (upper ? 1 : 0)) << c.x << "," << c.z;
        // Rising along +x and +z: the normal leans back against both.
        EXPECT_LT(hit.normal.x, 0.0f);
        EXPECT_LT(hit.normal.z, 0.0f);
    }
}

TEST_F(RaycastTest, EachOfManyBodiesIsFoundWhereItStands) {
    // Bodies are sifted four at a time: every one, the last of an uneven group too, must be
    // hit where it stands and missed where it does not, and of two in one place the first.
    // Seven bodies: Car0..Car2, Twin on Car3's spot, then Car3..Car5 (Car5 the last of all).
    auto place = [&](const std::string& name, int k) {
        DynamicBox(name, {k * 10.0f, 0.5f, 5}, {2, 1, 2}, 1)->isKinematic = true;
    };
    for (int k = 0; k < 3; ++k) place("Car" + std::to_string(k), k);
    place("Twin", 3);
    for (int k = 3; k < 6; ++k) place("Car" + std::to_string(k), k);
    Step();
    for (int k = 0; k < 6; ++k) {
        RaycastHit hit;
        // A single ray from a fresh origin each time, down the z axis past one car.
        ASSERT_TRUE(Physics::Raycast({k * 10.0f, 0.5f, -1.0f - k}, Vector3::forward(), hit, 20))
            << k;
        EXPECT_EQ(hit.collider->gameObject()->name, k == 3 ? "Twin" : "Car" + std::to_string(k));
        EXPECT_NEAR(hit.distance, 5.0f + k, 1e-4f) << k;
        EXPECT_FALSE(Physics::Raycast({k * 10.0f + 5, 0.5f, -1.0f - k}, Vector3::forward(), 20))
            << "between cars " << k;
    }
}

TEST_F(RaycastTest, MovingBodiesAreFoundWhereTheStepLeftThem) {
    // Bullet boxes a moving body before its step adds the forces and contacts on it, so the
    // step may leave the body past that box: pushed at 1000 m/s², this one goes 0.4 m in a
    // step from rest. A short ray (a wheel's), a middling one and a long one (a sensor's),
    // each over the part of it that lies past its old place, must each find it.
    Rigidbody* car = DynamicBox("Car", {0, 0.5f, 0}, {2, 1, 2}, 1);
    car->useGravity = false;
    Step();
    car->AddForce({1000, 0, 0}, ForceMode::Acceleration);
    Step();
    const float x = car->transform()->position().x + 0.9f;
    ASSERT_GT(x, 1.2f) << "the push moved the car";
    struct Case {
        const char* what;
        Vector3 from, direction;
        float length;
    } cases[] = {
        {"short, down", {x, 2, 0}, Vector3::down(), 1.8f},
        {"middling, down", {x, 5, 0.5f}, Vector3::down(), 6},
        {"long, along z", {x, 0.5f, -20}, Vector3::forward(), 30},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = Physics::Raycast(c.from, c.direction, hit, c.length);
        EXPECT_TRUE(got) << c.what;
        if (got) {
            EXPECT_EQ(hit.rigidbody.get(), car) << c.what;
        }
    }
}

TEST_F(RaycastTest, RaysAlongEachAxisMeetBoxesWithinTheirLengthOnly) {
    // Straight along an axis the other parts of the direction are zero, and going the negative
    // way a box's far side comes first in the slab test: a static box and a body's, each
    // reached from all six sides, by a ray long enough, one too short and one passing by.
    StaticBox("Wall", {0, 0, 0}, {2, 2, 2});
    DynamicBox("Car", {20, 0, 0}, {2, 2, 2}, 1)->isKinematic = true;
    Step();
    const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3 centre : {Vector3{0, 0, 0}, Vector3{20, 0, 0}}) {
        for (const Vector3& axis : axes) {
            const Vector3 from = centre - axis * 5;  // 4 m before the near face
            const Vector3 side = axis.x != 0 ? Vector3{0, 0, 1.5f} : Vector3{1.5f, 0, 0};
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(from, axis, hit, 4.5f)) << centre.x << " " << axis.y;
            EXPECT_NEAR(hit.distance, 4, 1e-4f);
            EXPECT_NEAR(Vector3::Dot(hit.normal, axis), -1, 1e-4f);
            EXPECT_FALSE(Physics::Raycast(from, axis, 3.9f)) << "too short";
            EXPECT_FALSE(Physics::Raycast(from + side, axis, 20)) << "passing by";
        }
    }
}

TEST_F(RaycastTest, ShortRaysCloseTogetherFollowTheBodiesAroundThem) {
    // Short rays from around one spot (a car's wheels) share what bodies and static boxes are
    // near: each must still find one that came near since the last step, and a ray farther off
    // its own.
    Rigidbody* car = DynamicBox("Car", {20, 0.5f, 0}, {2, 1, 4}, 1);
    car->isKinematic = true;
    DynamicBox("Far", {60, 0.5f, 0}, {2, 1, 4}, 1)->isKinematic = true;
    Step();
    auto hits = [](Vector3 offset) { return WheelHits(offset + Vector3{0, 2, 0}, 1.5f, 1, 1e-4f); };
    EXPECT_EQ(hits({20, 0, 0}), 4) << "over the car";
    EXPECT_EQ(hits({60, 0, 0}), 4) << "over the far one";
    EXPECT_EQ(hits({0, 0, 0}), 0) << "nothing here yet";
    car->MovePosition({0, 0.5f, 0});
    Step();
    EXPECT_EQ(hits({0, 0, 0}), 4) << "the car came";
    EXPECT_EQ(hits({0, 0, 2.5f}), 2) << "half over its end";
    EXPECT_EQ(hits({20, 0, 0}), 0) << "and left its old place";
    // The same for a static box.
    BoxCollider* kerb = StaticBox("Kerb", {-40, 0.5f, 0}, {2, 1, 4});
    Step();
    EXPECT_EQ(hits({-40, 0, 0}), 4) << "over the kerb";
    EXPECT_EQ(hits({0, 0, 20}), 0) << "nothing here";
    kerb->transform()->SetPosition({0, 0.5f, 20});
    Step();
    EXPECT_EQ(hits({0, 0, 20}), 4) << "the kerb came";
    EXPECT_EQ(hits({-40, 0, 0}), 0) << "and left";
}

TEST_F(RaycastTest, RaysFromOneOriginFollowBodiesAndStaticBoxesBetweenThem) {
    // A car's sensors cast several rays from one point: each must see the world as it is.
    Rigidbody* block = DynamicBox("Block", {0, 0.5f, 6}, {2, 1, 2}, 1);
    block->isKinematic = true;
    BoxCollider* wall = StaticBox("Wall", {0, 0.5f, 9}, {4, 1, 1});
    Rigidbody* far = DynamicBox("Far", {40, 0.5f, 40}, {2, 1, 2}, 1);  // out of every ray's reach
    far->isKinematic = true;
    Step();
    const Vector3 origin{0, 0.5f, 0};
    auto cast = [&](Vector3 dir, float length) {
        RaycastHit hit;
        bool got = Physics::Raycast(origin, dir, hit, length);
        return got ? hit : RaycastHit{};
    };
    struct Case {
        Vector3 dir;
        float length;
        const char* expected;  // null: a miss
        float distance;
    } before[] = {
        {{0, 0, 1}, 8, "Block", 5},
        {{0, 0, 1}, 4, nullptr, 0},  // shorter than the way to the block
        {{1, 0, 0}, 8, nullptr, 0},
        {{0, 0, 1}, 20, "Block", 5},  // longer than the first ray from here
    };
    for (const Case& c : before) {
        RaycastHit hit = cast(c.dir, c.length);
        ASSERT_EQ(hit.collider != nullptr, c.expected != nullptr) << c.length;
        if (!c.expected) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
    // The block steps aside, then the wall comes nearer.
    block->MovePosition({5, 0.5f, 6});
    Step();
    EXPECT_EQ(cast({0, 0, 1}, 12).collider->gameObject()->name, "Wall");
    EXPECT_NEAR(cast({0, 0, 1}, 12).distance, 8.5f, 1e-4f);
    wall->transform()->SetPosition({0, 0.5f, 3});
    Step();
    EXPECT_NEAR(cast({0, 0, 1}, 12).distance, 2.5f, 1e-4f);
    RaycastHit side = cast(Vector3{1, 0, 1.2f}.normalized(), 12);
    ASSERT_TRUE(side.collider);
    EXPECT_EQ(side.collider->gameObject()->name, "Block");
    far->MovePosition({0, 0.5f, 1.5f});
    Step();
    EXPECT_EQ(cast({0, 0, 1}, 12).collider->gameObject()->name, "Far") << "came within reach";
}

TEST_F(RaycastTest, SensorRaysOverTerrainFollowItsMoves) {
    // Several level rays from one point over a terrain (a car's sensors), then from the same
    // point once the ground has risen around it (new data, then a move), then from a point
    // near a cliff.
    // A cliff at x 125.
    auto field = [](float flat) { return StepField(flat, 1.0f); };
    GameObject* go = Make("Terrain", {0, 0, 0});
    auto* terrain = go->AddComponent<TerrainCollider>();
    terrain->terrainData = field(0);
    Step();
    auto hits = [&](Vector3 origin) {
        int n = 0;
        for (float angle : {0.0f, 30.0f, -30.0f, 90.0f, -90.0f, 180.0f}) {
            RaycastHit hit;
            Vector3 dir = Quaternion::AngleAxis(angle, Vector3::up()) * Vector3{1, -0.05f, 0};
            n += Physics::Raycast(origin, dir.normalized(), hit, 10);
        }
        return n;
    };
    EXPECT_EQ(hits({50, 1, 100}), 0) << "high over the flat";
    terrain->terrainData = field(0.08f);
    Step();
    EXPECT_EQ(hits({50, 1, 100}), 6) << "the ground rose to the rays";
    terrain->terrainData = field(0);
    Step();
    EXPECT_EQ(hits({50, 1, 100}), 0) << "and sank again";
    go->transform()->SetPosition({0, 0.8f, 0});
    Step();
    EXPECT_EQ(hits({50, 1, 100}), 6) << "the terrain rose to the rays";
    EXPECT_EQ(hits({118, 1.5f, 100}), 3) << "only the rays towards the step";
}

TEST_F(RaycastTest, WheelRaysOverTerrainFollowItsMovesAndTheirPlace) {
    // Four short rays straight down from around one spot (a car's wheels), over a terrain with
    // a step up to a plateau: each spot, and each change of the ground, gets its own answer.
    // 1 m high from x 125.
    auto field = [](float low) { return StepField(low, 0.1f); };
    GameObject* go = Make("Terrain", {0, 0, 0});
    auto* terrain = go->AddComponent<TerrainCollider>();
    terrain->terrainData = field(0);
    Step();
    auto hits = [](Vector3 spot) { return WheelHits(spot, 0.5f, 0.3f, 1e-3f); };
    EXPECT_EQ(hits({50, 1.3f, 100}), 0) << "high over the low ground";
    EXPECT_EQ(hits({170, 1.3f, 100}), 4) << "just over the plateau";
    EXPECT_EQ(hits({50, 1.3f, 100}), 0) << "back over the low ground";
    EXPECT_EQ(hits({50, 0.3f, 100}), 4) << "just over it";
    terrain->terrainData = field(0.1f);
    Step();
    EXPECT_EQ(hits({50, 1.3f, 100}), 4) << "the ground rose";
    go->transform()->SetPosition({0, -1, 0});
    Step();
    EXPECT_EQ(hits({50, 1.3f, 100}), 0) << "the terrain sank";
    EXPECT_EQ(hits({50, 0.3f, 100}), 4);
}

TEST_F(RaycastTest, RepeatedRayFollowsEditsMadeBetweenSteps) {
    // A frame without a step asks the same rays again: each answer must still see every layer
    // edit, removal and addition made since the first ask, and each step's moves.
    const int ignore = LayerMask::NameToLayer("IgnoreCollision");
    Rigidbody* top = DynamicBox("Top", {0, 6, 0}, {4, 1, 4}, 1);
    top->isKinematic = true;
    BoxCollider* mid = StaticBox("Mid", {0, 3, 0}, {4, 1, 4});
    StaticBox("Low", {0, 0, 0}, {4, 1, 4});
    Step();
    auto hitName = [&]() -> std::string {
        RaycastHit hit;
        if (!Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 20, ~(1 << ignore))) return "";
        return hit.collider->gameObject()->name;
    };
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char* expected;
    } cases[] = {
        {"as built", [] {}, "Top"},
        {"asked again", [] {}, "Top"},
        {"hit body leaves the mask", [&] { top->gameObject()->layer = ignore; }, "Mid"},
        {"hit box leaves the mask", [&] { mid->gameObject()->layer = ignore; }, "Low"},
        {"passed box comes back", [&] { mid->gameObject()->layer = 0; }, "Mid"},
        {"passed body comes back", [&] { top->gameObject()->layer = 0; }, "Top"},
        {"body moves",
         [&] {
             top->MovePosition({10, 6, 0}), Step();
         },
         "Mid"},
        {"box disabled", [&] { mid->SetEnabled(false); }, "Low"},
        {"box added",
         [&] {
             StaticBox("New", {0, 8, 0}, {1, 1, 1});
         },
         "New"},
        {"box becomes a trigger",
         [&] {
             scene_->Find("New")->GetComponent<BoxCollider>()->isTrigger = true;
             Step();
         },
         "Low"},
    };
    for (const Case& c : cases) {
        c.edit();
        EXPECT_EQ(hitName(), c.expected) << c.what;
    }
}

TEST_F(RaycastTest, RaysNotKeptLeaveNoAnswerForLaterRays) {
    // A ray cast inside a fixed step, or in a frame the next of which surely steps, is not
    // kept: the same ray asked later, after a layer edit and without a step between, must see
    // the edit.
    const int ignore = LayerMask::NameToLayer("IgnoreCollision");
    BoxCollider* high = StaticBox("High", {0, 3, 0}, {4, 1, 4});
    StaticBox("Low", {0, 0, 0}, {4, 1, 4});
    Step();
    Time::State clock = Time::state();
    enum Moment { kFrame, kFixedStep, kStepDue };
    auto hitName = [&](Moment when) -> std::string {
        Time::State& t = Time::state();
        t = clock;
        t.inFixedStep = when == kFixedStep;
        if (when == kStepDue) {
            t.deltaTime = 0.1f;
            t.time = t.fixedTime + 0.01;
        }
        RaycastHit hit;
        const bool got = Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 20, ~(1 << ignore));
        t = clock;
        return got ? hit.collider->gameObject()->name : "";
    };
    EXPECT_FALSE(Physics::Raycast({20, 10, 0}, Vector3::down(), 20)) << "the grid is built";
    for (Moment when : {kFixedStep, kStepDue}) {
        Step();  // nothing kept from before
        clock = Time::state();
        EXPECT_EQ(hitName(when), "High") << when;
        high->gameObject()->layer = ignore;
        EXPECT_EQ(hitName(kFrame), "Low") << "asked again after the edit " << when;
        high->gameObject()->layer = 0;
        EXPECT_EQ(hitName(when), "High") << "and back " << when;
        EXPECT_EQ(hitName(kFrame), "High") << when;
    }
}

TEST_F(RaycastTest, StaticBoxEditsReachRaysAtTheNextStep) {
    // Game code edits a placed box's fields in place; each edit counts from the next step on.
    BoxCollider* wall = StaticBox("Wall", {0, 0.5f, 10}, {4, 1, 2});
    Step();
    auto distance = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 0.5f, 0}, Vector3::forward(), hit, 30) ? hit.distance : -1.0f;
    };
    ASSERT_NEAR(distance(), 9, 1e-4f);
    struct Case {
        const char* what;
        void (*edit)(BoxCollider&);
        float distance;
    } cases[] = {
        {"deeper",
         [](BoxCollider& b) {
             b.size = {4, 1, 6};
         },
         7},
        {"moved centre",
         [](BoxCollider& b) {
             b.center = {0, 0, -2};
         },
         5},
        {"negative zero",
         [](BoxCollider& b) {
             b.center = {-0.0f, 0, -2};
         },
         5},
        {"trigger", [](BoxCollider& b) { b.isTrigger = true; }, -1},
        {"solid again", [](BoxCollider& b) { b.isTrigger = false; }, 5},
        {"thinner",
         [](BoxCollider& b) {
             b.size = {4, 1, 1};
         },
         7.5f},
    };
    for (const Case& c : cases) {
        c.edit(*wall);
        Step();
        EXPECT_NEAR(distance(), c.distance, 1e-4f) << c.what;
    }
}

}  // namespace
}  // namespace paddock::test
