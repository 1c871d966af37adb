// The speedway as the renderer draws it from the track's own camera over the grid: asphalt
// ahead, grass beside it, sky above. The picture is kept as an artefact.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "camera/PlayerCamera.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/gl/RenderSystem.h"
#include "engine/sdl/PngWriter.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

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
bool Sky(float r, float g, float b) {
    return b > r + 0.08f && b > 0.4f && g > 0.3f;
}

TEST(SpeedwayDrawing, AsphaltAheadGrassBesideSkyAbove) {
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
    // The picture is read before the swap.
    EngineAssembly::Systems built = EngineAssembly::Assemble(
        engine, {.input = false, .window = window.get(), .showFrames = false});
    RenderSystem* renderer = built.render;
    if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 core context on this machine: " << built.error;
    ASSERT_TRUE(engine.LoadSceneNow("speedway"));
    // The race screen is drawn over the view; this looks at the track alone.
    if (GameObject* ui = GameObject::Find("RaceUI")) ui->SetActive(false);
    // The race's chase camera waits for a car; park it over the grid instead, looking down it.
    GameObject* cam = GameObject::Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    if (auto* chase = cam->GetComponent<PlayerCamera>()) chase->SetEnabled(false);
    if (Transform* arrow = cam->transform()->Find("WaypointArrow"))
        arrow->gameObject()->SetActive(false);
    GameObject* slot = GameObject::Find("Spawnpoints");
    ASSERT_NE(slot, nullptr);
    ASSERT_GT(slot->transform()->childCount(), 0);
    Transform* first = slot->transform()->GetChild(0);
    cam->transform()->SetPosition(first->position() - first->forward() * 20.0f +
                                  Vector3::up() * 6.0f);
    cam->transform()->SetRotation(Quaternion::Euler(8, first->eulerAngles().y, 0));
    Picture pic;
    for (int i = 0; i < 3; ++i) {
        engine.RunFrame(1.0f / 60.0f);
        if (i < 2) window->Swap();
    }
    pic.rgba = renderer->ReadScreen(pic.width, pic.height);
    window->Swap();
    ASSERT_EQ(pic.rgba.size(), static_cast<size_t>(pic.width) * pic.height * 4);
    std::filesystem::create_directories(PADDOCK_ARTEFACT_DIR);
    PngWriter::Write(std::string(PADDOCK_ARTEFACT_DIR) + "/speedway_grid.png", pic.width,
                     pic.height, pic.rgba, error);

    EXPECT_GT(pic.Share(0.4f, 0.0f, 0.6f, 0.15f, Grey), 0.8f) << "asphalt under the camera";
    EXPECT_GT(pic.Share(0.0f, 0.0f, 1.0f, 0.5f, Green), 0.15f) << "grass verges and terrain";
    EXPECT_GT(pic.Share(0.0f, 0.9f, 1.0f, 1.0f, Sky), 0.8f) << "sky over the flat track";
}

}  // namespace
}  // namespace paddock::test
