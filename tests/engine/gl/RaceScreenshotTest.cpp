// The speedway race in the window: at the countdown and mid-race from a chase camera and a
// cockpit camera, and with the pause panel open. Each picture must not be blank, the HUD's
// texts must be drawn where their rectangles are, and the player's car must be where the
// camera projects it. The pictures are kept in artefacts/ to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "engine/assembly/EngineAssembly.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Display.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkidMarks.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/RaceManager.h"

namespace paddock::test {
namespace {

// Keeps a camera behind the car tagged "Player" after every frame, as a chase camera does.
class BehindPlayer : public Component {
  public:
    void LateUpdate() override {
        GameObject* player = GameObject::FindWithTag("Player");
        if (!player) return;
        Transform* t = player->transform();
        Vector3 back = t->forward();
        back.y = 0;
        back = back.normalized();
        transform()->SetPosition(t->position() - back * 6.0f + Vector3{0, 2.2f, 0});
        transform()->LookAt(t->position() + Vector3{0, 0.7f, 0});
    }
};

class RaceScreens : public ::testing::Test {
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

        chase_ = scene_->CreateGameObject("ChaseCamera")->AddComponent<Camera>();
        chase_->gameObject()->AddComponent<BehindPlayer>();
        chase_->farClipPlane = 1500;
        chase_->depth = 10;  // over the scene's own cameras
    }
    void TearDown() override {
        RaceManager::playerAutopilot = false;
        engine_.reset();
        window_.reset();
    }

    /// Runs frames without drawing, then draws one.
    Picture Run(int frames) {
        render_->SetDrawing(false);
        engine_->RunFrames(frames - 1);
        render_->SetDrawing(true);
        engine_->RunFrames(1);
        Picture p;
        p.rgba = render_->ReadScreen(p.width, p.height);
        window_->Swap();
        return p;
    }
    /// The same frame drawn again (nothing moves), e.g. after hiding something.
    Picture Redraw() {
        render_->Render(*scene_);
        Picture p;
        p.rgba = render_->ReadScreen(p.width, p.height);
        window_->Swap();
        return p;
    }

    GameObject* Player() const { return GameObject::FindWithTag("Player"); }

    void SetCarVisible(bool visible) {
        for (MeshRenderer* r : Player()->GetComponentsInChildren<MeshRenderer>(true))
            r->SetEnabled(visible);
    }

    /// The car shows where the camera projects it: hiding it changes the pixels there, and
    /// hardly anything far from it.
    void ExpectCarAtItsProjection(const Camera& cam, const Picture& shown, float radius) {
        SetCarVisible(false);
        Picture hidden = Redraw();
        SetCarVisible(true);
        Vector3 s = cam.WorldToScreenPoint(Player()->transform()->position() + Vector3{0, 0.3f, 0});
        ASSERT_GT(s.z, 0) << "the car is behind the camera";
        auto changed = [&](float x0, float y0, float w, float h) {
            int n = 0, total = 0;
            for (int y = static_cast<int>(y0); y < y0 + h; y += 2) {
                for (int x = static_cast<int>(x0); x < x0 + w; x += 2) {
                    if (x < 0 || y < 0 || x >= shown.width || y >= shown.height) continue;
                    Color a = shown.At(x, y), b = hidden.At(x, y);
                    ++total;
                    if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.1f)
                        ++n;
                }
            }
            return total ? static_cast<float>(n) / total : 0.0f;
        };
        EXPECT_GT(changed(s.x - radius, s.y - radius, 2 * radius, 2 * radius), 0.2f)
            << "the car is not drawn at its projection (" << s.x << ", " << s.y << ")";
        // The top strip of the picture (sky and distance) does not hold the car.
        EXPECT_LT(changed(0, shown.height - 60.0f, static_cast<float>(shown.width), 60), 0.01f);
    }

    /// A HUD text is drawn inside its rectangle: some pixels there differ from the
    /// picture drawn with the text hidden.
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
        int n = 0;
        for (int y = static_cast<int>(r.y); y < r.y + r.height; ++y) {
            for (int x = static_cast<int>(r.x); x < r.x + r.width; ++x) {
                Color a = shown.At(x, y), b = hidden.At(x, y);
                if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.3f) ++n;
            }
        }
        EXPECT_GT(n, 20) << objectName << " (\"" << saved << "\") is not drawn in its rectangle";
    }

    MemoryPreferencesStore store_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Engine> engine_;
    RenderSystem* render_ = nullptr;
    Scene* scene_ = nullptr;
    Camera* chase_ = nullptr;
};

TEST_F(RaceScreens, CountdownFromTheChaseCamera) {
    Picture p = Run(250);  // 4.2 s: the countdown shows 3
    p.Save("race_countdown_chase.png");
    EXPECT_GT(p.Contrast(), 0.05f);
    ExpectCarAtItsProjection(*chase_, p, 40);
    ExpectTextDrawn("Countdown", p);
    ExpectTextDrawn("Speed", p);
}

TEST_F(RaceScreens, TheGridAtTheStartCastsShadowsOnTheRoad) {
    Run(120);  // the cars stand on the grid
    Transform* player = Player()->transform();
    Vector3 ahead = player->forward();
    ahead.y = 0;
    ahead = ahead.normalized();
    // From high in front of the pole, down the grid.
    Camera* cam = scene_->CreateGameObject("GridCamera")->AddComponent<Camera>();
    cam->depth = 20;
    cam->farClipPlane = 1500;
    cam->transform()->SetPosition(player->position() + ahead * 14.0f + Vector3{0, 9, 0});
    cam->transform()->LookAt(player->position() - ahead * 25.0f);
    const DisplaySettings saved = Display::current();
    DisplaySettings d = saved;
    d.quality = DisplaySettings::Quality::Medium;
    Display::Apply(d);
    Picture shadowed = Redraw();
    shadowed.Save("race_grid_shadows.png");
    d.quality = DisplaySettings::Quality::Low;
    Display::Apply(d);
    Picture plain = Redraw();
    plain.Save("race_grid_low.png");
    Display::Apply(saved);
    EXPECT_GT(shadowed.Contrast(), 0.05f);
    // The cars' shadows darken the road round them: many pixels, each by a clear step.
    int darker = 0, total = 0;
    for (int y = 0; y < shadowed.height * 2 / 3; y += 2) {
        for (int x = 0; x < shadowed.width; x += 2) {
            Color a = shadowed.At(x, y), b = plain.At(x, y);
            ++total;
            if ((b.r + b.g + b.b) - (a.r + a.g + a.b) > 0.3f) ++darker;
        }
    }
    EXPECT_GT(darker, total / 100) << "no shadows on the grid";
}

TEST_F(RaceScreens, BrakeLightsAndNitroFlamesShowBehindTheCar) {
    Picture dark = Run(250);
    GameObject* player = Player();
    Transform* lights = player->transform()->Find("BrakeLights");
    Transform* flame = player->transform()->Find("NitroGroup/NitroFlameLeft");
    ASSERT_TRUE(lights && flame);
    auto changedNear = [&](const Picture& a, const Picture& b, Vector3 world) {
        Vector3 s = chase_->WorldToScreenPoint(world);
        int n = 0;
        for (int y = static_cast<int>(s.y) - 25; y < s.y + 25; ++y) {
            for (int x = static_cast<int>(s.x) - 25; x < s.x + 25; ++x) {
                Color ca = a.At(x, y), cb = b.At(x, y);
                if (std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b) > 0.2f)
                    ++n;
            }
        }
        return n;
    };
    lights->gameObject()->SetActive(false);
    Picture off = Redraw();
    lights->gameObject()->SetActive(true);
    Picture on = Redraw();
    on.Save("race_brake_lights.png");
    EXPECT_GT(changedNear(on, off, lights->position()), 10) << "the brake light does not show";
    Color lit = on.At(chase_->WorldToScreenPoint(lights->position()).x,
                      chase_->WorldToScreenPoint(lights->position()).y);
    EXPECT_GT(lit.r, 0.7f);
    EXPECT_LT(lit.g, 0.4f);

    auto* ps = flame->gameObject()->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    flame->parent()->gameObject()->SetActive(true);  // as the car does when nitro burns
    ps->Clear();
    Picture noFlame = Redraw();
    ps->Emit(40);
    ps->Simulate(0.05f);
    Picture flaming = Redraw();
    flaming.Save("race_nitro_flame.png");
    EXPECT_GT(changedNear(flaming, noFlame, flame->position()), 10)
        << "the nitro flame does not show: " << ps->particleCount() << " particles, flame at "
        << chase_->WorldToScreenPoint(flame->position()).x << ", "
        << chase_->WorldToScreenPoint(flame->position()).y;
    (void)dark;
}

TEST_F(RaceScreens, MidRaceFromTheChaseAndCockpitCameras) {
    Picture chase = Run(900);  // 15 s: racing
    chase.Save("race_mid_chase.png");
    EXPECT_GT(chase.Contrast(), 0.05f);
    ExpectCarAtItsProjection(*chase_, chase, 40);
    ExpectTextDrawn("Lap", chase);
    ExpectTextDrawn("Rank", chase);

    // The cockpit camera rides on the car, above the driver's helmet, looking ahead.
    GameObject* player = Player();
    Transform* helmet = player->transform()->Find("Helmet");
    ASSERT_TRUE(helmet);
    GameObject* cockpitGo = scene_->CreateGameObject("CockpitCamera", player->transform());
    cockpitGo->transform()->SetLocalPosition(helmet->localPosition() + Vector3{0, 0.25f, 0.1f});
    cockpitGo->transform()->SetLocalRotation(Quaternion::Euler(6, 0, 0));
    auto* cockpit = cockpitGo->AddComponent<Camera>();
    cockpit->nearClipPlane = 0.05f;
    cockpit->depth = 11;
    chase_->SetEnabled(false);
    Picture inside = Run(2);
    inside.Save("race_mid_cockpit.png");
    EXPECT_GT(inside.Contrast(), 0.05f);
    ExpectTextDrawn("Speed", inside);
    // From the cockpit the car's nose fills the lower middle of the picture.
    SetCarVisible(false);
    Picture noCar = Redraw();
    SetCarVisible(true);
    int changed = 0, total = 0;
    for (int y = 0; y < inside.height / 3; y += 2) {
        for (int x = inside.width / 3; x < 2 * inside.width / 3; x += 2) {
            Color a = inside.At(x, y), b = noCar.At(x, y);
            ++total;
            if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.1f)
                ++changed;
        }
    }
    EXPECT_GT(static_cast<float>(changed) / total, 0.05f) << "no car seen from the cockpit";
}

TEST_F(RaceScreens, SkidMarksAfterASpin) {
    Run(600);  // 10 s: racing
    GameObject* player = Player();
    ASSERT_TRUE(player);
    auto* body = player->GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    const Vector3 from = player->transform()->position();
    Vector3 heading = body->velocity();
    heading.y = 0;
    ASSERT_GT(heading.magnitude(), 15.0f) << "the car is not racing yet";
    heading = heading.normalized();
    body->SetAngularVelocity({0, 6, 0});  // flicked into a spin
    Run(75);

    // From above the stretch the car spun along.
    const Vector3 middle = from + heading * 15.0f;
    GameObject* overGo = scene_->CreateGameObject("OverheadCamera");
    overGo->transform()->SetPosition(middle + Vector3{0, 30, 0} - heading * 8.0f);
    overGo->transform()->LookAt(middle);
    auto* over = overGo->AddComponent<Camera>();
    over->farClipPlane = 500;
    over->depth = 12;
    chase_->SetEnabled(false);
    Picture marked = Run(2);
    marked.Save("race_skid_marks_after_spin.png");
    EXPECT_GT(marked.Contrast(), 0.03f);

    SkidMarks* marks = scene_->FindObjectOfType<SkidMarks>();
    ASSERT_TRUE(marks) << "the spin laid no marks";
    EXPECT_GT(marks->QuadCount(Time::time()), 20);
    marks->SetEnabled(false);
    Picture clean = Redraw();
    marks->SetEnabled(true);
    int darker = 0, lighter = 0;
    for (int y = 0; y < marked.height; y += 2) {
        for (int x = 0; x < marked.width; x += 2) {
            Color a = marked.At(x, y), b = clean.At(x, y);
            float d = (a.r + a.g + a.b - b.r - b.g - b.b) / 3;
            darker += d < -0.08f;
            lighter += d > 0.08f;
        }
    }
    EXPECT_GT(darker, 150) << "the marks do not show darker on the road";
    EXPECT_LT(lighter, darker / 20) << "the marks lighten the road";
}

TEST_F(RaceScreens, PausePanelOverTheRace) {
    Run(420);
    // Escape is the back key, which pauses the race.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    Picture p = Run(3);
    p.Save("race_pause_panel.png");
    GameObject* panel = GameObject::Find("PausePanel");
    ASSERT_TRUE(panel) << "the race did not pause";
    EXPECT_GT(p.Contrast(), 0.02f);
    ExpectTextDrawn("Title", p);
    paddock::Rect r = panel->GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_GT(r.width, 100);
}

}  // namespace
}  // namespace paddock::test
