// The computer driver's view in a window: the speedway race under the autopilot through the
// chase camera with the view on. The picture must not be blank, and the view's colours must be
// where the camera projects the player's rays, its aim and the route, and gone when the view's
// lines are not drawn. The picture is kept in artefacts/ beside the other race pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GameOnScreen.h"
#include "RenderFixture.h"
#include "camera/DriverView.h"
#include "camera/PlayerCamera.h"
#include "engine/assembly/EngineAssembly.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/DebugLines.h"
#include "platform/render/TextMesh.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/WaypointCircuit.h"
#include "vehicle/OpponentControl.h"

namespace paddock::test {
namespace {

class DriverViewPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        game_ = GameOnScreen::Open(1280, 720, {.store = &store_});
        ASSERT_TRUE(game_.render) << game_.error;
        engine_ = game_.engine.get();
        render_ = game_.render;
        PlayerPrefs::SetInt("RaceType", 1);  // circuit
        PlayerPrefs::SetInt("Laps", 2);
        PlayerPrefs::SetInt("Opponents", 5);
        PlayerPrefs::SetInt(ProfileKeys::DriverView, 1);
        RaceManager::playerAutopilot = true;
        ASSERT_TRUE(engine_->LoadSceneNow("speedway"));
    }
    void TearDown() override {
        RaceManager::playerAutopilot = false;
        game_.engine.reset();
        game_.window.reset();
    }
    Picture Read() {
        Picture p;
        p.rgba = render_->ReadScreen(p.width, p.height);
        game_.window->Swap();
        return p;
    }

    /// The player's computer driver.
    OpponentControl* Driver() {
        GameObject* car = DriverView::CarInView(*engine_->scene());
        return car ? car->GetComponent<OpponentControl>() : nullptr;
    }
    /// Runs frames without drawing until `done` holds after one, at most up to frame `last`;
    /// whether it held.
    template <class F>
    bool RunUntil(F&& done, uint64_t last) {
        render_->SetDrawing(false);
        while (Time::frameCount() < last) {
            engine_->RunFrames(1);
            if (done()) return true;
        }
        return false;
    }
    static bool AnyHit(const OpponentControl* ai) {
        if (!ai) return false;
        for (const auto& ray : ai->sensorRays()) {
            if (ray.hit) return true;
        }
        return false;
    }

    /// Draws the last frame again with and without the view's lines and checks the view's
    /// colours where its parts project; the picture is saved as `name`.
    void DrawAndCheck(const std::string& name) {
        Scene& scene = *engine_->scene();
        render_->SetDrawing(true);
        render_->Render(scene);
        Picture on = Read();
        on.Save(name);
        EXPECT_GT(on.Contrast(), 0.05f);

        PlayerCamera* chase = scene.FindObjectOfType<PlayerCamera>();
        GameObject* car = DriverView::CarInView(scene);
        DebugLines* lines = scene.FindObjectOfType<DebugLines>();
        EXPECT_TRUE(chase && car && lines);
        if (!chase || !car || !lines) return;
        EXPECT_EQ(car->transform(), chase->target.get());
        Camera* camera = chase->GetComponent<Camera>();
        auto* ai = car->GetComponent<OpponentControl>();
        EXPECT_TRUE(ai && ai->enabled()) << "the autopilot drives the player's car";
        if (!ai) return;
        lines->SetEnabled(false);
        auto* view = scene.FindObjectOfType<DriverView>();
        TextMesh* label = view ? view->brakingLabel() : nullptr;
        EXPECT_TRUE(label);
        const bool labelShown = label && label->gameObject()->activeInHierarchy();
        if (labelShown) label->gameObject()->SetActive(false);
        render_->Render(scene);
        Picture off = Read();
        lines->SetEnabled(true);
        if (labelShown) label->gameObject()->SetActive(true);

        // A colour shows within a few pixels of where a point projects, with the view drawn
        // and not without it.
        auto shows = [&](Vector3 world, Color c, float r = 6) {
            const Vector3 s = camera->WorldToScreenPoint(world);
            if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= on.width || s.y >= on.height) return false;
            return on.ShareNear(c, s.x - r, s.y - r, 2 * r, 2 * r, 0.2f) >
                   off.ShareNear(c, s.x - r, s.y - r, 2 * r, 2 * r, 0.2f);
        };
        int free = 0, freeShown = 0, hit = 0, hitShown = 0;
        for (const OpponentControl::SensorRay& ray : ai->sensorRays()) {
            EXPECT_GT(ray.length, 0) << "a ray not cast";
            // Three quarters out is clear of the car's own body; the end may be too.
            if (ray.hit) {
                ++hit;
                hitShown +=
                    shows(ray.origin + ray.direction * (ray.distance * 0.75f),
                          DriverView::kHitColour) ||
                    shows(ray.origin + ray.direction * ray.distance, DriverView::kHitColour);
            } else {
                ++free;
                freeShown +=
                    shows(ray.origin + ray.direction * (ray.length * 0.75f),
                          DriverView::kFreeColour) ||
                    shows(ray.origin + ray.direction * ray.length, DriverView::kFreeColour);
            }
        }
        EXPECT_GE(freeShown + hitShown, 6) << free << " free rays, " << hit << " that hit";
        if (free > 0) {
            EXPECT_GT(freeShown, 0);
        }
        if (hit > 0) {
            EXPECT_GT(hitShown, 0);
        }
        EXPECT_TRUE(shows(ai->aimPoint(), DriverView::kAimColour)) << "no aim marker";
        auto* tracker = car->GetComponent<ProgressTracker>();
        auto* circuit = scene.FindObjectOfType<WaypointCircuit>();
        EXPECT_TRUE(tracker && circuit);
        if (tracker && circuit) {
            int routeShown = 0;
            for (float ahead : {10.0f, 20.0f, 40.0f}) {
                const Vector3 p = circuit->GetRoutePosition(tracker->progressDistance + ahead);
                routeShown += shows(p + Vector3::up() * 0.3f, DriverView::kRouteColour);
            }
            EXPECT_GE(routeShown, 2) << "the route does not show ahead of the car";
        }
        EXPECT_EQ(labelShown, ai->braking());
        if (ai->braking()) {
            EXPECT_TRUE(shows(label->transform()->position(), DriverView::kBrakingColour, 30))
                << "no BRAKING over the car";
        }
    }

    MemoryPreferencesStore store_;
    GameOnScreen game_;
    Engine* engine_ = nullptr;
    RenderSystem* render_ = nullptr;
};

TEST_F(DriverViewPicture, ShowsTheRaysAimAndRouteWhereTheyLie) {
    // Running up through the field the rays meet the cars it passes.
    ASSERT_TRUE(RunUntil([&] { return Time::frameCount() > 150 && AnyHit(Driver()); }, 580))
        << "no ray met anything in the first ten seconds";
    DrawAndCheck("camera_driver_view_hit.png");
    RunUntil([] { return false; }, 600);
    DrawAndCheck("camera_driver_view.png");

    // A wall put across the road just ahead: the forward ray meets it and the driver brakes.
    Transform* car = DriverView::CarInView(*engine_->scene())->transform();
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPositionAndRotation(
        car->position() + car->forward() * 6 + Vector3::up() * 0.5f, car->rotation());
    wall->AddComponent<BoxCollider>()->size = {6, 2, 0.5f};
    ASSERT_TRUE(RunUntil([&] { return Driver() && Driver()->braking(); }, 603))
        << "the forward ray did not see the wall";
    DrawAndCheck("camera_driver_view_braking.png");
}

}  // namespace
}  // namespace paddock::test
