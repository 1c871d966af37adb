// The race screen drawn over the speedway at the reference size, one picture per panel: the
// panels show their content and nothing is left blank. Pictures are kept as artefacts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/gl/RenderSystem.h"
#include "engine/sdl/PngWriter.h"
#include "engine/sdl/SdlWindow.h"
#include "hud/RaceUI.h"
#include "platform/PlayerPrefs.h"
#include "platform/Time.h"
#include "race/RaceManager.h"

namespace paddock::test {
namespace {

float Contrast(const std::vector<uint8_t>& rgba) {
    double sum = 0, sq = 0;
    const size_t n = rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        const double v = (rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2]) / (3.0 * 255.0);
        sum += v;
        sq += v * v;
    }
    const double mean = sum / n;
    return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

TEST(RaceScreenDrawing, EveryPanelDrawsItsContent) {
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
    // Each picture is read before the swap.
    EngineAssembly::Systems built = EngineAssembly::Assemble(
        *engine, {.input = false, .window = window.get(), .showFrames = false});
    RenderSystem* renderer = built.render;
    if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 core context: " << built.error;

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
        window->Swap();
        EXPECT_GT(renderer->uiGraphicsDrawn(), 3);
        EXPECT_GT(Contrast(rgba), 0.02f);
        PngWriter::Write(
            (dir / (std::string("RaceScreen-") + (s < 7 ? names[s] : "Loading") + ".png")).string(),
            w, h, rgba, error);
    }
    engine.reset();
    RaceManager::playerAutopilot = false;
    PlayerPrefs::DeleteAll();
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace paddock::test
