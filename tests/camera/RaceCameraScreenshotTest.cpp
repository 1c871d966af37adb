// The speedway race in a window through the race's own cameras: the chase camera at the
// countdown and mid-race, the cockpit camera after the camera button, the pause panel, and
// the wet pit-lane floor showing its reflection. Each picture must not be blank; the HUD, the
// player's car, the waypoint arrow and the reflection must be where they belong. The pictures
// are kept in artefacts/ to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "RenderFixture.h"
#include "camera/CameraSwitcher.h"
#include "camera/MirrorReflection.h"
#include "camera/PlayerCamera.h"
#include "camera/RacerName.h"
#include "engine/assembly/EngineAssembly.h"
#include "platform/Mathf.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/RaceManager.h"
#include "vehicle/Car_Controller.h"

namespace paddock::test {
namespace {

float Diff(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

/// Share of the sampled pixels in a rectangle (bottom-left origin) that differ.
float Changed(const Picture& a, const Picture& b, float x0, float y0, float w, float h,
              float threshold = 0.1f) {
    int n = 0, total = 0;
    for (int y = static_cast<int>(y0); y < y0 + h; y += 2) {
        for (int x = static_cast<int>(x0); x < x0 + w; x += 2) {
            if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
            ++total;
            if (Diff(a.At(x, y), b.At(x, y)) > threshold) ++n;
        }
    }
    return total ? static_cast<float>(n) / total : 0.0f;
}

class RaceCameras : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        SdlWindow::Options o;
        o.hidden = true;
        o.vsync = false;
        o.resizable = false;
        window_ = SdlWindow::Open(o, error);
        ASSERT_TRUE(window_) << error;
        EngineOptions eo;
        eo.contentRoot = PADDOCK_CONTENT_DIR;
        engine_ = std::make_unique<Engine>(eo);
        // Each picture is read before the swap.
        EngineAssembly::Systems built = EngineAssembly::Assemble(
            *engine_, {.store = &store_, .window = window_.get(), .showFrames = false});
        ASSERT_TRUE(built.render) << built.error;
        render_ = built.render;

        PlayerPrefs::SetInt("RaceType", 1);  // circuit
        PlayerPrefs::SetInt("Laps", 2);
        PlayerPrefs::SetInt("Opponents", 5);
        RaceManager::playerAutopilot = true;
        ASSERT_TRUE(engine_->LoadSceneNow("speedway"));
        scene_ = engine_->scene();
        PlayerCamera* chase = scene_->FindObjectOfType<PlayerCamera>();
        ASSERT_TRUE(chase && chase->GetComponent<Camera>()) << "no chase camera";
        chase_ = chase->GetComponent<Camera>();
    }
    void TearDown() override {
        RaceManager::playerAutopilot = false;
        engine_.reset();
        window_.reset();
    }

    /// Runs frames without drawing, then draws one.
    Picture Run(int frames) {
        render_->SetDrawing(false);
        if (frames > 1) engine_->RunFrames(frames - 1);
        render_->SetDrawing(true);
        engine_->RunFrames(1);
        return Read();
    }
    /// The same frame drawn again (nothing moves), e.g. after hiding something.
    Picture Redraw() {
        render_->Render(*scene_);
        return Read();
    }
    Picture Read() {
        Picture p;
        p.rgba = render_->ReadScreen(p.width, p.height);
        window_->Swap();
        return p;
    }

    GameObject* Player() const { return GameObject::FindWithTag("Player"); }

    void SetVisible(GameObject* go, bool visible) {
        for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>(true))
            r->SetEnabled(visible);
    }

    /// Hiding `go` changes the pixels around where `cam` projects `world`.
    float ShareChangedWhenHidden(GameObject* go, const Camera& cam, Vector3 world,
                                 const Picture& shown, float radius) {
        SetVisible(go, false);
        Picture hidden = Redraw();
        SetVisible(go, true);
        Vector3 s = cam.WorldToScreenPoint(world);
        EXPECT_GT(s.z, 0) << go->name << " is behind the camera";
        return Changed(shown, hidden, s.x - radius, s.y - radius, 2 * radius, 2 * radius);
    }

    void ExpectTextDrawn(const std::string& objectName, const Picture& shown) {
        GameObject* go = GameObject::Find(objectName);
        ASSERT_TRUE(go) << objectName;
        auto* text = go->GetComponent<Text>();
        ASSERT_TRUE(text);
        ASSERT_FALSE(text->text.empty()) << objectName << " shows nothing";
        paddock::Rect r = go->GetComponent<RectTransform>()->GetScreenRect();
        std::string saved = text->text;
        text->text.clear();
        Picture hidden = Redraw();
        text->text = saved;
        // Every other pixel is sampled: a short text in a wide box changes a few of them.
        EXPECT_GT(Changed(shown, hidden, r.x, r.y, r.width, r.height, 0.3f) * (r.width / 2) *
                      (r.height / 2),
                  5)
            << objectName << " (\"" << saved << "\") is not drawn in its rectangle";
    }

    MemoryPreferencesStore store_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Engine> engine_;
    RenderSystem* render_ = nullptr;
    Scene* scene_ = nullptr;
    Camera* chase_ = nullptr;
};

TEST_F(RaceCameras, CountdownFromTheChaseCamera) {
    Picture p = Run(250);  // 4.2 s: the countdown runs
    p.Save("camera_countdown_chase.png");
    EXPECT_GT(p.Contrast(), 0.05f);
    ASSERT_TRUE(Player());
    ASSERT_TRUE(chase_->enabled());
    ASSERT_EQ(chase_->GetComponent<PlayerCamera>()->target.get(), Player()->transform());
    // The camera trails the car: the car sits in the lower middle of the picture.
    Vector3 s = chase_->WorldToScreenPoint(Player()->transform()->position());
    EXPECT_GT(s.x, p.width * 0.35f);
    EXPECT_LT(s.x, p.width * 0.65f);
    EXPECT_LT(s.y, p.height * 0.6f);
    EXPECT_GT(
        ShareChangedWhenHidden(Player(), *chase_,
                               Player()->transform()->position() + Vector3{0, 0.3f, 0}, p, 40),
        0.2f)
        << "the car is not drawn where the camera projects it";
    GameObject* arrow = GameObject::Find("WaypointArrow");
    ASSERT_TRUE(arrow);
    EXPECT_GT(ShareChangedWhenHidden(arrow, *chase_, arrow->transform()->position(), p, 25), 0.05f)
        << "the waypoint arrow does not show";
    ExpectTextDrawn("Countdown", p);
    ExpectTextDrawn("Speed", p);
    // The cars ahead on the grid carry their labels.
    int labelled = 0;
    for (RacerName* label : scene_->FindObjectsOfType<RacerName>()) {
        if (label->target.get() != Player() && !label->GetComponent<TextMesh>()->text.empty())
            ++labelled;
    }
    EXPECT_GT(labelled, 0);
}

TEST_F(RaceCameras, MidRaceFromTheChaseThenTheCockpitCamera) {
    Picture chase = Run(900);  // 15 s: racing
    chase.Save("camera_mid_chase.png");
    EXPECT_GT(chase.Contrast(), 0.05f);
    EXPECT_GT(
        ShareChangedWhenHidden(Player(), *chase_,
                               Player()->transform()->position() + Vector3{0, 0.3f, 0}, chase, 40),
        0.2f);
    ExpectTextDrawn("Lap", chase);
    ExpectTextDrawn("Rank", chase);

    // The on-screen camera button switches to the cockpit.
    GameObject* button = GameObject::Find("Camera_UI");
    ASSERT_TRUE(button);
    button->GetComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(CameraSwitcher::instance);
    EXPECT_TRUE(CameraSwitcher::instance->CameraChanged);
    Transform* cockpitT = Player()->transform()->Find("CockpitCamera");
    ASSERT_TRUE(cockpitT);
    auto* cockpit = cockpitT->gameObject()->GetComponent<Camera>();
    EXPECT_TRUE(cockpit->enabled());
    EXPECT_FALSE(chase_->enabled());
    Picture inside = Run(2);
    inside.Save("camera_mid_cockpit.png");
    EXPECT_GT(inside.Contrast(), 0.05f);
    EXPECT_FALSE(GameObject::Find("WaypointArrow")) << "the arrow goes with the chase camera";
    ExpectTextDrawn("Lap", inside);
    // From the cockpit the car's nose fills the lower middle of the picture.
    SetVisible(Player(), false);
    Picture noCar = Redraw();
    SetVisible(Player(), true);
    EXPECT_GT(
        Changed(inside, noCar, inside.width / 3.0f, 0, inside.width / 3.0f, inside.height / 3.0f),
        0.05f)
        << "no car seen from the cockpit";
    // Ahead the view is the track's: the body stays below the eye, and only the halo, which
    // frames the view as it does a driver's, crosses the upper half.
    Transform* halo = Player()->transform()->Find("Body/Halo");
    ASSERT_TRUE(halo);
    SetVisible(Player(), false);
    SetVisible(halo->gameObject(), true);
    Picture onlyHalo = Redraw();
    SetVisible(Player(), true);
    const float top = inside.height / 2.0f;
    EXPECT_LT(Changed(onlyHalo, noCar, 0, top, inside.width, top), 0.5f);
    EXPECT_GT(Changed(onlyHalo, noCar, 0, top, inside.width, top), 0.02f) << "no halo";
    EXPECT_LT(Changed(inside, onlyHalo, 0, top, inside.width, top), 0.03f)
        << "the car's body covers the view ahead";

    // The steering wheel and the driver's hands low in the middle, turning with the steering.
    Transform* wheel = Player()->transform()->Find("SteeringWheel");
    ASSERT_TRUE(wheel);
    Vector3 w = cockpit->WorldToScreenPoint(wheel->position());
    EXPECT_GT(w.z, cockpit->nearClipPlane);
    EXPECT_GT(w.y, 0);
    EXPECT_LT(w.y, inside.height * 0.3f);
    EXPECT_GT(ShareChangedWhenHidden(wheel->gameObject(), *cockpit, wheel->position(), inside, 30),
              0.1f)
        << "the steering wheel is not drawn";
    auto* car = Player()->GetComponent<Car_Controller>();
    ASSERT_TRUE(car && car->FR_WheelCollider);
    const float turned = Mathf::DeltaAngle(
        0, (Quaternion::Inverse(Player()->transform()->rotation()) * wheel->rotation())
               .eulerAngles()
               .z);
    EXPECT_NEAR(turned, car->FR_WheelCollider->steerAngle * -2, 0.5f);

    // Both mirrors are in view and show the rear view drawn into them, not their bare glass.
    GameObject* mirrors = GameObject::Find("CockpitMirrors");
    ASSERT_TRUE(mirrors && mirrors->activeInHierarchy()) << "the live mirrors are off";
    for (const char* name : {"MirrorLeft", "MirrorRight"}) {
        SCOPED_TRACE(name);
        Transform* face = mirrors->transform()->Find(name);
        ASSERT_TRUE(face);
        EXPECT_LT(face->up().z, -0.9f) << "the face looks backwards";
        Vector3 m = cockpit->WorldToScreenPoint(face->position());
        ASSERT_GT(m.z, 0);
        EXPECT_GT(m.x, 0);
        EXPECT_LT(m.x, inside.width);
        auto* mirror = face->gameObject()->GetComponent<MirrorReflection>();
        ASSERT_TRUE(mirror);
        // The bare glass: the reflection switched off and its picture replaced by white.
        auto* renderer = face->gameObject()->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->sharedMaterial() &&
                    renderer->sharedMaterial()->HasTexture("_ReflectionTex"));
        auto saved = renderer->sharedMaterial()->GetTexture("_ReflectionTex");
        ASSERT_TRUE(saved) << "nothing drawn into the mirror";
        auto white = std::make_shared<Texture2D>(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) white->SetPixel(x, y, Color::white());
        mirror->SetEnabled(false);
        renderer->sharedMaterial()->SetTexture("_ReflectionTex", white);
        Picture bare = Redraw();
        renderer->sharedMaterial()->SetTexture("_ReflectionTex", saved);
        mirror->SetEnabled(true);
        EXPECT_GT(Changed(inside, bare, m.x - 6, m.y - 3, 12, 6), 0.3f)
            << "the mirror shows no reflection";
    }

    button->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(chase_->enabled());
    EXPECT_FALSE(cockpit->enabled());
    EXPECT_FALSE(CameraSwitcher::instance->CameraChanged);
}

TEST_F(RaceCameras, PausePanelOverTheRace) {
    Run(420);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    Picture p = Run(3);
    p.Save("camera_pause_panel.png");
    GameObject* panel = GameObject::Find("PausePanel");
    ASSERT_TRUE(panel) << "the race did not pause";
    EXPECT_TRUE(chase_->enabled());
    EXPECT_GT(p.Contrast(), 0.02f);
    ExpectTextDrawn("Title", p);
}

TEST_F(RaceCameras, WetPitLaneFloorReflectsWhatStandsOnIt) {
    Run(250);  // past the scene's fade-in
    MirrorReflection* mirror = nullptr;
    for (MirrorReflection* m : scene_->FindObjectsOfType<MirrorReflection>()) mirror = m;
    ASSERT_TRUE(mirror) << "no mirror surface in the speedway";
    Transform* floor = mirror->transform();
    const Vector3 c = floor->position();
    const float top = c.y + floor->lossyScale().y / 2;
    // A red block floating over the floor, and a camera looking down at both.
    GameObject* block = scene_->CreateGameObject("RedBlock");
    block->transform()->SetPosition(c + Vector3{0, 2.5f, 0});
    auto red = std::make_shared<Material>();
    red->color = {0.9f, 0.1f, 0.1f, 1};
    red->SetFloat("_Emission", 1);
    block->AddComponent<MeshRenderer>()->materials = {red};
    GameObject* camGo = scene_->CreateGameObject("PitCamera");
    const Vector3 side = floor->right() * 4.0f;
    camGo->transform()->SetPosition(c - floor->forward() * 12.0f + side + Vector3{0, 5, 0});
    camGo->transform()->LookAt(c + Vector3{0, 0.3f, 0});
    auto* cam = camGo->AddComponent<Camera>();
    cam->depth = 20;
    cam->farClipPlane = 800;

    Picture p = Run(2);
    p.Save("camera_pit_lane_mirror.png");
    EXPECT_GT(p.Contrast(), 0.03f);
    ASSERT_TRUE(mirror->reflectionTexture());
    EXPECT_NE(mirror->reflectionCameraFor(*cam), nullptr);
    // The block's mirror image lies below the floor's top by as much as the block stands above.
    const Vector3 image = block->transform()->position() - Vector3{0, 2 * (2.5f - (top - c.y)), 0};
    Vector3 s = cam->WorldToScreenPoint(image);
    ASSERT_GT(s.z, 0);
    Color seen = p.At(s.x, s.y);
    EXPECT_GT(seen.r, seen.g + 0.15f)
        << "no red in the floor under the block (" << s.x << ", " << s.y << ")";
    // Without the mirror the floor shows plain concrete there.
    mirror->SetEnabled(false);
    Picture plain = Redraw();
    plain.Save("camera_pit_lane_plain.png");
    Color dry = plain.At(s.x, s.y);
    EXPECT_LT(dry.r, dry.g + 0.1f);
    EXPECT_GT(Changed(p, plain, s.x - 15, s.y - 15, 30, 30), 0.3f);
}

}  // namespace
}  // namespace paddock::test
