// The settings screen drawn at 1280x720 (hidden window, or SDL's offscreen driver), with the
// race view switches off and then on: their checks are drawn in gold once on. Pictures are kept
// as artefacts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/gl/RenderSystem.h"
#include "engine/sdl/PngWriter.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Resources.h"
#include "platform/ui/UIInput.h"

namespace paddock::test {
namespace {

// Pixels of the menu's gold (1, 0.8, 0.2) in the right third of the screen, where the switches
// sit beside the speed units.
size_t GoldOnTheRight(const std::vector<uint8_t>& rgba, int w, int h) {
    size_t gold = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = w * 2 / 3; x < w; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            gold += p[0] > 235 && p[1] > 185 && p[1] < 220 && p[2] > 30 && p[2] < 75;
        }
    }
    return gold;
}

TEST(SettingsScreenDrawing, TheRaceViewSwitchesShowWhenTheyAreOn) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    SdlWindow::Options o;
    o.width = 1280;
    o.height = 720;
    o.hidden = true;
    o.vsync = false;
    o.resizable = false;
    auto window = SdlWindow::Open(o, error);
    if (!window) GTEST_SKIP() << "no window: " << error;
    EngineOptions options;
    options.contentRoot = PADDOCK_CONTENT_DIR;
    auto engine = std::make_unique<Engine>(options);
    EngineAssembly::Systems built =
        EngineAssembly::Assemble(*engine, {.sound = EngineAssembly::Sound::None,
                                           .input = false,
                                           .window = window.get(),
                                           .showFrames = false});
    RenderSystem* renderer = built.render;
    if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 core context: " << built.error;

    PlayerPrefs::DeleteAll();
    Resources::ClearCache();
    PlayerPrefs::SetInt(ProfileKeys::ProfileCreated, 1);
    ASSERT_TRUE(engine->LoadSceneNow("Menu"));
    engine->RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(UIInput::Press("Settings"));

    const std::filesystem::path dir = PADDOCK_ARTEFACT_DIR;
    std::filesystem::create_directories(dir);
    auto draw = [&](const std::string& name) {
        engine->RunFrame(1.0f / 60.0f);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba = renderer->ReadScreen(w, h);
        window->Swap();
        EXPECT_EQ(w, 1280);
        EXPECT_EQ(h, 720);
        PngWriter::Write((dir / ("SettingsScreen-" + name + ".png")).string(), w, h, rgba, error);
        return GoldOnTheRight(rgba, w, h);
    };
    const size_t off = draw("SwitchesOff");
    ASSERT_TRUE(UIInput::Press("MinimapRotates"));
    ASSERT_TRUE(UIInput::Press("DriverView"));
    const size_t on = draw("SwitchesOn");
    EXPECT_EQ(PlayerPrefs::GetInt(ProfileKeys::MinimapRotates), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(ProfileKeys::DriverView), 1);
    // Two checks of 18 px square at the canvas scale: hundreds of pixels more in gold.
    EXPECT_GT(on, off + 300) << "off " << off;

    engine.reset();
    PlayerPrefs::DeleteAll();
    Resources::ClearCache();
}

}  // namespace
}  // namespace paddock::test
