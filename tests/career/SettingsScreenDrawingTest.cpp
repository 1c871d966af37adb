// The settings screen drawn at 1280x720 (hidden window, or SDL's offscreen driver), with the
// race view switches off and then on: their checks are drawn in gold once on. Pictures are kept
// as artefacts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GameOnScreen.h"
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
    GameOnScreen game =
        GameOnScreen::Open(1280, 720, {.sound = EngineAssembly::Sound::None, .input = false});
    if (!game.render) GTEST_SKIP() << game.error;
    Engine* engine = game.engine.get();
    RenderSystem* renderer = game.render;
    std::string error;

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
        game.window->Swap();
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

    game.engine.reset();
    PlayerPrefs::DeleteAll();
    Resources::ClearCache();
}

}  // namespace
}  // namespace paddock::test
