// Every team's car in the menu's own garage: the display cars (the three shapes in turn) take
// each team's livery and the garage camera is moved to the car's front, side and rear. The
// pictures are kept as artefacts. The car's pixels are found by drawing the same view again
// without the car: they must lie inside the box the car's meshes project to, cover much of
// it, and the garage around must be left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RenderFixture.h"
#include "career/MenuScript.h"
#include "career/PlayerData.h"
#include "platform/PlayerPrefs.h"
#include "platform/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/ui/UIInput.h"

namespace paddock::test {
namespace {

using GarageCars = RenderFixture;

constexpr int kTeams = 9;

// The screen box of every mesh's bounds under `car`, corner by corner.
struct ScreenBox {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool Contains(float x, float y, float margin) const {
        return x >= x0 - margin && x <= x1 + margin && y >= y0 - margin && y <= y1 + margin;
    }
};

ScreenBox Project(const Camera& cam, const GameObject& car) {
    ScreenBox box;
    for (MeshFilter* f : car.GetComponentsInChildren<MeshFilter>()) {
        if (!f->sharedMesh) continue;
        const Bounds& b = f->sharedMesh->bounds;
        for (int i = 0; i < 8; ++i) {
            Vector3 c{(i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                      (i & 4) ? b.max().z : b.min().z};
            Vector3 s = cam.WorldToScreenPoint(f->transform()->TransformPoint(c));
            box.x0 = std::min(box.x0, s.x);
            box.y0 = std::min(box.y0, s.y);
            box.x1 = std::max(box.x1, s.x);
            box.y1 = std::max(box.y1, s.y);
        }
    }
    return box;
}

bool Differs(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.06f;
}

// Shows or hides a display car's parts; the menu itself keeps the shown car's root active.
void ShowParts(GameObject* car, bool on) {
    for (Transform* part : car->transform()->children()) part->gameObject()->SetActive(on);
}

TEST_F(GarageCars, EachTeamsCarFromTheFrontSideAndRearInTheGarage) {
    if (!OpenWindow(1280, 720)) return;
    PlayerPrefs::DeleteAll();
    PlayerData::currency = 0;
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    engine_->RunFrames(1);
    GameObject* menuObject = GameObject::Find("Menu");
    MenuScript* menu = menuObject ? menuObject->GetComponent<MenuScript>() : nullptr;
    GameObject* cameraObject = GameObject::Find("MainCamera");
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_TRUE(menu && cameraObject && canvas);
    ASSERT_EQ(menu->menuCars.size(), 3u);
    Camera* cam = cameraObject->GetComponent<Camera>();
    // Into the garage as a new player: the profile, a sponsor, then the cars.
    auto press = [&](const char* name) {
        ASSERT_TRUE(UIInput::Press(name)) << name;
        engine_->RunFrames(1);
    };
    ASSERT_TRUE(UIInput::Press("PlayerName"));
    UIInput::TypeText("Mika Laine");
    UIInput::Submit();
    for (const char* b : {"Save", "ProfileNext", "Career", "Sponsor2Accept", "SponsorNext"})
        press(b);
    ASSERT_EQ(menu->menuState, MenuScript::MenuState::CarSelection);
    menu->shouldRotateCar = false;  // the box is projected from the pose that is drawn
    EXPECT_FALSE(menu->ShowTeamLivery(kTeams)) << "a team past the standings";

    // Eye and aim in the car's own axes (+z forward), clear of the garage's crew.
    const struct {
        const char* name;
        Vector3 eye, aim;
    } kViews[] = {{"front", {1.2f, 1.3f, 6.0f}, {0, 0.2f, 0.3f}},
                  {"side", {-6.2f, 1.2f, 0.2f}, {0, 0.2f, 0.1f}},
                  {"rear", {-1.4f, 1.5f, -6.0f}, {0, 0.2f, -0.3f}}};
    Color sideMean[kTeams];
    // The three shapes in turn, each in three teams' liveries.
    for (int shape = 0; shape < 3; ++shape) {
        if (shape > 0) press("Next");
        GameObject* car = menu->menuCars[shape].car.get();
        ASSERT_TRUE(car && car->activeInHierarchy());
        canvas->SetActive(false);  // the car and the garage alone
        // The price sign hangs over the car on the turntable; it is not part of the car.
        Transform* sign = car->transform()->Find("PriceSign");
        if (sign) sign->gameObject()->SetActive(false);
        for (int team = shape; team < kTeams; team += 3) {
            ASSERT_TRUE(menu->ShowTeamLivery(team)) << "team " << team + 1;

            for (const auto& v : kViews) {
                std::string shot = "garage_team" + std::to_string(team + 1) + "_" + v.name;
                SCOPED_TRACE(shot);
                cameraObject->transform()->SetPosition(car->transform()->TransformPoint(v.eye));
                cameraObject->transform()->LookAt(car->transform()->TransformPoint(v.aim));
                Picture p = Draw(2);
                EXPECT_TRUE(p.Save(shot + ".png"));
                EXPECT_GT(p.Contrast(), 0.05f) << "the picture is blank";

                // Without shadows the car changes only its own pixels.
                render_->SetShadowsEnabled(false);
                Picture with = Draw(2);
                ShowParts(car, false);
                Picture without = Draw(2);
                ShowParts(car, true);
                if (sign) sign->gameObject()->SetActive(false);
                render_->SetShadowsEnabled(true);

                ScreenBox box = Project(*cam, *car);
                ASSERT_GT(box.x1 - box.x0, 200) << "the car is too small on screen to judge";
                ASSERT_GT(box.x0, 0);
                ASSERT_LT(box.x1, p.width);
                int inside = 0, carInside = 0, carOutside = 0, shotInside = 0;
                double r = 0, g = 0, b = 0;
                for (int y = 0; y < p.height; y += 2) {
                    for (int x = 0; x < p.width; x += 2) {
                        Color empty = without.At(x + 0.5f, y + 0.5f);
                        Color drawn = with.At(x + 0.5f, y + 0.5f);
                        bool isCar = Differs(drawn, empty);
                        if (box.Contains(x, y, 0)) {
                            ++inside;
                            carInside += isCar;
                            shotInside += Differs(p.At(x + 0.5f, y + 0.5f), empty);
                            if (isCar) r += drawn.r, g += drawn.g, b += drawn.b;
                        } else if (!box.Contains(x, y, 4)) {
                            carOutside += isCar;
                        }
                    }
                }
                EXPECT_EQ(carOutside, 0) << "car pixels outside the box its meshes project to";
                EXPECT_GT(carInside, inside * 0.25) << carInside << " of " << inside;
                EXPECT_GT(shotInside, inside * 0.25) << "the shot with shadows lacks the car";
                if (std::string(v.name) == "side" && carInside > 0)
                    sideMean[team] = {static_cast<float>(r / carInside),
                                      static_cast<float>(g / carInside),
                                      static_cast<float>(b / carInside), 1};
            }
        }
        if (sign) sign->gameObject()->SetActive(true);
        canvas->SetActive(true);
    }
    // Each team's livery shows: no two teams' cars look alike from the side.
    for (int a = 0; a < kTeams; ++a) {
        for (int b = a + 1; b < kTeams; ++b) {
            EXPECT_TRUE(Differs(sideMean[a], sideMean[b]))
                << "teams " << a + 1 << " and " << b + 1 << " look alike";
        }
    }
    PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace paddock::test
