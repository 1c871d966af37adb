// The sun on a tiny scene: a box held over a plane casts its shadow where the light falls
// through it, at the quality levels that draw shadows and not at the low level; lit surfaces
// beside the shadow stay lit (no acne); the sky shows the sun's disc where the light comes from.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "platform/Transform.h"
#include "platform/render/Display.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace paddock::test {
namespace {

float Brightness(Color c) {
    return (c.r + c.g + c.b) / 3;
}

class SunAndSky : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        saved_ = Display::current();
    }
    void TearDown() override {
        Display::Apply(saved_);
        RenderFixture::TearDown();
    }
    void SetQuality(DisplaySettings::Quality q) {
        DisplaySettings d = Display::current();
        d.quality = q;
        Display::Apply(d);
    }
    // The sun, its light travelling along `dir`, and a clear sky (no clouds over the sun).
    Light* AddSun(Vector3 dir) {
        GameObject* go = scene_->CreateGameObject("Sun");
        go->transform()->SetRotation(Quaternion::LookRotation(dir.normalized()));
        auto* settings = scene_->CreateGameObject("Atmosphere")->AddComponent<RenderSettings>();
        settings->cloudCover = 0;
        settings->fog = false;
        return go->AddComponent<Light>();
    }
    static std::shared_ptr<Material> Lit(Color c) {
        auto m = std::make_shared<Material>();
        m->color = c;
        return m;
    }
    DisplaySettings saved_;
};

TEST_F(SunAndSky, ABoxShadowsThePlaneUnderItOnlyWhenShadowsAreDrawn) {
    const Vector3 lightDir = Vector3{0.9f, -1, 0.3f}.normalized();
    AddSun(lightDir);
    GameObject* plane = scene_->CreateGameObject("Plane");
    plane->transform()->SetLocalScale({30, 0.1f, 30});
    plane->AddComponent<MeshRenderer>()->materials = {Lit({0.8f, 0.8f, 0.8f, 1})};
    const Vector3 boxAt{0, 2.5f, 0};
    GameObject* box = scene_->CreateGameObject("Box");
    box->transform()->SetPosition(boxAt);
    box->transform()->SetLocalScale({2, 1, 2});
    box->AddComponent<MeshRenderer>()->materials = {Lit({0.8f, 0.2f, 0.2f, 1})};
    Camera* cam = AddCamera("Camera", {10, 12, -6}, {2, 0, 0})->GetComponent<Camera>();

    // Where the light through the box's centre meets the plane's top, and a lit spot beside
    // it, both clear of the box itself on screen.
    const float top = 0.05f;
    const Vector3 shadowAt = boxAt + lightDir * ((boxAt.y - top) / -lightDir.y);
    const Vector3 litAt = shadowAt + Vector3{1, 0, -5};
    auto pixel = [&](const Picture& p, Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return Brightness(p.At(s.x, s.y));
    };
    // The shadow's middle must not be hidden behind the box from this camera.
    const Vector3 boxOnScreen = cam->WorldToScreenPoint(boxAt);
    const Vector3 shadowOnScreen = cam->WorldToScreenPoint(shadowAt);
    ASSERT_GT(std::hypot(boxOnScreen.x - shadowOnScreen.x, boxOnScreen.y - shadowOnScreen.y), 40);

    struct Case {
        DisplaySettings::Quality quality;
        const char* file;
        bool shadowed;
    };
    for (const Case& c : {Case{DisplaySettings::Quality::Low, "sun_box_low.png", false},
                          Case{DisplaySettings::Quality::Medium, "sun_box_medium.png", true},
                          Case{DisplaySettings::Quality::High, "sun_box_high.png", true}}) {
        SCOPED_TRACE(c.file);
        SetQuality(c.quality);
        Picture p = Draw(2);
        p.Save(c.file);
        const float under = pixel(p, shadowAt), beside = pixel(p, litAt);
        if (c.shadowed) {
            EXPECT_LT(under, beside - 0.2f) << "no shadow under the box";
        } else {
            EXPECT_NEAR(under, beside, 0.03f) << "a shadow with shadows off";
        }
        // The lit plane is evenly lit round the lit spot: no acne, no stripes.
        float lo = 1, hi = 0;
        for (float dx = -1; dx <= 1; dx += 0.25f) {
            for (float dz = -1; dz <= 1; dz += 0.25f) {
                const float b = pixel(p, litAt + Vector3{dx, 0, dz});
                lo = std::min(lo, b);
                hi = std::max(hi, b);
            }
        }
        EXPECT_LT(hi - lo, 0.04f) << "the lit plane is blotched";
    }
}

TEST_F(SunAndSky, TheSkyShowsTheSunWhereTheLightComesFrom) {
    const Vector3 lightDir = Vector3{-0.3f, -0.45f, -0.8f}.normalized();
    AddSun(lightDir);
    const Vector3 eye{0, 1, 0};
    // Looking a little to the side of the sun, so its disc is off the picture's centre.
    Camera* cam =
        AddCamera("Camera", eye, eye - lightDir * 100 + Vector3{20, 5, 0})->GetComponent<Camera>();
    Picture p = Draw(1);
    p.Save("sky_sun.png");
    const Vector3 sun = cam->WorldToScreenPoint(eye - lightDir * 500);
    ASSERT_GT(sun.z, 0);
    ASSERT_TRUE(sun.x > 5 && sun.y > 5 && sun.x < p.width - 5 && sun.y < p.height - 5);
    const Color disc = p.At(sun.x, sun.y);
    EXPECT_GT(Brightness(disc), 0.95f) << "no sun where the light comes from";
    // The sky well away from the sun, at the same height on screen, is plain blue sky.
    const float away = sun.x > p.width / 2.0f ? sun.x - 200 : sun.x + 200;
    const Color sky = p.At(away, sun.y);
    EXPECT_LT(Brightness(sky), Brightness(disc) - 0.15f);
    EXPECT_GT(sky.b, sky.r);
}

// Cars carry their own copies of one shape: the shadow pass draws such copies as one mesh,
// and the shadows look exactly as when each is drawn on its own.
TEST_F(SunAndSky, CopiesOfOneShapeCastTheSameShadowsDrawnTogether) {
    AddSun(Vector3{0.5f, -1, 0.4f});
    GameObject* plane = scene_->CreateGameObject("Plane");
    plane->transform()->SetLocalScale({40, 0.1f, 40});
    plane->AddComponent<MeshRenderer>()->materials = {Lit({0.8f, 0.8f, 0.8f, 1})};
    // A wedge, built anew for each copy.
    auto wedge = [] {
        auto m = std::make_shared<Mesh>();
        m->vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 2, 0}, {-1, 0, 1}, {1, 0, 1}};
        m->SetTriangles({0, 2, 1, 1, 2, 4, 4, 2, 3, 3, 2, 0}, 0);
        m->RecalculateNormals();
        return m;
    };
    for (int k = 0; k < 6; ++k) {
        GameObject* go = scene_->CreateGameObject("Wedge" + std::to_string(k));
        go->transform()->SetPosition({(k % 3 - 1) * 5.0f, 0.5f, (k / 3) * 5.0f - 2});
        go->transform()->SetEulerAngles({0, k * 30.0f, 0});
        go->AddComponent<MeshFilter>()->sharedMesh = wedge();
        go->AddComponent<MeshRenderer>()->materials = {Lit({0.3f, 0.5f, 0.8f, 1})};
    }
    AddCamera("Camera", {0, 16, -14}, {0, 0, 1});
    SetQuality(DisplaySettings::Quality::Medium);
    Picture shared = Draw(2);
    shared.Save("sun_wedges_shared.png");
    const int sharedCalls = render_->lastFrame().shadowDrawCalls;
    render_->sceneRenderer().shadows().SetShareGeometry(false);
    Picture apart = Draw(2);
    const int apartCalls = render_->lastFrame().shadowDrawCalls;
    render_->sceneRenderer().shadows().SetShareGeometry(true);
    EXPECT_LT(sharedCalls, apartCalls);
    EXPECT_LE(sharedCalls, GlShadowMap::kMaxCascades);
    int worst = 0;
    for (size_t i = 0; i < shared.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int{shared.rgba[i]} - int{apart.rgba[i]}));
    EXPECT_LE(worst, 1) << "the shadows differ when the copies are drawn together";
    EXPECT_GT(shared.Contrast(), 0.05f);
}

}  // namespace
}  // namespace paddock::test
