#pragma once
// The game's window with its OpenGL 3.3 core context. Sets Screen's resolution to the
// drawable size when it opens and whenever it changes. Under SDL_VIDEODRIVER=offscreen it
// renders without any display.
#include <memory>
#include <string>

struct SDL_Window;

namespace paddock {

class SdlWindow {
  public:
    struct Options {
        std::string title = "Paddock";
        int width = 1280;
        int height = 720;
        bool resizable = true;
        bool hidden = false;  ///< tests draw into a window nobody sees
        bool vsync = true;
    };

    /// Null with the reason in `error` when SDL's video or a GL 3.3 core context is missing.
    static std::unique_ptr<SdlWindow> Open(const Options& options, std::string& error);
    /// The video driver SDL picked ("x11", "wayland", "offscreen", ...), starting SDL's video
    /// if needed; empty with the reason in `error` when there is none.
    static std::string VideoDriver(std::string& error);
    /// Whether `driver` draws where nobody sees it (SDL's fallbacks without a display).
    static bool DrawsUnseen(const std::string& driver) {
        return driver == "offscreen" || driver == "dummy";
    }
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// The GL loader for the renderer (SDL_GL_GetProcAddress).
    static void* GetProcAddress(const char* name);

    void Swap();
    /// Resizes the window (tests of layouts at other sizes); Screen follows.
    void SetSize(int width, int height);
    /// Reads the drawable size into Screen.
    void RefreshScreenSize();
    SDL_Window* handle() const { return window_; }
    uint32_t id() const;

  private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace paddock
