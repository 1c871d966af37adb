// The speedway in a real Bullet world: what the wheels' and the computer drivers' rays meet.
// The road's triangles tell asphalt from kerb, the terrain carries the gravel beds, and the
// barriers stand at the edge of the run-off on both sides.
#include <gtest/gtest.h>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshFilter.h"

namespace paddock::test {
namespace {

class SpeedwayPhysics : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        engine_ = new Engine(o);
        EngineAssembly::Assemble(*engine_, {.sound = EngineAssembly::Sound::None, .input = false});
        loaded_ = engine_->LoadSceneNow("speedway");
        if (loaded_) engine_->RunFrames(2);
    }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(loaded_); }

    /// Straight down from 2 m above `p`: the object hit and the road sub-mesh of the triangle.
    static std::string Below(Vector3 p, int* subMesh = nullptr, float* height = nullptr) {
        RaycastHit hit;
        if (!Physics::Raycast({p.x, 2, p.z}, Vector3::down(), hit, 10, TrackLayer()))
            return "nothing";
        if (height) *height = hit.point.y;
        GameObject* go = hit.collider->gameObject();
        if (subMesh && go->name == "Road") {
            const Mesh& m = *go->GetComponent<MeshFilter>()->sharedMesh;
            int before = 0;
            *subMesh = -1;
            for (int k = 0; k < m.subMeshCount(); ++k) {
                int count = static_cast<int>(m.GetIndices(k).size() / 3);
                if (hit.triangleIndex < before + count) {
                    *subMesh = k;
                    break;
                }
                before += count;
            }
        }
        return go->name;
    }

    /// The track's own layer: cars the race manager puts on the grid are not in the way.
    static int TrackLayer() { return static_cast<int>(LayerMask::GetMask({"Track"})); }

    static inline Engine* engine_ = nullptr;
    static inline bool loaded_ = false;
};

TEST_F(SpeedwayPhysics, GridAndRouteStandOnAsphalt) {
    for (Transform* slot : Scene::ActiveDescendants(GameObject::Find("Spawnpoints")->transform())) {
        int sub = -1;
        float y = 0;
        EXPECT_EQ(Below(slot->position(), &sub, &y), "Road") << slot->gameObject()->name;
        EXPECT_EQ(sub, 0) << "asphalt under slot " << slot->gameObject()->name;
        EXPECT_NEAR(y, 0.05f, 0.01f);
    }
    for (Transform* node : Scene::ActiveDescendants(GameObject::Find("Path")->transform())) {
        int sub = -1;
        EXPECT_EQ(Below(node->position(), &sub), "Road") << node->gameObject()->name;
        EXPECT_EQ(sub, 0) << "node " << node->gameObject()->name << " on the asphalt";
    }
}

TEST_F(SpeedwayPhysics, KerbAtTheApexAndGravelOutsideTurnOne) {
    // Turn 1 turns right by 90 degrees round (80, 0, 1000); halfway round, 45 degrees.
    const Vector3 centre{80, 0, 1000};
    const Vector3 out{-0.70710678f, 0, 0.70710678f};
    int sub = -1;
    EXPECT_EQ(Below(centre + out * (80 - 8.5f - 0.75f), &sub), "Road");
    EXPECT_EQ(sub, 1) << "kerb at the apex";
    EXPECT_EQ(Below(centre + out * (80 + 8.5f + 0.75f), &sub), "Road");
    EXPECT_EQ(sub, 2) << "no kerb on the outside at the apex: verge";
    EXPECT_EQ(Below(centre + out * (80 + 8.5f + 14)), "Terrain") << "the gravel bed is terrain";
}

TEST_F(SpeedwayPhysics, BarriersCloseBothSidesAndNothingBlocksTheRoad) {
    for (float z : {150.f, 500.f, 900.f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0.6f, z}, Vector3::left(), hit, 60, TrackLayer())) << z;
        EXPECT_EQ(hit.collider->gameObject()->transform()->parent()->name(), "Left");
        EXPECT_NEAR(hit.distance, 8.5f + 12, 0.5f) << z;
        ASSERT_TRUE(Physics::Raycast({0, 0.6f, z}, Vector3::right(), hit, 60, TrackLayer())) << z;
        EXPECT_EQ(hit.collider->gameObject()->transform()->parent()->name(), "Right");
        EXPECT_NEAR(hit.distance, 8.5f + 12, 0.5f) << z;
    }
    // Down the main straight the sensors see no trigger (finish line, checkpoints, zones).
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0.6f, 120}, Vector3::forward(), hit, 850, TrackLayer()));
}

}  // namespace
}  // namespace paddock::test
