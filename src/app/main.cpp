// paddock: the game. In a window it runs in real time until the window is closed (or for
// --frames N); headless, it loads a scene, runs frames at a fixed frame time and can print
// the scene's state. --screenshot saves the last frame; headless runs draw it in a hidden window.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/RaceRunner.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneDump.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/SdlWindowSystem.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Scene.h"

using namespace paddock;

int main(int argc, char** argv) {
    std::string error;
    auto cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "paddock: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    // Declared before the engine: the renderer frees its GL objects while the context lives.
    std::unique_ptr<SdlWindow> window;
    if (!cl->headless || !cl->screenshot.empty()) {
        SdlWindow::Options wo;
        wo.hidden = cl->headless;
        wo.vsync = !cl->headless;
        window = SdlWindow::Open(wo, error);
        if (!window && !cl->headless) {
            Debug::LogWarning("No window (" + error + "); running headless");
            cl->headless = true;
        } else if (!window) {
            Debug::LogError("Cannot take a screenshot: " + error);
            return 1;
        }
    }
    Application::SetHeadless(cl->headless);

    EngineOptions options;
    options.contentRoot = cl->content;
    options.seed = cl->seed;
    // The store outlives the engine, which flushes it once more when it shuts down.
    SqliteStore store(cl->profile.empty() ? SqliteStore::DefaultProfilePath() : cl->profile);
    Engine engine(options);
    EngineAssembly::Options parts;
    parts.store = &store;
    // Headless runs record what would be heard; the window plays through the sound card.
    parts.sound =
        cl->headless ? EngineAssembly::Sound::Recording : EngineAssembly::Sound::SoundCard;
    parts.recordingHistoryLimit = 256;  // nobody reads the history of a played race
    if (!cl->input.empty()) {
        auto script = ScriptedInputSource::Load(cl->input, error);
        if (!script) {
            Debug::LogError("Input script refused: " + error);
            return 1;
        }
        parts.inputSources.push_back(std::move(script));
    }
    parts.window = window.get();
    parts.windowInput = !cl->headless;
    parts.showFrameRate = cl->fps;
    EngineAssembly::Systems systems = EngineAssembly::Assemble(engine, std::move(parts));
    if (!systems.error.empty()) {
        Debug::LogError("Cannot draw: " + systems.error);
        return 1;
    }
    SdlWindowSystem* windowSystem = systems.window;

    if (RaceRunner::Wanted(*cl)) return RaceRunner(engine, *cl).Run(std::cout);

    std::string scene = cl->scene;
    if (scene.empty()) {
        const std::string* first = engine.buildList().NameAt(0);
        if (!first) {
            Debug::LogError("No scene to open: the build list is empty");
            return 1;
        }
        scene = *first;
    }
    if (!engine.LoadSceneNow(scene)) return 1;
    int frames = cl->frames >= 0 ? cl->frames : (cl->dump ? 0 : 600);
    bool shoot = windowSystem && !cl->screenshot.empty();
    if (cl->headless) {
        engine.RunFrames(shoot ? frames - 1 : frames);
        if (shoot) {
            windowSystem->RequestScreenshot(cl->screenshot);
            engine.RunFrames(1);
        }
    } else {
        // Real time, until the window closes or the frames asked for have run.
        int limit = cl->frames >= 0 ? cl->frames : (shoot ? 600 : -1);
        auto last = std::chrono::steady_clock::now();
        for (int i = 0; (limit < 0 || i < limit) && !engine.quitRequested(); ++i) {
            if (shoot && i == limit - 1) windowSystem->RequestScreenshot(cl->screenshot);
            auto now = std::chrono::steady_clock::now();
            engine.RunFrame(std::chrono::duration<float>(now - last).count());
            last = now;
        }
    }
    if (shoot && !windowSystem->screenshotError().empty()) return 1;
    if (cl->dump && engine.scene()) SceneDump::Write(*engine.scene(), std::cout);
    return 0;
}
