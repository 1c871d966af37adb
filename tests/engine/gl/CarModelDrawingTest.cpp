// The modelled cars on screen: a car from its model file, with its four wheels, seen from the
// front, the side and the rear against a plain background. The pictures are kept as
// artefacts; the car's pixels must fill the box its model's bounds project to and stay inside
// it, and its livery must show.
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/Model.h"

namespace paddock::test {
namespace {

using CarModelDrawing = RenderFixture;

constexpr Color kBackground{0.0f, 1.0f, 1.0f, 1.0f};  // no car part is cyan

// The car as the templates place it: the chassis, driver, helmet and steering wheel at the
// model's places, and the wheels at the wheel colliders' places.
GameObject* PlaceCar(Scene& scene, const std::string& name, Bounds& world) {
    auto car = Resources::Load<Model>("Cars/" + name);
    auto wheels = Resources::Load<Model>("Cars/Wheels");
    if (!car || !wheels) return nullptr;
    GameObject* root = scene.CreateGameObject(name);
    car->BuildRootsInto(root);
    const struct {
        const char* name;
        float x, z;
    } kWheels[] = {
        {"FL", -0.8f, 1.55f}, {"FR", 0.8f, 1.55f}, {"RL", -0.8f, -1.45f}, {"RR", 0.8f, -1.45f}};
    Vector3 lo = car->WorldBounds().min(), hi = car->WorldBounds().max();
    for (const auto& w : kWheels) {
        GameObject* go = scene.CreateGameObject(std::string(w.name) + "_Wheel", root->transform());
        go->transform()->SetLocalPosition({w.x, 0.05f, w.z});
        wheels->BuildInto(go, wheels->Find(w.z > 0 ? "FrontWheel" : "RearWheel"));
        lo = Vector3::Min(lo, {w.x - 0.2f, 0.05f - 0.33f, w.z - 0.33f});
        hi = Vector3::Max(hi, {w.x + 0.2f, 0.05f + 0.33f, w.z + 0.33f});
    }
    world.SetMinMax(lo, hi);
    return root;
}

// The screen box of a world box's corners.
void ScreenBox(const Camera& cam, const Bounds& b, float& x0, float& y0, float& x1, float& y1) {
    x0 = y0 = 1e9f;
    x1 = y1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
        Vector3 c{(i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                  (i & 4) ? b.max().z : b.min().z};
        Vector3 s = cam.WorldToScreenPoint(c);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
}

bool IsBackground(Color c) {
    return std::abs(c.r - kBackground.r) < 0.1f && std::abs(c.g - kBackground.g) < 0.1f &&
           std::abs(c.b - kBackground.b) < 0.1f;
}

TEST_F(CarModelDrawing, EachPlayerCarAndEachTeamsCarFromTheFrontSideAndRear) {
    if (!window_) GTEST_SKIP() << "no GL 3.3 here";
    scene_->CreateGameObject("Sun")->AddComponent<Light>()->transform()->SetLocalEulerAngles(
        {50, 30, 0});
    const struct {
        const char* name;
        Vector3 eye;
    } kViews[] = {{"front", {0.8f, 1.2f, 7.5f}},
                  {"side", {7.5f, 1.0f, 0.3f}},
                  {"rear", {-0.8f, 1.4f, -7.5f}}};
    // Team K's first car is opponent 2K - 1; the ninth team's second car is opponent 17.
    for (const char* carName :
         {"Sprint", "Falcon", "Apex", "Opponent1", "Opponent3", "Opponent5", "Opponent7",
          "Opponent9", "Opponent11", "Opponent13", "Opponent15", "Opponent17"}) {
        Bounds world;
        GameObject* car = PlaceCar(*scene_, carName, world);
        ASSERT_TRUE(car) << carName;
        for (const auto& v : kViews) {
            SCOPED_TRACE(std::string(carName) + " " + v.name);
            GameObject* camObject = AddCamera("Camera", v.eye, {0, 0.1f, 0});
            Camera* cam = camObject->GetComponent<Camera>();
            cam->clearFlags = Camera::ClearFlags::SolidColor;
            cam->backgroundColor = kBackground;
            Picture p = Draw(2);
            p.Save(std::string("car_") + carName + "_" + v.name + ".png");
            EXPECT_GT(p.Contrast(), 0.05f) << "the picture is blank";

            float x0, y0, x1, y1;
            ScreenBox(*cam, world, x0, y0, x1, y1);
            ASSERT_GT(x1 - x0, 40) << "the car is too small on screen to judge";
            // Inside the projected box most pixels are car; outside it (with a margin for the
            // bounds' rounding) there is none.
            int inside = 0, car_in = 0, outside_car = 0;
            for (int y = 0; y < p.height; y += 2) {
                for (int x = 0; x < p.width; x += 2) {
                    bool is_car = !IsBackground(p.At(x + 0.5f, y + 0.5f));
                    bool in = x >= x0 && x <= x1 && y >= y0 && y <= y1;
                    bool near = x >= x0 - 3 && x <= x1 + 3 && y >= y0 - 3 && y <= y1 + 3;
                    if (in) {
                        ++inside;
                        car_in += is_car;
                    } else if (!near) {
                        outside_car += is_car;
                    }
                }
            }
            EXPECT_EQ(outside_car, 0) << "car pixels outside the box its bounds project to";
            EXPECT_GT(car_in, inside * 0.25) << car_in << " of " << inside;
            scene_->DestroyImmediate(camObject);
        }
        scene_->DestroyImmediate(car);
    }
}

}  // namespace
}  // namespace paddock::test
