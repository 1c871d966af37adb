#pragma once
// The browser build's part of putting the engine together: EngineAssembly builds audio,
// physics and input (the page's events come in as an input source, the sound card is
// emscripten's OpenAL, see WebSoundCard.cpp), and this adds the two systems that draw on the
// canvas after them, in their places at the end of the frame order: the renderer, then the
// canvas's window system.
#include <string>

namespace paddock {

class Engine;
class RenderSystem;
class WebCanvas;
class WebWindowSystem;

class CanvasAssembly {
  public:
    struct Systems {
        RenderSystem* render = nullptr;
        WebWindowSystem* window = nullptr;
        /// Why the renderer could not start (no WebGL 2 entry point, a shader refused).
        std::string error;
    };
    static Systems Add(Engine& engine, WebCanvas& canvas, bool showFrameRate);
};

}  // namespace paddock
