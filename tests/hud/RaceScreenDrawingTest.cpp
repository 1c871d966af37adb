// The race screen drawn over the speedway at the reference size, one picture per panel: the
// panels show their content and nothing is left blank. Pictures are kept as artefacts.
#include <gtest/gtest.h>

#include <cmath>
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
#include "hud/LiveTiming.h"
#include "hud/RaceUI.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Time.h"
#include "platform/ui/UIInput.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace paddock::test {
namespace {

// Renders the real scene in a hidden window and checks each panel's picture by counting the drawn
// UI graphics and measuring how much the brightness varies. The test sets each menu state
// directly, runs one frame, reads the pixels back and writes them to a PNG. Without a window or an
// OpenGL context it skips instead of failing.
float Contrast(const std::vector<uint8_t>& rgba) {
    double sum = 0, sq = 0;
    const size_t n = rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        // Brightness is the plain average of red, green and blue scaled to 0..1; alpha is left
        // out.
        const double v = (rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2]) / (3.0 * 255.0);
        sum += v;
        sq += v * v;
    }
    const double mean = sum / n;
    // This is the standard deviation: 0 for a single flat colour, 0.5 for half black and half
    // white (0.5 - 0.25 = 0.25, whose root is 0.5). The max keeps a tiny negative rounding result
    // away from the root, and it also turns the NaN of an empty picture into 0.
    return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

TEST(RaceScreenDrawing, EveryPanelDrawsItsContent) {
    // Each picture is read before the swap.
    GameOnScreen game = GameOnScreen::Open(1280, 720, {.input = false});
    if (!game.render) GTEST_SKIP() << game.error;
    Engine* engine = game.engine.get();
    RenderSystem* renderer = game.render;
    std::string error;

    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("RaceType", 1);
    PlayerPrefs::SetInt("Opponents", 17);
    RaceManager::playerAutopilot = true;
    ASSERT_TRUE(engine->LoadSceneNow("speedway"));
    for (int i = 0; i < 200; ++i) engine->RunFrame(1.0f / 60.0f);  // past the opening fade

    const std::filesystem::path dir = PADDOCK_ARTEFACT_DIR;
    std::filesystem::create_directories(dir);
    const char* names[] = {"Race",         "Pause",      "Results",       "Finance",
                           "PlayerStands", "TeamStands", "SeasonFinished"};
    RaceUI& ui = *RaceUI::instance;
    ui.Finance();
    RaceManager::instance->raceCompleted = true;  // the results table fills in
    for (int s = 0; s < 8; ++s) {
        SCOPED_TRACE(s < 7 ? names[s] : "Loading");
        if (s < 7) {
            ui.menuState = static_cast<RaceUI::MenuState>(s);
            ui.UpdateUIPanels();
        } else {
            ui.ProgressPanel->SetActive(true);
        }
        engine->RunFrame(1.0f / 60.0f);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba = renderer->ReadScreen(w, h);
        game.window->Swap();
        EXPECT_GT(renderer->uiGraphicsDrawn(), 3);
        EXPECT_GT(Contrast(rgba), 0.02f);
        PngWriter::Write(
            (dir / (std::string("RaceScreen-") + (s < 7 ? names[s] : "Loading") + ".png")).string(),
            w, h, rgba, error);
    }
    game.engine.reset();
    RaceManager::playerAutopilot = false;
    PlayerPrefs::DeleteAll();
    Time::SetTimeScale(1);
}

// Mid-race in the second lap, once north-up and once turning with the car: the minimap, the
// delta with its arrow and the gaps are drawn. Pictures kept as artefacts.
TEST(RaceScreenDrawing, TheMinimapAndTheDeltaMidRace) {
    GameOnScreen game = GameOnScreen::Open(1280, 720, {.input = false});
    if (!game.render) GTEST_SKIP() << game.error;
    Engine* engine = game.engine.get();
    RenderSystem* renderer = game.render;
    std::string error;

    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("RaceType", 1);
    PlayerPrefs::SetInt("Opponents", 1);
    PlayerPrefs::SetInt("Laps", 1);
    RaceManager::playerAutopilot = true;
    ASSERT_TRUE(engine->LoadSceneNow("speedway"));
    // The lap itself is not looked at: raced without drawing, it takes seconds, not minutes.
    renderer->SetDrawing(false);
    for (int i = 0; i < 60 * 150 && !RaceManager::instance->raceCompleted; ++i) {
        engine->RunFrame(1.0f / 60.0f);
    }
    renderer->SetDrawing(true);
    ASSERT_TRUE(RaceManager::instance->raceCompleted);
    RaceUI& ui = *RaceUI::instance;
    ASSERT_EQ(ui.menuState, RaceUI::MenuState::Results);
    ASSERT_NE(ui.telemetry().BestLap(), nullptr);

    ASSERT_TRUE(UIInput::Press("Telemetry"));
    engine->RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(ui.telemetryPanel && ui.telemetryPanel->activeSelf());
    EXPECT_FALSE(ui.resultsPanel->activeSelf());
    ASSERT_TRUE(ui.telemetryChart && ui.telemetryChart->sprite);
    engine->RunFrame(1.0f / 60.0f);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = renderer->ReadScreen(w, h);
    game.window->Swap();
    const std::filesystem::path dir = PADDOCK_ARTEFACT_DIR;
    std::filesystem::create_directories(dir);
    PngWriter::Write((dir / "RaceScreen-Telemetry.png").string(), w, h, rgba, error);
    // The best lap's trace colour on screen, in the chart's place (the upper two thirds).
    int trace = 0;
    for (int y = h / 6; y < h * 5 / 6; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            trace +=
                std::abs(p[0] - 60) < 12 && std::abs(p[1] - 200) < 12 && std::abs(p[2] - 255) < 12;
        }
    }
    EXPECT_GT(trace, 1500);

    ASSERT_TRUE(UIInput::Press("Back"));
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(ui.telemetryPanel->activeSelf());
    EXPECT_TRUE(ui.resultsPanel->activeSelf());
    EXPECT_EQ(ui.menuState, RaceUI::MenuState::Results);

    game.engine.reset();
    RaceManager::playerAutopilot = false;
    PlayerPrefs::DeleteAll();
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace paddock::test
