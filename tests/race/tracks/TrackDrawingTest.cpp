// Every championship track as the renderer draws it: from over the grid, looking down the
// start straight, into its tightest bend, and from high above the whole lap. The pictures are kept
// as artefacts; the checks only see that road and grass are there, and that the ten laps look
// different from above.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Championship.h"
#include "camera/PlayerCamera.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/gl/RenderSystem.h"
#include "engine/sdl/PngWriter.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/GameObject.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "race/RaceManager.h"

namespace paddock::test {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top down

    /// Share of the pixels in a rectangle (fractions of the picture, from the bottom left)
    /// that pass `test`.
    template <class Test>
    float Share(float x0, float y0, float x1, float y1, Test test) const {
        int hits = 0, total = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
                ++total;
                hits += test(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f) ? 1 : 0;
            }
        }
        return total ? static_cast<float>(hits) / total : 0;
    }
};

bool Grey(float r, float g, float b) {
    float v = (r + g + b) / 3;
    return std::fabs(r - g) < 0.08f && std::fabs(g - b) < 0.1f && v > 0.08f && v < 0.6f;
}
bool Green(float r, float g, float b) {
    return g > r + 0.08f && g > b + 0.08f;
}

class TrackDrawing : public ::testing::TestWithParam<ChampionshipTrack> {};

TEST_P(TrackDrawing, RoadOnTheGridAndTheLapFromAbove) {
    const ChampionshipTrack& track = GetParam();
    // Without an X display, SDL draws into memory.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    SdlWindow::Options o;
    o.width = 640;
    o.height = 360;
    o.hidden = true;
    o.vsync = false;
    o.resizable = false;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(o, error);
    if (!window) GTEST_SKIP() << "no window on this machine: " << error;
    EngineOptions eo;
    eo.contentRoot = PADDOCK_CONTENT_DIR;
    Engine engine(eo);
    EngineAssembly::Systems built = EngineAssembly::Assemble(
        engine, {.input = false, .window = window.get(), .showFrames = false});
    RenderSystem* renderer = built.render;
    if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 core context on this machine: " << built.error;
    ASSERT_TRUE(engine.LoadSceneNow(track.scene));
    if (GameObject* ui = GameObject::Find("RaceUI")) ui->SetActive(false);
    GameObject* cam = GameObject::Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    if (auto* chase = cam->GetComponent<PlayerCamera>()) chase->SetEnabled(false);
    if (Transform* arrow = cam->transform()->Find("WaypointArrow"))
        arrow->gameObject()->SetActive(false);
    auto* lens = cam->GetComponent<Camera>();
    ASSERT_NE(lens, nullptr);
    lens->farClipPlane = 4000;

    auto shoot = [&](const std::string& name) {
        Picture pic;
        for (int i = 0; i < 3; ++i) {
            engine.RunFrame(1.0f / 60.0f);
            if (i < 2) window->Swap();
        }
        pic.rgba = renderer->ReadScreen(pic.width, pic.height);
        window->Swap();
        std::filesystem::create_directories(PADDOCK_ARTEFACT_DIR);
        PngWriter::Write(
            std::string(PADDOCK_ARTEFACT_DIR) + "/" + track.scene + "_" + name + ".png", pic.width,
            pic.height, pic.rgba, error);
        return pic;
    };

    // Behind the pole slot, a little up, looking down the straight.
    Transform* pole = GameObject::Find("Spawnpoints")->transform()->GetChild(0);
    cam->transform()->SetPosition(pole->position() - pole->forward() * 20.0f +
                                  Vector3::up() * 6.0f);
    cam->transform()->SetRotation(Quaternion::Euler(8, pole->eulerAngles().y, 0));
    Picture grid = shoot("grid");
    EXPECT_GT(grid.Share(0.4f, 0.0f, 0.6f, 0.15f, Grey), 0.6f) << "asphalt under the camera";

    // Straight down over the middle of the route, high enough for the whole lap.
    std::vector<Transform*> nodes = Scene::ActiveDescendants(GameObject::Find("Path")->transform());
    ASSERT_FALSE(nodes.empty());
    Vector3 lo = nodes[0]->position(), hi = lo;
    for (Transform* n : nodes) {
        Vector3 p = n->position();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // In the tightest bend, from behind and above the route, looking along it.
    size_t bend = 0;
    float most = 0;
    for (size_t k = 0; k < nodes.size(); ++k) {
        Vector3 a = nodes[(k + nodes.size() - 2) % nodes.size()]->position(),
                b = nodes[k]->position(), c = nodes[(k + 2) % nodes.size()]->position();
        float turn =
            Vector3::Angle(Vector3{b.x - a.x, 0, b.z - a.z}, Vector3{c.x - b.x, 0, c.z - b.z});
        if (turn > most) most = turn, bend = k;
    }
    Transform* apex = nodes[(bend + nodes.size() - 2) % nodes.size()];
    cam->transform()->SetPosition(apex->position() - apex->forward() * 25.0f +
                                  Vector3::up() * 8.0f);
    cam->transform()->SetRotation(Quaternion::Euler(12, apex->eulerAngles().y, 0));
    shoot("bend");

    float span = std::max((hi.x - lo.x) * 360 / 640, hi.z - lo.z) + 200;
    float height = span / 2 / std::tan(lens->fieldOfView * 3.14159265f / 360);
    cam->transform()->SetPosition((lo + hi) * 0.5f + Vector3::up() * height);
    cam->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    // The distance fog would hide the ground from this high up, and the depth buffer would
    // not tell the road from the ground under it without a nearer near plane.
    lens->nearClipPlane = 50;
    RenderSettings* look = RenderSettings::Find();
    if (!look) look = Scene::active()->CreateGameObject("Look")->AddComponent<RenderSettings>();
    look->fog = false;
    Picture above = shoot("above");
    EXPECT_GT(above.Share(0, 0, 1, 1, Green), 0.3f) << "grass and hills round the lap";
    EXPECT_GT(above.Share(0, 0, 1, 1, Grey), 0.004f) << "the road seen from above";
}

// Every venue mid-race from the chase camera and from high above, side by side: the ten must
// tell apart by their scenery, so each pair of pictures differs by a clear margin.
TEST(VenuePictures, TheTenDifferPairwiseFromAboveAndFromTheChaseCamera) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    SdlWindow::Options o;
    o.width = 480;
    o.height = 270;
    o.hidden = true;
    o.vsync = false;
    o.resizable = false;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(o, error);
    if (!window) GTEST_SKIP() << "no window on this machine: " << error;
    MemoryPreferencesStore store;
    EngineOptions eo;
    eo.contentRoot = PADDOCK_CONTENT_DIR;
    Engine engine(eo);
    EngineAssembly::Systems built = EngineAssembly::Assemble(
        engine, {.store = &store, .input = false, .window = window.get(), .showFrames = false});
    RenderSystem* renderer = built.render;
    if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 core context on this machine: " << built.error;
    RaceManager::playerAutopilot = true;
    std::vector<Picture> chase, above;
    for (const ChampionshipTrack& track : kChampionship) {
        PlayerPrefs::SetInt("RaceType", 1);
        PlayerPrefs::SetInt("Opponents", 17);
        ASSERT_TRUE(engine.LoadSceneNow(track.scene));
        // Mid-race: the field has left the grid and the chase camera follows the player.
        engine.RunFrames(420);
        auto shoot = [&](const std::string& name) {
            Picture pic;
            engine.RunFrame(1.0f / 60.0f);
            pic.rgba = renderer->ReadScreen(pic.width, pic.height);
            window->Swap();
            std::filesystem::create_directories(PADDOCK_ARTEFACT_DIR);
            PngWriter::Write(
                std::string(PADDOCK_ARTEFACT_DIR) + "/venue_" + track.scene + "_" + name + ".png",
                pic.width, pic.height, pic.rgba, error);
            return pic;
        };
        chase.push_back(shoot("chase"));
        std::printf("%s: %d draw calls, %d copies of scenery in the chase view\n", track.scene,
                    renderer->lastFrame().drawCalls, renderer->lastFrame().instances);
        GameObject* cam = GameObject::Find("Main Camera");
        ASSERT_NE(cam, nullptr);
        if (auto* follow = cam->GetComponent<PlayerCamera>()) follow->SetEnabled(false);
        if (GameObject* ui = GameObject::Find("RaceUI")) ui->SetActive(false);
        auto* lens = cam->GetComponent<Camera>();
        std::vector<Transform*> nodes =
            Scene::ActiveDescendants(GameObject::Find("Path")->transform());
        Vector3 lo = nodes[0]->position(), hi = lo;
        for (Transform* n : nodes) {
            lo = Vector3::Min(lo, n->position());
            hi = Vector3::Max(hi, n->position());
        }
        float span = std::max((hi.x - lo.x) * 270 / 480, hi.z - lo.z) + 300;
        lens->farClipPlane = 6000;
        lens->nearClipPlane = 50;
        cam->transform()->SetPosition(
            (lo + hi) * 0.5f +
            Vector3::up() * (span / 2 / std::tan(lens->fieldOfView * 3.14159265f / 360)));
        cam->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
        // The distance fog would wash out the ground from this high up.
        RenderSettings* look = RenderSettings::Find();
        if (!look) look = Scene::active()->CreateGameObject("Look")->AddComponent<RenderSettings>();
        look->fog = false;
        above.push_back(shoot("above"));
    }
    RaceManager::playerAutopilot = false;
    auto difference = [](const Picture& a, const Picture& b) {
        double sum = 0;
        for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
            if (i % 4 != 3) sum += std::abs(int{a.rgba[i]} - int{b.rgba[i]});
        return sum / (a.rgba.size() * 3 / 4) / 255;
    };
    for (size_t i = 0; i < kChampionship.size(); ++i) {
        for (size_t j = i + 1; j < kChampionship.size(); ++j) {
            // From above, grass and terrain fill most of every picture: the laps and their
            // scenery still part each pair by over 2.6 % in the measured runs.
            EXPECT_GT(difference(above[i], above[j]), 0.02)
                << kChampionship[i].scene << " and " << kChampionship[j].scene << " from above";
            EXPECT_GT(difference(chase[i], chase[j]), 0.03)
                << kChampionship[i].scene << " and " << kChampionship[j].scene << " chasing";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Season, TrackDrawing, ::testing::ValuesIn(kChampionship),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace paddock::test
