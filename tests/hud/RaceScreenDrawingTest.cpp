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

// Mid-race in the second lap, once north-up and once turning with the car: the minimap, the
// delta with its arrow and the gaps are drawn. Pictures kept as artefacts.
TEST(RaceScreenDrawing, TheMinimapAndTheDeltaMidRace) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (int rotates = 0; rotates < 2; ++rotates) {
        SCOPED_TRACE(rotates ? "turning" : "north-up");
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
        options.seed = 5;
        auto engine = std::make_unique<Engine>(options);
        EngineAssembly::Systems built = EngineAssembly::Assemble(
            *engine, {.input = false, .window = window.get(), .showFrames = false});
        RenderSystem* renderer = built.render;
        if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 core context: " << built.error;

        PlayerPrefs::DeleteAll();
        LiveTiming::ForgetSessionBests();
        PlayerPrefs::SetInt("RaceType", 1);
        PlayerPrefs::SetInt("Opponents", 7);
        PlayerPrefs::SetInt("Laps", 3);
        PlayerPrefs::SetInt(ProfileKeys::MinimapRotates, rotates);
        RaceManager::playerAutopilot = true;
        ASSERT_TRUE(engine->LoadSceneNow("speedway"));
        RaceUI& ui = *RaceUI::instance;
        renderer->SetDrawing(false);
        for (int f = 0; f < 60 * 300; ++f) {
            engine->RunFrame(1.0f / 60.0f);
            const Statistics* p =
                ui.playerCar() ? ui.playerCar()->GetComponent<Statistics>() : nullptr;
            if (p && p->lap >= 2 && ui.liveTiming().delta().lastBoundary() >= 8) break;
        }
        renderer->SetDrawing(true);
        engine->RunFrame(1.0f / 60.0f);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba = renderer->ReadScreen(w, h);
        window->Swap();
        EXPECT_FALSE(ui.delta->text.empty()) << "a delta in the second lap";
        EXPECT_FALSE(ui.deltaArrow->triangles().empty());
        // The map's corner holds the light track band over its dark backdrop.
        const Rect m = ui.minimap->GetWorldRect();
        std::vector<uint8_t> corner;
        for (int y = static_cast<int>(m.y); y < static_cast<int>(m.y + m.height); ++y) {
            for (int x = static_cast<int>(m.x); x < static_cast<int>(m.x + m.width); ++x) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                corner.insert(corner.end(), rgba.begin() + i, rgba.begin() + i + 4);
            }
        }
        EXPECT_GT(Contrast(corner), 0.05f);
        const std::filesystem::path dir = PADDOCK_ARTEFACT_DIR;
        std::filesystem::create_directories(dir);
        PngWriter::Write((dir / (std::string("RaceScreen-LiveTiming-") +
                                 (rotates ? "Turning" : "NorthUp") + ".png"))
                             .string(),
                         w, h, rgba, error);
        engine.reset();
    }
    RaceManager::playerAutopilot = false;
    PlayerPrefs::DeleteAll();
    Time::SetTimeScale(1);
}

// After a real lap the results panel's TELEMETRY button shows the chart of that lap, drawn as
// a picture on the page; BACK returns to the results.
TEST(RaceScreenDrawing, TheTelemetryPageShowsTheChartOfTheRace) {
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
    EngineAssembly::Systems built = EngineAssembly::Assemble(
        *engine, {.input = false, .window = window.get(), .showFrames = false});
    RenderSystem* renderer = built.render;
    if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 core context: " << built.error;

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
    window->Swap();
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

    engine.reset();
    RaceManager::playerAutopilot = false;
    PlayerPrefs::DeleteAll();
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace paddock::test
