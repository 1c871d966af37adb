// Drawing many things in few calls: copies of a mesh sharing a material's settings go in one
// instanced draw and look exactly as when drawn one by one; what is hidden stays hidden inside
// a batch; big meshes and terrains draw only the chunks in view, terrains at coarser levels far
// away, with no gaps between chunks at different levels; a reflection is drawn only where it is
// seen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "RenderFixture.h"
#include "platform/Transform.h"
#include "platform/render/Display.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Terrain.h"

namespace paddock::test {
namespace {

using BatchedDrawing = RenderFixture;

constexpr Color kMagenta{1, 0, 1, 1};
constexpr Color kCyan{0, 1, 1, 1};

std::shared_ptr<Texture2D> WhiteTexture() {
    auto t = std::make_shared<Texture2D>(2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) t->SetPixel(x, y, Color::white());
    }
    return t;
}

// Largest difference of any channel between two pictures (0..255).
int MaxDifference(const Picture& a, const Picture& b) {
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
        if (i % 4 == 3) continue;
        worst = std::max(worst, std::abs(int{a.rgba[i]} - int{b.rgba[i]}));
    }
    return worst;
}

// A flat grid of `n` × `n` quads over [0, size] on x and z, facing up; the west half of the
// quads is sub-mesh 0, the east half sub-mesh 1.
std::shared_ptr<Mesh> Ground(int n, float size) {
    auto mesh = std::make_shared<Mesh>();
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            mesh->vertices.push_back({size * i / n, 0, size * j / n});
            mesh->normals.push_back(Vector3::up());
        }
    }
    std::vector<int> west, east;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            auto& out = i < n / 2 ? west : east;
            // Clockwise seen from above: the front side.
            out.insert(out.end(), {a, c, b, b, c, d});
        }
    }
    mesh->SetTriangles(west, 0);
    mesh->SetTriangles(east, 1);
    return mesh;
}

TEST_F(BatchedDrawing, InstancedCopiesLookExactlyLikeCopiesDrawnOneByOne) {
    AddCamera("Camera", {0, 12, -26}, {0, 0, 0});
    scene_->CreateGameObject("Sun")->AddComponent<Light>();
    const Color colours[4] = {
        {0.9f, 0.2f, 0.1f, 1}, {0.1f, 0.7f, 0.2f, 1}, {0.2f, 0.3f, 0.9f, 1}, {0.9f, 0.8f, 0.2f, 1}};
    std::vector<MeshRenderer*> renderers;
    for (int k = 0; k < 40; ++k) {
        GameObject* go = scene_->CreateGameObject("Box" + std::to_string(k));
        // Rotated and stretched, so the normals need each copy's own matrix.
        go->transform()->SetPosition({(k % 8 - 3.5f) * 3.2f, (k / 8) * 0.4f, (k / 8 - 2) * 3.5f});
        go->transform()->SetEulerAngles({k * 7.0f, k * 23.0f, k * 3.0f});
        go->transform()->SetLocalScale(
            {1 + (k % 3) * 0.5f, 1.0f + static_cast<float>(k % 2), 1.2f});
        auto m = std::make_shared<Material>();
        m->color = colours[k % 4];
        m->SetFloat("_Glossiness", 0.4f);
        auto* r = go->AddComponent<MeshRenderer>();
        r->materials = {m};
        renderers.push_back(r);
    }
    Picture batched = Draw();
    batched.Save("batched_boxes.png");
    // The shadow map draws the forty as one mesh too: one call per cascade.
    const int shadowCalls = render_->lastFrame().shadowDrawCalls;
    EXPECT_LE(shadowCalls, GlShadowMap::kMaxCascades);
    // The edge smoothing's pass over the picture is one more.
    const int smoothing = Display::current().quality == DisplaySettings::Quality::Medium ? 1 : 0;
    const int batchedCalls = render_->lastFrame().drawCalls - shadowCalls - smoothing;
    EXPECT_GT(batched.Contrast(), 0.05f);

    // A texture of its own (plain white, so the colour stays the same) puts each box in a
    // draw of its own.
    for (MeshRenderer* r : renderers) r->materials[0]->mainTexture = WhiteTexture();
    Picture single = Draw();
    single.Save("single_boxes.png");
    const int singleCalls = render_->lastFrame().drawCalls;
    EXPECT_GE(singleCalls, 40 + 1) << "each box was to be drawn by itself, with the sky";
    EXPECT_LE(batchedCalls, 2) << "forty boxes sharing a mesh and material settings, and the sky";
    EXPECT_LE(MaxDifference(batched, single), 1) << "the batched boxes look different";
}

TEST_F(BatchedDrawing, HiddenRenderersStayHiddenInsideABatch) {
    GameObject* cam = AddCamera("Camera", {0, 0, -12}, {0, 0, 0});
    // Five boxes that would all share one draw; only the first may show.
    GameObject* shown = AddBox("Shown", {-4, 0, 0}, {1.5f, 1.5f, 1.5f}, Color::red());
    GameObject* disabled = AddBox("Disabled", {-2, 0, 0}, {1.5f, 1.5f, 1.5f}, Color::green());
    GameObject* inactive = AddBox("Inactive", {0, 0, 0}, {1.5f, 1.5f, 1.5f}, Color::blue());
    GameObject* culled = AddBox("Culled", {2, 0, 0}, {1.5f, 1.5f, 1.5f}, Color::yellow());
    GameObject* parent = scene_->CreateGameObject("Parent");
    GameObject* child = AddBox("Child", {4, 0, 0}, {1.5f, 1.5f, 1.5f}, kCyan);
    child->transform()->SetParent(parent->transform());
    disabled->GetComponent<MeshRenderer>()->SetEnabled(false);
    inactive->SetActive(false);
    culled->layer = 7;
    cam->GetComponent<Camera>()->cullingMask = ~(1 << 7);
    parent->SetActive(false);
    Picture p = Draw();
    auto* c = cam->GetComponent<Camera>();
    auto seen = [&](GameObject* go, Color colour) {
        Vector3 s = c->WorldToScreenPoint(go->transform()->position());
        return p.ShareNear(colour, s.x - 5, s.y - 5, 10, 10);
    };
    EXPECT_GT(seen(shown, Color::red()), 0.9f);
    EXPECT_LT(seen(disabled, Color::green()), 0.01f) << "a disabled renderer was drawn";
    EXPECT_LT(seen(inactive, Color::blue()), 0.01f) << "an inactive object was drawn";
    EXPECT_LT(seen(culled, Color::yellow()), 0.01f) << "a layer the camera culls was drawn";
    EXPECT_LT(seen(child, kCyan), 0.01f) << "the child of an inactive object was drawn";
    EXPECT_EQ(render_->lastFrame().renderers, 1);
}

TEST_F(BatchedDrawing, ABigMeshDrawsOnlyTheChunksInViewWithEachSubMeshMaterial) {
    scene_->CreateGameObject("Settings")->AddComponent<RenderSettings>()->fog = false;
    // 2 × 9,800 triangles over 400 m: cut into chunks.
    auto mesh = Ground(70, 400);
    GameObject* go = scene_->CreateGameObject("Ground");
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<MeshRenderer>()->materials = {Solid(Color::red()), Solid(Color::blue())};
    const int total = mesh->triangleCount();

    // Straight down over the middle: both halves show, nearly everything in view.
    GameObject* camGo = AddCamera("Camera", {200, 300, 200}, {200, 0, 200.01f});
    Camera* cam = camGo->GetComponent<Camera>();
    Picture whole = Draw();
    whole.Save("chunked_whole.png");
    Vector3 w = cam->WorldToScreenPoint({150, 0, 200}), e = cam->WorldToScreenPoint({250, 0, 200});
    EXPECT_GT(whole.ShareNear(Color::red(), w.x - 3, w.y - 3, 6, 6), 0.9f);
    EXPECT_GT(whole.ShareNear(Color::blue(), e.x - 3, e.y - 3, 6, 6), 0.9f);
    EXPECT_EQ(render_->lastFrame().triangles, total);

    // Low over the west corner, looking at it: the chunks far out of view are left out.
    camGo->transform()->SetPosition({40, 15, 40});
    camGo->transform()->LookAt({20, 0, 20});
    Picture corner = Draw();
    corner.Save("chunked_corner.png");
    EXPECT_LE(render_->lastFrame().triangles, total / 4);
    Vector3 s = cam->WorldToScreenPoint({25, 0, 25});
    ASSERT_GT(s.z, 0);
    EXPECT_GT(corner.ShareNear(Color::red(), s.x - 3, s.y - 3, 6, 6), 0.9f)
        << "the ground in view is missing";
}

// Draws its own camera into a texture when another camera is about to draw this object and
// shows it as its material's reflection, the way a mirror does.
class Reflector : public Component {
  public:
    Camera* inner = nullptr;
    std::shared_ptr<RenderTexture> texture = std::make_shared<RenderTexture>(128, 128, 16);
    bool inside = false;
    void OnWillRenderObject() override {
        if (inside || !inner) return;
        inside = true;
        inner->Render();
        inside = false;
        GetComponent<MeshRenderer>()->materials[0]->SetTexture("_ReflectionTex", texture);
    }
};

TEST_F(BatchedDrawing, AReflectionIsDrawnOnlyWhereItsObjectLiesOnScreen) {
    GameObject* main = AddCamera("Main", {0, 0, -10}, {0, 0, 0});
    GameObject* mirror = AddBox("Mirror", {0, 0, 0}, {2, 2, 0.1f}, Color::white());
    // The inner camera sees a yellow wall straight ahead and a blue one far to the side, where
    // the mirror does not lie on the main camera's screen.
    GameObject* innerGo = AddCamera("Inner", {0, 50, 0}, {0, 50, 10});
    AddBox("Ahead", {0, 50, 10}, {6, 6, 1}, Color::yellow());
    AddBox("Aside", {4.5f, 50, 10}, {1, 6, 1}, Color::blue());
    auto* inner = innerGo->GetComponent<Camera>();
    inner->SetEnabled(false);  // drawn on request only
    auto* reflector = mirror->AddComponent<Reflector>();
    reflector->inner = inner;
    inner->targetTexture = reflector->texture;

    Draw();  // hands the texture over; this first reflection is drawn whole
    EXPECT_EQ(render_->lastFrame().renderers, 3) << "the mirror, and both walls in the texture";
    Picture p = Draw();
    EXPECT_EQ(render_->lastFrame().renderers, 2) << "the wall aside was drawn into the texture";
    Vector3 s = main->GetComponent<Camera>()->WorldToScreenPoint({0, 0, 0});
    EXPECT_GT(p.ShareNear(Color::yellow(), s.x - 5, s.y - 5, 10, 10), 0.9f)
        << "the mirror does not show the wall ahead";
}

// A terrain of gentle hills 1 km across, seen from a camera over its middle.
std::shared_ptr<TerrainData> Hills(bool flat) {
    auto data = std::make_shared<TerrainData>();
    data->size = {1000, 40, 1000};
    data->SetHeightmapResolution(129);
    std::vector<float> h(129 * 129);
    for (int j = 0; j < 129; ++j) {
        for (int i = 0; i < 129; ++i) {
            float x = i * 1000.0f / 128, z = j * 1000.0f / 128;
            h[j * 129 + i] = flat ? 0.1f : 0.3f + 0.2f * std::sin(x / 47) * std::cos(z / 61);
        }
    }
    data->SetHeights(0, 0, 129, 129, h);
    return data;
}

TEST_F(BatchedDrawing, TerrainLevelsOfDetailLeaveNoGapsAndFlatGroundIsCheap) {
    auto* settings = scene_->CreateGameObject("Settings")->AddComponent<RenderSettings>();
    settings->fog = false;
    scene_->CreateGameObject("Sun")->AddComponent<Light>();
    // Low over the south edge looking north across it: near chunks in full detail, far ones
    // coarser.
    GameObject* camGo = AddCamera("Camera", {500, 60, 50}, {500, 0, 250});
    Camera* cam = camGo->GetComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = kMagenta;
    cam->farClipPlane = 3000;
    auto* terrain = scene_->CreateGameObject("Terrain")->AddComponent<Terrain>();
    terrain->terrainData = Hills(false);
    const int grid = 128 * 128 * 2;

    Picture hills = Draw();
    hills.Save("terrain_levels.png");
    // Up to 600 m out the picture's middle is all ground: any background showing there is a
    // hole in the terrain or a gap between chunks.
    EXPECT_EQ(hills.ShareNear(kMagenta, 160, 0, 320, 240, 0.02f), 0.0f)
        << "the background shows through the terrain";
    EXPECT_GT(hills.ShareNear(kMagenta, 0, 300, 640, 60, 0.02f), 0.5f) << "no sky beyond it";
    EXPECT_LT(render_->lastFrame().triangles, grid / 2) << "far chunks were drawn at full detail";

    // Flat ground needs no more than a couple of triangles a chunk (and its skirts).
    terrain->terrainData = Hills(true);
    camGo->transform()->SetPosition({500, 900, 500});
    camGo->transform()->LookAt({500, 0, 500.01f});
    Picture flat = Draw();
    EXPECT_EQ(flat.ShareNear(kMagenta, 160, 40, 320, 280, 0.02f), 0.0f);
    EXPECT_LT(render_->lastFrame().triangles, 16 * (2 + 4 * 8)) << "flat chunks at full detail";
}

}  // namespace
}  // namespace paddock::test
