// The 3D scene through cameras: a box lands where the camera's projection puts it, the sky
// and the light make a picture that is not blank, cameras draw by depth and only when enabled.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Terrain.h"

namespace paddock::test {
namespace {

using SceneDrawing = RenderFixture;

// From this camera the cube's centre lies about 13 units ahead, 2 to the right and 1.1 above the
// line of sight. Being off centre both ways, it would show up a flipped or shifted projection.
TEST_F(SceneDrawing, RedCubeAppearsWhereTheProjectionPutsIt) {
    GameObject* cam = AddCamera("Camera", {0, 2, -10}, {0, 0, 0});
    scene_->CreateGameObject("Sun")->AddComponent<Light>();
    GameObject* cube = AddBox("Cube", {2, 0.5f, 3}, {1.5f, 1.5f, 1.5f}, Color::red());
    AddBox("Ground", {0, -0.05f, 0}, {40, 0.1f, 40}, {0.3f, 0.5f, 0.3f, 1});
    Picture p = Draw();
    p.Save("red_cube.png");
    EXPECT_GT(p.Contrast(), 0.05f) << "the picture is blank";

    Vector3 s = cam->GetComponent<Camera>()->WorldToScreenPoint(cube->transform()->position());
    // A point behind the camera has a negative z but can still get screen coordinates, so the
    // checks below mean something only for a positive one.
    ASSERT_GT(s.z, 0);
    EXPECT_GT(p.ShareNear(Color::red(), s.x - 5, s.y - 5, 10, 10), 0.9f) << "no red at the cube";
    // Mirrored to the other side of the picture there is no cube.
    EXPECT_LT(p.ShareNear(Color::red(), p.width - s.x - 5, s.y - 5, 10, 10), 0.1f);
    // The sky above, the ground below.
    Color sky = p.At(p.width * 0.5f, p.height - 3.0f);
    // The sample lies in the third row from the top. Comparing two channels leaves the exact shade
    // of the sky open.
    EXPECT_GT(sky.b, sky.r) << "the top of the picture is not sky";
}

// The box stands behind B, so B contributes nothing but its blue clear. That clear covers A's
// green box only if B draws after A.
TEST_F(SceneDrawing, OnlyEnabledCamerasDrawAndHigherDepthDrawsOver) {
    GameObject* a = AddCamera("A", {0, 0, -10}, {0, 0, 0});
    GameObject* b = AddCamera("B", {0, 0, 10}, {0, 0, 20});  // looking away from the box
    AddBox("Box", {0, 0, 0}, {3, 3, 3}, Color::green());
    a->GetComponent<Camera>()->depth = 0;
    b->GetComponent<Camera>()->depth = 1;
    b->GetComponent<Camera>()->clearFlags = Camera::ClearFlags::SolidColor;
    b->GetComponent<Camera>()->backgroundColor = Color::blue();
    Picture both = Draw();
    EXPECT_GT(both.ShareNear(Color::blue(), 0, 0, 640, 360), 0.99f) << "B (depth 1) is not on top";

    b->GetComponent<Camera>()->SetEnabled(false);
    Picture onlyA = Draw();
    // The 20 by 20 patch is centred on pixel 320, 180, where A's line of sight meets the box.
    EXPECT_GT(onlyA.ShareNear(Color::green(), 310, 170, 20, 20), 0.9f);
    EXPECT_EQ(render_->lastFrame().cameras, 1);

    a->GetComponent<Camera>()->SetEnabled(false);
    // The previous frame held a green box, so a screen left uncleared would show up as contrast
    // here.
    Picture none = Draw();
    EXPECT_LT(none.Contrast(), 0.01f) << "with no camera the screen is cleared";
}

TEST_F(SceneDrawing, CullingMaskHidesLayers) {
    GameObject* cam = AddCamera("Camera", {0, 0, -10}, {0, 0, 0});
    GameObject* box = AddBox("Box", {0, 0, 0}, {3, 3, 3}, Color::green());
    box->layer = 4;
    Picture seen = Draw();
    EXPECT_GT(seen.ShareNear(Color::green(), 310, 170, 20, 20), 0.9f);
    // The mask has one bit per layer; this keeps all of them but bit 4, the box's layer. The
    // picture taken before shows that the box is visible until the mask changes.
    cam->GetComponent<Camera>()->cullingMask = ~(1 << 4);
    Picture hidden = Draw();
    EXPECT_LT(hidden.ShareNear(Color::green(), 310, 170, 20, 20), 0.01f);
}

// The box is black and the fog white, so the red channel read at the centre tells how much fog
// covers the box.
TEST_F(SceneDrawing, FogFadesFarObjectsToTheFogColour) {
    AddCamera("Camera", {0, 0, -10}, {0, 0, 0});
    auto* settings = scene_->CreateGameObject("Settings")->AddComponent<RenderSettings>();
    settings->fogColor = {1, 1, 1, 1};
    settings->fogDensity = 0.05f;
    GameObject* box = AddBox("Box", {0, 0, 0}, {3, 3, 3}, {0, 0, 0, 1});
    Picture near = Draw();
    box->transform()->SetPosition({0, 0, 290});
    // Thirty times the size keeps the box as large on screen as before: its front face was 3 wide
    // at 8.5 units and is now 90 wide at 255. The centre pixel therefore still falls on the box,
    // and only the distance differs.
    box->transform()->SetLocalScale({90, 90, 90});
    Picture far = Draw();
    Color n = near.At(320, 180), f = far.At(320, 180);
    EXPECT_LT(n.r, 0.6f);
    EXPECT_GT(f.r, 0.95f) << "a box 300 m away in dense fog shows the fog colour";
}

TEST_F(SceneDrawing, EachSubMeshDrawsWithItsOwnMaterial) {
    AddCamera("Camera", {0, 0, -10}, {0, 0, 0});
    // Two quads side by side facing the camera, one per sub-mesh.
    auto mesh = std::make_shared<Mesh>();
    // The quads meet at x = 0 but share no vertices. Each is wound bottom left, top left, top
    // right, which is clockwise as the camera sees it, and the normals point back at the camera.
    mesh->vertices = {{-4, -2, 0}, {-4, 2, 0}, {0, 2, 0}, {0, -2, 0},
                      {0, -2, 0},  {0, 2, 0},  {4, 2, 0}, {4, -2, 0}};
    mesh->normals.assign(8, {0, 0, -1});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    mesh->SetTriangles({4, 5, 6, 4, 6, 7}, 1);
    GameObject* go = scene_->CreateGameObject("Quads");
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    // Materials match sub-meshes by index. The patches checked below lie equally far left and
    // right of the centre column, so using one material for both quads, or swapping the two, fails
    // the test.
    go->AddComponent<MeshRenderer>()->materials = {Solid(Color::red()), Solid(Color::blue())};
    Picture p = Draw();
    EXPECT_GT(p.ShareNear(Color::red(), 250, 170, 20, 20), 0.9f);
    EXPECT_GT(p.ShareNear(Color::blue(), 370, 170, 20, 20), 0.9f);
}

TEST_F(SceneDrawing, TerrainBlendsItsLayersByTheSplatWeights) {
    // Seen from above: layer 0 (red) on the west half, layer 1 (blue) on the east half.
    AddCamera("Camera", {50, 120, 50}, {50, 0, 50.01f});
    // Each texture is a single colour, so tiling and filtering cannot alter what a sample reads.
    auto red = std::make_shared<Texture2D>(4, 4), blue = std::make_shared<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            red->SetPixel(x, y, Color::red());
            blue->SetPixel(x, y, Color::blue());
        }
    }
    auto data = std::make_shared<TerrainData>();
    data->size = {100, 10, 100};
    data->SetHeightmapResolution(33);
    data->terrainLayers.resize(2);
    data->terrainLayers[0].diffuseTexture = red;
    data->terrainLayers[1].diffuseTexture = blue;
    data->SetAlphamapResolution(16, 16, 2);
    std::vector<float> w(16 * 16 * 2);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Sixteen weight cells span 100 units, 6.25 each, so cell 8 begins at x = 50, the
            // middle of the terrain.
            bool east = x >= 8;
            // Weights are stored row by row with the layers side by side: cell x = 8, y = 0 uses
            // entries 16 and 17. The two weights of a cell add up to 1.
            w[(y * 16 + x) * 2 + 0] = east ? 0.0f : 1.0f;
            w[(y * 16 + x) * 2 + 1] = east ? 1.0f : 0.0f;
        }
    }
    data->SetAlphamaps(0, 0, 16, 16, w);
    auto* settings = scene_->CreateGameObject("Settings")->AddComponent<RenderSettings>();
    // With no light in the scene, white ambient light makes the layers visible, and fog would tint
    // ground seen from 120 units up.
    settings->fog = false;
    settings->ambientLight = Color::white();
    scene_->CreateGameObject("Terrain")->AddComponent<Terrain>()->terrainData = data;
    Picture p = Draw();
    p.Save("terrain_splat.png");
    auto* cam = Camera::main();
    ASSERT_TRUE(cam);
    // Both points are 30 units from the seam at x = 50, well clear of any blending between
    // neighbouring cells.
    Vector3 west = cam->WorldToScreenPoint({20, 0, 50}),
            east = cam->WorldToScreenPoint({80, 0, 50});
    Color cw = p.At(west.x, west.y), ce = p.At(east.x, east.y);
    EXPECT_GT(cw.r, 0.5f);
    EXPECT_LT(cw.b, 0.2f);
    EXPECT_GT(ce.b, 0.5f);
    EXPECT_LT(ce.r, 0.2f);
}

}  // namespace
}  // namespace paddock::test
