// The whole engine on a hidden window with the shipped content, for tests that draw the game's own
// scenes (Xvfb under scripts/test, else SDL's offscreen driver). When this machine cannot open
// the window or has no OpenGL 3.3, `render` stays null and `error` says why: the test skips.
#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/gl/RenderSystem.h"
#include "engine/sdl/SdlWindow.h"

namespace paddock::test {

struct GameOnScreen {
    // The window outlives the engine: the renderer frees its GL objects while the context lives.
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
    std::string error;

    /// `options.window` is filled in; pictures are read before the swap (showFrames off).
    static GameOnScreen Open(int width, int height, EngineAssembly::Options options) {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GameOnScreen g;
        SdlWindow::Options o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        o.resizable = false;
        g.window = SdlWindow::Open(o, g.error);
        if (!g.window) {
            g.error = "no window: " + g.error;
            return g;
        }
        EngineOptions eo;
        eo.contentRoot = PADDOCK_CONTENT_DIR;
        g.engine = std::make_unique<Engine>(eo);
        options.window = g.window.get();
        options.showFrames = false;
        EngineAssembly::Systems built = EngineAssembly::Assemble(*g.engine, std::move(options));
        g.render = built.render;
        if (!g.render) g.error = "no OpenGL 3.3 core context: " + built.error;
        return g;
    }
};

}  // namespace paddock::test
