// Wheel surfaces: the terrain layer and the sub-mesh under a wheel, and the skid sound's rule;
// then wheels of a real car on a two-material road and on a painted terrain.
#include <gtest/gtest.h>

#include "VehicleFixture.h"
#include "engine/assembly/EngineAssembly.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/Wheels.h"

namespace paddock::test {
namespace {

// The tests compare textures by pointer, not by name, so a caller must keep the handle it got here
// to recognise the texture later.
std::shared_ptr<Texture2D> NamedTexture(const char* name) {
    auto t = std::make_shared<Texture2D>(2, 2);
    t->name = name;
    return t;
}

// A 4 × 4 alphamap over a 40 m square terrain at (-20, 0, -20), three layers, every cell
// painted with `weights`.
std::shared_ptr<TerrainData> PaintedTerrain(std::vector<float> weights) {
    auto data = std::make_shared<TerrainData>();
    data->size = {40, 5, 40};
    data->SetHeightmapResolution(5);
    data->terrainLayers.resize(3);
    data->terrainLayers[0].diffuseTexture = NamedTexture("Grass");
    data->terrainLayers[1].diffuseTexture = NamedTexture("Gravel");
    data->terrainLayers[2].diffuseTexture = NamedTexture("Sand");
    data->SetAlphamapResolution(4, 4, 3);
    std::vector<float> all;
    // Weights lie cell by cell, three per cell, 48 values in all, so `weights` must hold exactly
    // one value for each layer.
    for (int i = 0; i < 16; ++i) all.insert(all.end(), weights.begin(), weights.end());
    data->SetAlphamaps(0, 0, 4, 4, all);
    return data;
}

// One painting of the whole terrain and the index of the layer that should win on it.
struct CellCase {
    const char* name;
    std::vector<float> weights;
    int layer;
};

class TerrainCell : public ::testing::TestWithParam<CellCase> {};

TEST_P(TerrainCell, PicksTheHeaviestLayerTheLowerOnATie) {
    DriveWorld world;
    GameObject* go = GameObject::Create("Terrain");
    go->transform()->SetPosition({-20, 0, -20});
    Terrain* terrain = go->AddComponent<Terrain>();
    terrain->terrainData = PaintedTerrain(GetParam().weights);
    // The point is 23 m from the terrain's corner on both axes, in cell (2, 2) of 10 m cells.
    // Since every cell is painted alike, only the choice between layers is tested here, not the
    // choice of cell.
    EXPECT_EQ(Wheels::TerrainTextureIndex(*terrain, {3, 0, 3}), GetParam().layer);
}

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}

// Unpainted expects 0: with all weights equal at zero it is a tie like the others, and the lowest
// index wins.
INSTANTIATE_TEST_SUITE_P(Cases, TerrainCell,
                         ::testing::Values(CellCase{"TieOfTheFirstTwo", {0.4f, 0.4f, 0.2f}, 0},
                                           CellCase{"TieOfTheLastTwo", {0.2f, 0.4f, 0.4f}, 1},
                                           CellCase{"LastIsHeaviest", {0.1f, 0.2f, 0.7f}, 2},
                                           CellCase{"Unpainted", {0, 0, 0}, 0}),
                         [](const ::testing::TestParamInfo<CellCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TerrainCellLookup, CellIsTheWholePartOfThePositionOnTheMap) {
    DriveWorld world;
    GameObject* go = GameObject::Create("Terrain");
    go->transform()->SetPosition({-20, 0, -20});
    Terrain* terrain = go->AddComponent<Terrain>();
    terrain->terrainData = PaintedTerrain({1, 0, 0});
    // Cell (2, 1) only is gravel: x from 0 to 10 m, z from -10 to 0 m.
    terrain->terrainData->SetAlphamaps(2, 1, 1, 1, {0, 1, 0});
    // Measured from the corner at -20, the point is 20.01 m and 10.01 m in, which is 2.001 and
    // 1.001 cells: cell (2, 1). The next point, at 2.999 and 1.999 cells, must still land there,
    // which rounding to the nearest cell would break.
    EXPECT_EQ(Wheels::TerrainTextureIndex(*terrain, {0.01f, 0, -9.99f}), 1);
    EXPECT_EQ(Wheels::TerrainTextureIndex(*terrain, {9.99f, 0, -0.01f}), 1);
    // Just over each edge the grass is back: x gives 3.001 cells, so cell (3, 1), and the point
    // after it has z at 2.001 cells, so cell (2, 2).
    EXPECT_EQ(Wheels::TerrainTextureIndex(*terrain, {10.01f, 0, -5}), 0);
    EXPECT_EQ(Wheels::TerrainTextureIndex(*terrain, {5, 0, 0.01f}), 0);
}

// `volume` is the loudness before the call and `expected` the one after it; the slips are signed,
// the limits are not.
struct SkidCase {
    const char* name;
    float volume, sideways, forward, sideLimit, forwardLimit;
    float expected;
};

class SkidSound : public ::testing::TestWithParam<SkidCase> {};

// When the sideways slip exceeds a limit, the volume becomes the sum of both slips' magnitudes,
// capped at 1. Otherwise the old volume drops by the last argument, 0.25 here, and stops at 0.
TEST_P(SkidSound, FollowsTheSidewaysSlip) {
    const SkidCase& c = GetParam();
    EXPECT_NEAR(
        Wheels::SkidVolume(c.volume, c.sideways, c.forward, c.sideLimit, c.forwardLimit, 0.25f),
        c.expected, 1e-6f);
}

void PrintTo(const SkidCase& c, std::ostream* os) {
    *os << c.name;
}

// SlidingSideways gives 0.3 + 0.5 = 0.8. In the third case 0.3 is below the side limit of 0.5 but
// above the forward limit of 0.25, and that is enough to sound. WheelSpinAloneFades has a forward
// slip of 0.9, yet 0.05 sideways passes neither limit, so 0.6 falls to 0.35.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkidSound,
    ::testing::Values(SkidCase{"SlidingSideways", 0, 0.3f, -0.5f, 0.2f, 0.2f, 0.8f},
                      SkidCase{"SlidingLeft", 0, -0.3f, 0.1f, 0.2f, 0.2f, 0.4f},
                      SkidCase{"ForwardLimitIsComparedWithTheSideways", 0, 0.3f, 0, 0.5f, 0.25f,
                               0.3f},
                      SkidCase{"WheelSpinAloneFades", 0.6f, 0.05f, 0.9f, 0.2f, 0.2f, 0.35f},
                      SkidCase{"FadesToSilence", 0.1f, 0, 0, 0.2f, 0.2f, 0},
                      SkidCase{"NeverAboveFull", 0, 0.7f, 0.9f, 0.2f, 0.2f, 1}),
    [](const ::testing::TestParamInfo<SkidCase>& info) { return std::string(info.param.name); });

TEST(SubMeshLookup, TrianglesCountOverTheSubMeshesInOrder) {
    // Only the number of triangles matters to the lookup, so every index may point at vertex 0.
    Mesh mesh;
    mesh.vertices.resize(3);
    mesh.SetTriangles(std::vector<int>(30, 0), 0);  // 10 triangles
    mesh.SetTriangles(std::vector<int>(60, 0), 1);  // 20 triangles
    EXPECT_EQ(Wheels::SubMeshIndex(mesh, 0), 0);
    EXPECT_EQ(Wheels::SubMeshIndex(mesh, 9), 0);
    EXPECT_EQ(Wheels::SubMeshIndex(mesh, 10), 1);
    EXPECT_EQ(Wheels::SubMeshIndex(mesh, 29), 1);
    EXPECT_EQ(Wheels::SubMeshIndex(mesh, 30), -1) << "beyond the last sub-mesh";
}

// A flat road of two strips along z, each its own sub-mesh: x < 0 is asphalt, x > 0 is grass.
GameObject* TwoMaterialRoad(std::shared_ptr<Texture2D> left, std::shared_ptr<Texture2D> right) {
    auto mesh = std::make_shared<Mesh>();
    // The strips have their own vertices along x = 0, four each, so that no vertex is shared
    // between the sub-meshes.
    mesh->vertices = {{-20, 0, -50}, {0, 0, -50},  {-20, 0, 200}, {0, 0, 200},
                      {0, 0, -50},   {20, 0, -50}, {0, 0, 200},   {20, 0, 200}};
    mesh->SetTriangles({0, 2, 1, 1, 2, 3}, 0);
    mesh->SetTriangles({4, 6, 5, 5, 6, 7}, 1);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    GameObject* road = GameObject::Create("Road");
    // Raised 1 cm above the fixture's ground at y = 0, so the wheels' rays meet the road first.
    road->transform()->SetPosition({0, 0.01f, 0});
    road->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto* renderer = road->AddComponent<MeshRenderer>();
    // Materials go in sub-mesh order, left strip first. Each strip has its own Material, so
    // repainting one leaves the other as it was.
    for (auto& texture : {left, right}) {
        auto m = std::make_shared<Material>();
        m->mainTexture = texture;
        renderer->materials.push_back(m);
    }
    // The collider uses the very mesh the filter shows, so a triangle number from a hit can be
    // looked up in its sub-meshes.
    road->AddComponent<MeshCollider>()->sharedMesh = mesh;
    return road;
}

TEST(WheelSurface, MultipleMaterialReadsTheSubMeshUnderEachWheel) {
    DriveWorld world;
    auto asphalt = NamedTexture("Asphalt");
    auto grass = NamedTexture("Grass");
    GameObject* road = TwoMaterialRoad(asphalt, grass);
    Car_Controller* car =
        world.SpawnCar("PlayerCars/Falcon", {0, 0.5f, 0}, [&](GameObject&, Car_Controller&) {});
    // Set after the car has woken but before the first step, as spawning runs no physics.
    for (Wheels* w : car->GetComponentsInChildren<Wheels>()) {
        w->useSurfaceDetection = true;
        w->meshSurfaceDetection = Wheels::MeshSurfaceDetection::MultipleMaterial;
    }
    world.Seconds(1);
    for (Wheels* w : car->GetComponentsInChildren<Wheels>()) {
        // The car stands over the seam at x = 0, so the sign of a wheel's x tells which strip it
        // is on.
        bool left = w->transform()->position().x < 0;
        EXPECT_EQ(w->surfaceTexture(), left ? asphalt : grass) << w->name();
    }

    // The wheels stay where they are while the grass strip is painted over: they follow.
    auto mud = NamedTexture("Mud");
    // Index 1 is the right strip. The texture changes inside the same material and collider, so a
    // wheel that only looked again when its contact changed would still report grass.
    road->GetComponent<MeshRenderer>()->materials[1]->mainTexture = mud;
    world.Steps(1);
    for (Wheels* w : car->GetComponentsInChildren<Wheels>()) {
        bool left = w->transform()->position().x < 0;
        EXPECT_EQ(w->surfaceTexture(), left ? asphalt : mud) << w->name();
    }
}

TEST(WheelSurface, SingleMaterialReadsTheFirstMaterialAndKeepsItInTheAir) {
    DriveWorld world;
    auto asphalt = NamedTexture("Asphalt");
    TwoMaterialRoad(asphalt, NamedTexture("Grass"));
    Car_Controller* car = world.SpawnCar("PlayerCars/Falcon", {0, 0.5f, 0});
    Wheels* wheel = car->FR_WheelCollider->GetComponent<Wheels>();
    wheel->useSurfaceDetection = true;
    wheel->meshSurfaceDetection = Wheels::MeshSurfaceDetection::SingleMaterial;
    world.Seconds(1);
    // In this mode the answer is the texture of materials[0], whichever strip the wheel is on.
    EXPECT_EQ(wheel->surfaceTexture(), asphalt);
    car->transform()->SetPosition({0, 5, 0});  // lifted off the road: no hit
    // One step of 0.02 s is far too short to fall back, so the wheel has no contact and must keep
    // the last texture it read.
    world.Steps(1);
    EXPECT_EQ(wheel->surfaceTexture(), asphalt);
}

TEST(WheelSurface, TerrainLayerTextureUnderTheWheelAndItsSkidClip) {
    DriveWorld world(10, 10);  // the box sits far below the terrain's reach
    world.scene().Find("Ground")->transform()->SetPosition({0, -50, 0});
    GameObject* go = GameObject::Create("Terrain");
    go->transform()->SetPosition({-20, 0, -20});
    // The second layer, gravel, is the heaviest at 0.5, so index 1 is what the wheels should find.
    auto data = PaintedTerrain({0.2f, 0.5f, 0.3f});
    go->AddComponent<Terrain>()->terrainData = data;
    // The collider gives the wheels something to stand on and the Terrain gives the layers to look
    // up; both need the same data to agree.
    go->AddComponent<TerrainCollider>()->terrainData = data;
    auto gravelSkid = AudioClip::Create("GravelSkid", std::vector<float>(4410, 0.1f), 44100);

    Car_Controller* car =
        world.SpawnCar("PlayerCars/Falcon", {0, 0.6f, 0}, [&](GameObject& root, Car_Controller&) {
            for (Wheels* w : root.GetComponentsInChildren<Wheels>(true)) {
                w->useSurfaceDetection = true;
                Wheels::SurfaceType gravel;
                gravel.surfaceName = "Gravel";
                gravel.texture = data->terrainLayers[1].diffuseTexture;
                gravel.skidSound = gravelSkid;
                gravel.sidewaySlipLimit = 0.2f;
                gravel.forwardSlipLimit = 0.2f;
                // Replaces the template's own list, leaving gravel as the one surface that can
                // supply a clip.
                w->surfaceTypes = {gravel};
            }
        });
    world.Seconds(1);
    Wheels* wheel = car->RL_WheelCollider->GetComponent<Wheels>();
    EXPECT_EQ(wheel->surfaceTexture(), data->terrainLayers[1].diffuseTexture);
    EXPECT_EQ(wheel->skidAudioSource->clip, gravelSkid);
}

TEST(WheelSurface, SlidingCarSquealsWithoutSurfaceDetection) {
    DriveWorld world;
    Car_Controller* car =
        world.SpawnCar("PlayerCars/Falcon", {0, 0.4f, 0}, [](GameObject& root, Car_Controller&) {
            for (Wheels* w : root.GetComponentsInChildren<Wheels>(true)) {
                w->useSurfaceDetection = false;
            }
        });
    world.Seconds(1);
    Wheels* wheel = car->FL_WheelCollider->GetComponent<Wheels>();
    // With detection off the clip is the wheel's own default, not one from its surface list.
    EXPECT_EQ(wheel->skidAudioSource->clip, wheel->_skidSound);
    EXPECT_EQ(wheel->skidAudioSource->volume, 0.0f) << "standing still is silent";
    // Thrown sideways: the tyres slide across the ground.
    car->GetComponent<Rigidbody>()->SetVelocity({12, 0, 0});
    // Three steps are 0.06 s, short enough that the car is still sliding when the volume is read.
    world.Steps(3);
    EXPECT_GT(wheel->skidAudioSource->volume, 0.5f);
    world.Seconds(4);
    EXPECT_LT(wheel->skidAudioSource->volume, 0.05f) << "fades once the car stands again";
}

// Runs the shipped scene with its own track and player car, so it checks that the content is wired
// up: track material, wheel settings and surface list. The engine is set up by hand because
// DriveWorld would bring its own ground.
TEST(WheelSurface, OnTheSpeedwayGridTheWheelsStandOnAsphalt) {
    EngineOptions o;
    o.contentRoot = PADDOCK_CONTENT_DIR;
    o.fixedFrameTime = 0.02f;
    Engine engine(o);
    EngineAssembly::Assemble(engine, {.sound = EngineAssembly::Sound::None, .input = false});
    ASSERT_TRUE(engine.LoadSceneNow("speedway"));
    engine.RunFrames(30);
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto asphalt = Resources::Load<Material>("Tracks/Surfaces/Asphalt")->mainTexture;
    std::vector<Wheels*> wheels = player->GetComponentsInChildren<Wheels>();
    // Without this count an empty list would skip the loop and pass.
    ASSERT_EQ(wheels.size(), 4u);
    for (Wheels* w : wheels) {
        EXPECT_EQ(w->surfaceTexture(), asphalt) << w->name();
        // Relies on asphalt being the first entry in the car's surface list.
        EXPECT_EQ(w->skidAudioSource->clip, w->surfaceTypes[0].skidSound);
    }
}

}  // namespace
}  // namespace paddock::test
