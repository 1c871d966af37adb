// Cameras that draw into render textures: the oblique near plane clips what lies before it,
// OnWillRenderObject runs with the drawing camera current and may draw another camera first
// (as a mirror does), and a material's "_ReflectionTex" shows the texture on screen.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"

namespace paddock::test {
namespace {

using RenderTextures = RenderFixture;

Color TexturePixel(const RenderTexture& t, int x, int y) {
    return t.GetPixel(x, y);
}

// A camera-space plane through a world point, keeping the side its normal points to.
Vector4 CameraSpacePlane(const Camera& cam, Vector3 point, Vector3 normal) {
    Matrix4x4 m = cam.worldToCameraMatrix();
    Vector3 p = m.MultiplyPoint(point);
    Vector3 n = m.MultiplyVector(normal).normalized();
    return {n.x, n.y, n.z, -Vector3::Dot(p, n)};
}

TEST_F(RenderTextures, ObliqueNearPlaneClipsWhatLiesBeforeIt) {
    GameObject* go = AddCamera("Camera", {0, 0, -10}, {0, 0, 0});
    auto* cam = go->GetComponent<Camera>();
    auto target = std::make_shared<RenderTexture>(128, 128, 16);
    cam->targetTexture = target;
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    AddBox("Near", {0, 0, 0}, {2, 2, 2}, Color::red());
    AddBox("Far", {0, 0, 10}, {12, 12, 1}, Color::blue());

    Draw();
    ASSERT_TRUE(RenderSystem::ReadPixels(*target));
    EXPECT_GT(TexturePixel(*target, 64, 64).r, 0.9f) << "without clipping the near box shows";

    // Keep only what lies beyond z = 5.
    cam->SetProjectionMatrix(
        cam->CalculateObliqueMatrix(CameraSpacePlane(*cam, {0, 0, 5}, {0, 0, 1})));
    Draw();
    ASSERT_TRUE(RenderSystem::ReadPixels(*target));
    Color c = TexturePixel(*target, 64, 64);
    EXPECT_LT(c.r, 0.1f) << "the box before the clipping plane still shows";
    EXPECT_GT(c.b, 0.9f);
    EXPECT_TRUE(target->IsCreated());

    // The far plane is kept: a box beyond the far clip distance stays hidden.
    cam->farClipPlane = 8;
    cam->ResetProjectionMatrix();
    Draw();
    ASSERT_TRUE(RenderSystem::ReadPixels(*target));
    EXPECT_LT(TexturePixel(*target, 64, 64).b, 0.1f);
}

// Draws its own camera into a texture whenever another camera is about to draw this object,
// and hands the texture to its material, the way a mirror does.
class ReflectionProbe : public Component {
  public:
    Camera* inner = nullptr;
    std::shared_ptr<RenderTexture> texture = std::make_shared<RenderTexture>(64, 64, 16);
    std::vector<std::string> seenBy;
    bool inside = false;
    void OnWillRenderObject() override {
        seenBy.push_back(Camera::current() ? Camera::current()->name() : "none");
        if (inside || !inner) return;
        inside = true;
        inner->Render();
        inside = false;
        GetComponent<MeshRenderer>()->materials[0]->SetTexture("_ReflectionTex", texture);
    }
};

TEST_F(RenderTextures, WillRenderObjectDrawsANestedCameraIntoTheReflectionTexture) {
    GameObject* main = AddCamera("Main", {0, 0, -10}, {0, 0, 0});
    GameObject* mirror = AddBox("Mirror", {0, 0, 0}, {4, 4, 0.1f}, Color::white());
    // The inner camera looks at a yellow wall the main camera cannot see.
    GameObject* innerGo = AddCamera("Inner", {0, 50, 0}, {0, 50, 10});
    AddBox("Wall", {0, 50, 10}, {20, 20, 1}, Color::yellow());
    auto* inner = innerGo->GetComponent<Camera>();
    inner->SetEnabled(false);  // drawn on request only
    auto* probe = mirror->AddComponent<ReflectionProbe>();
    probe->inner = inner;
    inner->targetTexture = probe->texture;

    Draw();  // the first frame hands the texture over
    Picture p = Draw();
    p.Save("reflection_texture.png");
    ASSERT_FALSE(probe->seenBy.empty());
    EXPECT_EQ(probe->seenBy.front(), "Main");
    EXPECT_EQ(Camera::current(), nullptr) << "current camera left set after drawing";
    Vector3 s = main->GetComponent<Camera>()->WorldToScreenPoint({0, 0, 0});
    Color c = p.At(s.x, s.y);
    EXPECT_GT(c.r, 0.8f);
    EXPECT_GT(c.g, 0.8f);
    EXPECT_LT(c.b, 0.2f) << "the mirror does not show the yellow wall from its texture";
}

TEST_F(RenderTextures, CameraMatricesRoundTripScreenPoints) {
    auto* cam = AddCamera("Camera", {3, 4, -10}, {0, 1, 0})->GetComponent<Camera>();
    Vector3 world{1.5f, 2, 4};
    Vector3 screen = cam->WorldToScreenPoint(world);
    Vector3 back = cam->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);
    Vector3 centre = cam->ViewportToWorldPoint({0.5f, 0.5f, 10});
    Vector3 expect = cam->transform()->position() + cam->transform()->forward() * 10;
    EXPECT_NEAR((centre - expect).magnitude(), 0, 1e-3f);
    // A point behind the camera has a negative distance.
    EXPECT_LT(cam->WorldToScreenPoint(cam->transform()->position() - cam->transform()->forward()).z,
              0);
}

}  // namespace
}  // namespace paddock::test
