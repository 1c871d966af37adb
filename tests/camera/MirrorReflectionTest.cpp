// The planar mirror without a window: what its reflection camera is set to when it draws
// (the renderer's draw call is replaced by a probe that looks at that state), the reflection
// matrix, the oblique clipping plane, and the texture and cameras it keeps.
#include <cmath>
#include <functional>

#include "CameraFixture.h"
#include "camera/MirrorReflection.h"
#include "platform/Matrix4x4.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"

namespace paddock::test {
namespace {

TEST(ReflectionMatrix, MirrorsPointsInThePlane) {
    struct Case {
        Vector4 plane;
        Vector3 point, mirrored;
    };
    // Makes (s, s, 0) a unit vector, which the reflection formula needs.
    const float s = std::sqrt(0.5f);
    // A plane is (normal, d), holding the points where normal · p + d = 0. A point moves by twice
    // its distance against the normal: for y = 1, the point at y 3 is 2 above it and lands at 3 -
    // 4 = -1.
    const Case cases[] = {
        {{0, 1, 0, 0}, {1, 2, 3}, {1, -2, 3}},
        {{0, 1, 0, -1}, {1, 3, 3}, {1, -1, 3}},  // the plane y = 1
        {{1, 0, 0, 2}, {0, 5, 7}, {-4, 5, 7}},   // the plane x = -2
        {{s, s, 0, 0}, {1, 0, 0}, {0, -1, 0}},   // a 45 degree plane swaps and negates x and y
    };
    for (const Case& c : cases) {
        const Matrix4x4 r = MirrorReflection::CalculateReflectionMatrix(c.plane);
        const Vector3 m = r.MultiplyPoint(c.point);
        EXPECT_NEAR(m.x, c.mirrored.x, 1e-5f);
        EXPECT_NEAR(m.y, c.mirrored.y, 1e-5f);
        EXPECT_NEAR(m.z, c.mirrored.z, 1e-5f);
        // Mirroring twice gives the point back; the bottom row keeps it affine.
        const Vector3 back = r.MultiplyPoint(m);
        EXPECT_NEAR(back.x, c.point.x, 1e-5f);
        EXPECT_NEAR(back.y, c.point.y, 1e-5f);
        EXPECT_NEAR(back.z, c.point.z, 1e-5f);
        EXPECT_EQ(r.GetRow(3), (Vector4{0, 0, 0, 1}));
    }
}

/// What the reflection camera looked like when it drew.
struct Draw {
    std::string camera;
    Vector3 position;
    Vector3 euler;
    Matrix4x4 view, projection;
    bool inverted = false;
    bool inside = false;
    int cullingMask = 0;
    // Starts at a value no real count has, so a captured 0 is known to have been set.
    int pixelLights = -1;
    std::shared_ptr<RenderTexture> target;
};

// A floor with a mirror, seen by one camera. Tests call WillRender as the renderer would and then
// read `draws_`, which gets one entry for each reflection drawn.
class Mirror : public CameraFixture {
  protected:
    void SetUp() override {
        floor_ = Make("PitFloor", {0, 0, 0});
        renderer_ = floor_->AddComponent<MeshRenderer>();
        reflective_ = std::make_shared<Material>();
        // A null entry is enough to make the slot exist. The plain material gets none and must be
        // left alone.
        reflective_->textures["_ReflectionTex"] = nullptr;
        plain_ = std::make_shared<Material>();
        renderer_->materials = {reflective_, plain_};
        mirror_ = floor_->AddComponent<MirrorReflection>();
        viewer_ = Viewer("Main", {0, 2, -10});
        // The handler is global and captures this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        Camera::SetRenderHandler([this](Camera& c) {
            Draw d;
            d.camera = c.name();
            d.position = c.transform()->position();
            d.euler = c.transform()->eulerAngles();
            d.view = c.worldToCameraMatrix();
            d.projection = c.projectionMatrix();
            d.inverted = GL::invertCulling();
            d.inside = MirrorReflection::insideRendering();
            d.cullingMask = c.cullingMask;
            d.pixelLights = QualitySettings::pixelLightCount();
            d.target = c.targetTexture;
            draws_.push_back(d);
            // Runs after the entry is stored, so anything a test draws from here is recorded
            // behind the draw that caused it.
            if (onDraw_) onDraw_(c);
        });
        // A count other than 0, so that both switching lights off and restoring them can be seen.
        QualitySettings::SetPixelLightCount(4);
    }
    void TearDown() override { Camera::SetRenderHandler(nullptr); }

    Camera* Viewer(const std::string& name, Vector3 at) {
        GameObject* go = Make(name, at);
        go->transform()->LookAt({0, 0, 10});
        auto* cam = go->AddComponent<Camera>();
        cam->SetAspect(16.0f / 9.0f);
        cam->farClipPlane = 500;
        return cam;
    }
    /// The renderer's call before `cam` draws the floor.
    void WillRender(Camera* cam, MirrorReflection* mirror = nullptr) {
        // The mirror's call takes no argument and finds its viewer through the current camera. It
        // is cleared afterwards so that no later call picks it up.
        Camera::SetCurrent(cam);
        (mirror ? mirror : mirror_)->OnWillRenderObject();
        Camera::SetCurrent(nullptr);
    }

    GameObject* floor_ = nullptr;
    MeshRenderer* renderer_ = nullptr;
    std::shared_ptr<Material> reflective_, plain_;
    MirrorReflection* mirror_ = nullptr;
    Camera* viewer_ = nullptr;
    std::vector<Draw> draws_;
    std::function<void(Camera&)> onDraw_;
};

TEST_F(Mirror, DrawsOnceFromTheMirroredEyeWithCullingInvertedAndLightsOff) {
    viewer_->transform()->SetEulerAngles({10, 20, 3});
    WillRender(viewer_);
    ASSERT_EQ(draws_.size(), 1u);
    const Draw& d = draws_[0];
    // The plane sits 0.07 m above the floor (the clip offset): the eye at y 2 mirrors to -1.86.
    EXPECT_NEAR(d.position.x, 0, 1e-4f);
    EXPECT_NEAR(d.position.y, -2 + 0.14f, 1e-4f);
    EXPECT_NEAR(d.position.z, -10, 1e-4f);
    // The transform keeps the viewer's turn and roll but drops its pitch of 10. The mirrored
    // picture itself depends on the view matrix, which is checked in the next test.
    EXPECT_NEAR(d.euler.x, 0, 0.01f);
    EXPECT_NEAR(d.euler.y, 20, 0.01f);
    EXPECT_NEAR(d.euler.z, 3, 0.01f);
    EXPECT_TRUE(d.inverted);
    EXPECT_TRUE(d.inside);
    EXPECT_EQ(d.pixelLights, 0);
    EXPECT_EQ(d.cullingMask, ~(1 << 4)) << "all layers but water";
    ASSERT_TRUE(d.target);
    // The camera must draw into the same texture that the materials are given.
    EXPECT_EQ(d.target, mirror_->reflectionTexture());
    EXPECT_EQ(d.target->width(), 256);
    EXPECT_EQ(d.target->height(), 256);
    EXPECT_EQ(d.target->depth(), 16);
    EXPECT_TRUE(d.target->isPowerOfTwo);
    EXPECT_EQ(d.target->name, "__MirrorReflection" + std::to_string(mirror_->GetInstanceID()));

    // Afterwards everything is as before; the camera is back at the viewer's position.
    EXPECT_FALSE(GL::invertCulling());
    EXPECT_FALSE(MirrorReflection::insideRendering());
    // The count from SetUp is back, not some default.
    EXPECT_EQ(QualitySettings::pixelLightCount(), 4);
    Camera* refl = mirror_->reflectionCameraFor(*viewer_);
    ASSERT_NE(refl, nullptr);
    EXPECT_FALSE(refl->enabled()) << "drawn on request only";
    const Vector3 back = refl->transform()->position();
    EXPECT_NEAR(back.y, 2, 1e-4f);
    EXPECT_EQ(refl->gameObject()->name, "Mirror Refl Camera id" +
                                            std::to_string(mirror_->GetInstanceID()) + " for " +
                                            std::to_string(viewer_->GetInstanceID()));
    // Only materials with a reflection slot receive the picture.
    EXPECT_EQ(reflective_->GetTexture("_ReflectionTex"), mirror_->reflectionTexture());
    EXPECT_FALSE(plain_->HasTexture("_ReflectionTex"));
}

TEST_F(Mirror, ReflectionViewIsTheViewersViewOfTheMirroredWorld) {
    WillRender(viewer_);
    ASSERT_EQ(draws_.size(), 1u);
    // The plane y = 0.07, the floor raised by the clip offset, written with d = -0.07.
    const Matrix4x4 r = MirrorReflection::CalculateReflectionMatrix({0, 1, 0, -0.07f});
    for (Vector3 p : {Vector3{0, 1, 5}, Vector3{3, 4, 20}, Vector3{-2, 0.5f, 0}}) {
        // The mirror reflects the world first and then applies the viewer's own view. The point
        // (0, 1, 5) goes to (0, -0.86, 5), and the viewer's matrix must place that where the
        // reflection view places the original.
        const Vector3 seen = draws_[0].view.MultiplyPoint3x4(p);
        const Vector3 expected =
            viewer_->worldToCameraMatrix().MultiplyPoint3x4(r.MultiplyPoint(p));
        EXPECT_NEAR(seen.x, expected.x, 1e-4f);
        EXPECT_NEAR(seen.y, expected.y, 1e-4f);
        EXPECT_NEAR(seen.z, expected.z, 1e-4f);
    }
}

TEST_F(Mirror, ObliqueNearPlaneCutsAwayWhatLiesBelowTheMirror) {
    WillRender(viewer_);
    ASSERT_EQ(draws_.size(), 1u);
    const Draw& d = draws_[0];
    // Depth after the perspective divide, where OpenGL keeps what lies between -1 (near) and 1
    // (far). The points used lie in front of the camera, so w is positive.
    auto ndcZ = [&](Vector3 world) {
        Vector4 clip = d.projection * Vector4(d.view.MultiplyPoint3x4(world), 1);
        return clip.z / clip.w;
    };
    // The clip plane is the mirror plane moved up by the offset: depth -1 (the near plane) there.
    for (Vector3 onPlane : {Vector3{0, 0.07f, 5}, Vector3{2, 0.07f, 15}, Vector3{-3, 0.07f, 30}})
        EXPECT_NEAR(ndcZ(onPlane), -1, 1e-3f) << onPlane.x << " " << onPlane.z;
    // Tilting the near plane also changes the depth of everything beyond it, so points above the
    // mirror are checked against the far limit too.
    for (Vector3 above : {Vector3{0, 1, 5}, Vector3{2, 3, 40}}) {
        EXPECT_GT(ndcZ(above), -1);
        EXPECT_LT(ndcZ(above), 1);
    }
    EXPECT_LT(ndcZ({0, -1, 10}), -1) << "below the floor: clipped";
    // The camera's own plane, as the mirror computes it for the reflection camera.
    Camera* refl = mirror_->reflectionCameraFor(*viewer_);
    // The floor's own position is passed in, and the function adds the 0.07 offset itself. That is
    // why a point at y 0.07 lies on the result.
    const Vector4 plane = mirror_->CameraSpacePlane(*refl, {0, 0, 0}, {0, 1, 0}, 1);
    const Vector3 n{plane.x, plane.y, plane.z};
    EXPECT_NEAR(n.magnitude(), 1, 1e-5f);
    // Moved to camera space with the view captured during the draw, because the plane is expressed
    // in that space as well.
    const Vector3 q = d.view.MultiplyPoint3x4({4, 0.07f, 12});
    EXPECT_NEAR(Vector3::Dot(n, q) + plane.w, 0, 1e-4f);
}

TEST_F(Mirror, TextureIsRecreatedWhenItsSizeChanges) {
    WillRender(viewer_);
    std::shared_ptr<RenderTexture> first = mirror_->reflectionTexture();
    WillRender(viewer_);
    EXPECT_EQ(mirror_->reflectionTexture(), first) << "same size: kept";
    // Nothing happens on the assignment; the mirror notices the new size the next time it
    // reflects.
    mirror_->m_TextureSize = 128;
    WillRender(viewer_);
    std::shared_ptr<RenderTexture> second = mirror_->reflectionTexture();
    ASSERT_NE(second, first);
    // `first` still holds the old texture object, so this shows that its contents were released
    // outright and not merely when the last owner let go.
    EXPECT_FALSE(first->IsCreated()) << "the old one is freed";
    EXPECT_EQ(second->width(), 128);
    EXPECT_EQ(draws_.back().target, second);
    EXPECT_EQ(reflective_->GetTexture("_ReflectionTex"), second);
    // A new texture does not call for a new camera.
    EXPECT_EQ(mirror_->reflectionCameraCount(), 1);
}

TEST_F(Mirror, KeepsOneReflectionCameraPerViewerUntilDisabled) {
    Camera* other = Viewer("Cockpit", {1, 1, -3});
    WillRender(viewer_);
    WillRender(other);
    // The first viewer comes round again and must get its existing camera: three draws, but two
    // cameras.
    WillRender(viewer_);
    EXPECT_EQ(mirror_->reflectionCameraCount(), 2);
    EXPECT_NE(mirror_->reflectionCameraFor(*viewer_), mirror_->reflectionCameraFor(*other));
    EXPECT_EQ(draws_.size(), 3u);
    GameObject* reflObject = mirror_->reflectionCameraFor(*other)->gameObject();
    // Watches the camera object without relying on a pointer that is about to go bad.
    Ref<GameObject> watch = reflObject;

    mirror_->SetEnabled(false);
    EXPECT_EQ(mirror_->reflectionCameraCount(), 0);
    EXPECT_EQ(mirror_->reflectionTexture(), nullptr);
    // The slot stays and only its picture is taken out, so the material can still be recognised as
    // reflective.
    EXPECT_TRUE(reflective_->HasTexture("_ReflectionTex"));
    EXPECT_EQ(reflective_->GetTexture("_ReflectionTex"), nullptr) << "no stale picture";
    // Destroyed objects go at the end of a frame, so the mirror's count drops at once but the
    // object only here.
    engine_.RunFrames(1);
    EXPECT_FALSE(watch) << "its camera objects go";
    WillRender(viewer_);
    EXPECT_EQ(draws_.size(), 3u) << "a disabled mirror reflects nothing";
}

TEST_F(Mirror, NothingHappensWithoutACameraOrAVisibleRenderer) {
    // With no current camera there is no viewer to mirror.
    WillRender(nullptr);
    EXPECT_TRUE(draws_.empty());
    renderer_->SetEnabled(false);
    WillRender(viewer_);
    EXPECT_TRUE(draws_.empty());
    renderer_->SetEnabled(true);
    // An enabled renderer without materials has nothing to show a reflection on and counts as not
    // visible.
    renderer_->materials.clear();
    WillRender(viewer_);
    EXPECT_TRUE(draws_.empty());
    // None of the calls got as far as making a texture, so giving up early costs no video memory.
    EXPECT_EQ(mirror_->reflectionTexture(), nullptr);
}

TEST_F(Mirror, AMirrorSeenInAnothersReflectionKeepsItsLastPicture) {
    GameObject* wall = Make("Wall", {0, 3, 10});
    // A quarter turn stands this mirror upright.
    wall->transform()->SetEulerAngles({-90, 0, 0});
    auto* wallRenderer = wall->AddComponent<MeshRenderer>();
    auto wallMaterial = std::make_shared<Material>();
    wallMaterial->textures["_ReflectionTex"] = nullptr;
    wallRenderer->materials = {wallMaterial};
    auto* second = wall->AddComponent<MirrorReflection>();

    // The wall must own a picture before the nested call, or there would be nothing to show that
    // it was kept.
    WillRender(viewer_, second);  // the wall's own picture from the main camera
    std::shared_ptr<RenderTexture> wallPicture = second->reflectionTexture();
    ASSERT_TRUE(wallPicture);
    const size_t before = draws_.size();
    // While the floor's reflection draws, the renderer asks the wall to reflect as well.
    onDraw_ = [&](Camera& c) {
        // Called directly, because WillRender would clear the current camera while the floor's
        // reflection is still being drawn.
        second->OnWillRenderObject();
        (void)c;
    };
    WillRender(viewer_);
    // The one new draw is the floor's. Without the guard, the wall would draw from inside it and
    // add another.
    EXPECT_EQ(draws_.size(), before + 1) << "no reflection of a reflection";
    // The wall must not have made a camera for the floor's reflection camera either.
    EXPECT_EQ(second->reflectionCameraCount(), 1);
    EXPECT_EQ(wallMaterial->GetTexture("_ReflectionTex"), wallPicture);
    EXPECT_EQ(reflective_->GetTexture("_ReflectionTex"), mirror_->reflectionTexture());
}

}  // namespace
}  // namespace paddock::test
