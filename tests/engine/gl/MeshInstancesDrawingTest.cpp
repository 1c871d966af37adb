// Many copies of one mesh from one MeshInstances: all drawn in one call, each in its own place
// and tint, and by their LODGroup the far ones drawn with the coarse mesh or not at all.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/Transform.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Light.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/RenderSettings.h"

namespace paddock::test {
namespace {

using MeshInstancesDrawing = RenderFixture;

// A unit cube facing outwards.
std::shared_ptr<Mesh> Cube() {
    auto m = std::make_shared<Mesh>();
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    std::vector<int> idx;
    for (const Vector3& n : normals) {
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 v = Vector3::Cross(n, u);
        int base = static_cast<int>(m->vertices.size());
        const float c[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& k : c) {
            m->vertices.push_back(n * 0.5f + u * (0.5f * k[0]) + v * (0.5f * k[1]));
            m->normals.push_back(n);
        }
        Vector3 f = Vector3::Cross(m->vertices[base + 1] - m->vertices[base],
                                   m->vertices[base + 2] - m->vertices[base]);
        if (Vector3::Dot(f, n) > 0)
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    m->SetTriangles(idx, 0);
    m->RecalculateBounds();
    return m;
}

// Lit flat from the camera's side, without fog, over a black background.
void Plain(Scene* scene) {
    auto* look = scene->CreateGameObject("Look")->AddComponent<RenderSettings>();
    look->fog = false;
    look->ambientLight = Color::white();
    GameObject* sun = scene->CreateGameObject("Sun");
    sun->AddComponent<Light>()->intensity = 0;
}

TEST_F(MeshInstancesDrawing, DrawsEveryCopyInOneCallWithItsOwnPlaceAndTint) {
    if (!window_) GTEST_SKIP() << "no GL window";
    GameObject* cam = AddCamera("Camera", {0, 0, -30}, {0, 0, 0});
    cam->GetComponent<Camera>()->clearFlags = Camera::ClearFlags::SolidColor;
    cam->GetComponent<Camera>()->backgroundColor = Color::black();
    Plain(scene_);
    auto* set = scene_->CreateGameObject("Crowd")->AddComponent<MeshInstances>();
    set->meshes = {Cube()};
    set->materials = {Solid(Color::white())};
    const Color tints[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int k = 0; k < 25; ++k) {
        set->positions.push_back({(k % 5 - 2) * 4.0f, (k / 5 - 2) * 4.0f, 0});
        set->yaws.push_back(k * 10.0f);
        set->scales.push_back({2, 2, 2});
        set->colors.push_back(tints[k % 3]);
    }
    Picture one = Draw(2);
    const int calls = render_->lastFrame().drawCalls;
    EXPECT_EQ(render_->lastFrame().instances, 25);
    one.Save("mesh_instances_grid.png");
    // Each copy shows its tint where it stands (screen positions from the camera's projection).
    Camera* lens = cam->GetComponent<Camera>();
    for (int k = 0; k < 25; ++k) {
        Vector3 p = lens->WorldToScreenPoint(set->positions[k]);
        Color c = one.At(p.x, p.y);
        const Color& want = tints[k % 3];
        EXPECT_NEAR(c.r, want.r, 0.2f) << "copy " << k;
        EXPECT_NEAR(c.g, want.g, 0.2f) << "copy " << k;
        EXPECT_NEAR(c.b, want.b, 0.2f) << "copy " << k;
    }
    // Four times the copies, not one more call.
    for (int k = 0; k < 75; ++k) {
        set->positions.push_back({(k % 15 - 7) * 1.3f, (k / 15 - 2) * 1.3f, 8});
        set->yaws.push_back(0);
        set->scales.push_back({1, 1, 1});
        set->colors.push_back(Color::white());
    }
    Draw(1);
    EXPECT_EQ(render_->lastFrame().drawCalls, calls);
    EXPECT_EQ(render_->lastFrame().instances, 100);
}

TEST_F(MeshInstancesDrawing, FarCopiesTakeTheCoarseLevelOrVanish) {
    if (!window_) GTEST_SKIP() << "no GL window";
    GameObject* cam = AddCamera("Camera", {0, 2, -10}, {0, 2, 0});
    cam->GetComponent<Camera>()->clearFlags = Camera::ClearFlags::SolidColor;
    cam->GetComponent<Camera>()->backgroundColor = Color::black();
    cam->GetComponent<Camera>()->farClipPlane = 2000;
    Plain(scene_);
    GameObject* go = scene_->CreateGameObject("Trees");
    auto* set = go->AddComponent<MeshInstances>();
    // The near level is a tall box, the far one a flat slab: their tops tell them apart.
    auto tall = Cube(), flat = Cube();
    for (Vector3& v : tall->vertices) v = {v.x, (v.y + 0.5f) * 4, v.z};
    for (Vector3& v : flat->vertices) v = {v.x, (v.y + 0.5f) * 1, v.z};
    tall->RecalculateBounds();
    flat->RecalculateBounds();
    set->meshes = {tall, flat};
    set->materials = {Solid(Color::white())};
    go->AddComponent<LODGroup>()->distances = {30, 200};
    set->positions = {{-1.5f, 0, 10}, {30, 0, 300}};  // 20 m away; 330 m away, past both
    Draw(2);
    EXPECT_EQ(render_->lastFrame().instances, 1) << "the copy past the last level is left out";
    set->positions = {{0, 0, 60}};  // 70 m: the coarse level
    Camera* lens = cam->GetComponent<Camera>();
    Picture far = Draw(1);
    EXPECT_EQ(render_->lastFrame().instances, 1);
    Vector3 top = lens->WorldToScreenPoint({0, 2.5f, 60});
    Vector3 base = lens->WorldToScreenPoint({0, 0.4f, 60});
    EXPECT_LT(far.At(top.x, top.y).r, 0.2f) << "the slab is low";
    EXPECT_GT(far.At(base.x, base.y).r, 0.8f);
    set->positions = {{0, 0, 10}};  // 20 m: the tall level
    Picture near = Draw(1);
    top = lens->WorldToScreenPoint({0, 3.0f, 10});
    EXPECT_GT(near.At(top.x, top.y).r, 0.8f) << "the near level is the tall box";
}

}  // namespace
}  // namespace paddock::test
