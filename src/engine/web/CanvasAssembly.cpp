/*
 * Creates the renderer before anything is added to the engine, so a failed start returns with an
 * error and leaves the engine with neither system.
 */
#include "engine/web/CanvasAssembly.h"

#include "engine/core/Engine.h"
#include "engine/gl/RenderSystem.h"
#include "engine/web/WebGlLoader.h"
#include "engine/web/WebWindowSystem.h"

namespace paddock {

CanvasAssembly::Systems CanvasAssembly::Add(Engine& engine, WebCanvas& canvas, bool showFrameRate) {
    Systems built;
    auto render = RenderSystem::Create(&WebGlLoader::GetProcAddress, built.error);
    if (!render) {
        if (built.error.empty()) built.error = "the renderer could not start";
        return built;
    }
    render->SetShowFrameRate(showFrameRate);
    // Taken before the move below gives the ownership away; callers get a plain pointer that owns
    // nothing.
    built.render = render.get();
    engine.AddSystem(std::move(render));
    auto window = std::make_unique<WebWindowSystem>(canvas);
    built.window = window.get();
    engine.AddSystem(std::move(window));
    return built;
}

}  // namespace paddock
