/*
 * Applies window mode, size and swap interval to the SDL window, and answers what the display
 * under it offers. Each query asks SDL anew for the window's current display, so the answers
 * follow the window to another monitor. A change runs in a fixed order: fullscreen state, swap
 * interval, event pump, and only then the reading of the resulting screen size.
 */
#include "engine/sdl/SdlDisplay.h"

#include <SDL.h>

#include "engine/sdl/SdlWindow.h"
#include "platform/Debug.h"

namespace paddock {

namespace {
using Mode = DisplaySettings::WindowMode;
}  // namespace

// SDL answers with a negative number on failure; the first display then stands in, so callers need
// no error path.
int SdlDisplay::DisplayIndex() const {
    const int i = SDL_GetWindowDisplayIndex(window_.handle());
    return i < 0 ? 0 : i;
}

// False only when the fullscreen state could not be changed. Even then the later steps run, so the
// screen size is read from the window as it really is.
bool SdlDisplay::ApplyWindow(Mode mode, DisplaySettings::Size size, bool vsync,
                             std::string& error) {
    SDL_Window* w = window_.handle();
    bool ok = true;
    switch (mode) {
        case Mode::Windowed:
            if (SDL_SetWindowFullscreen(w, 0) != 0) {
                error = std::string("cannot leave fullscreen: ") + SDL_GetError();
                ok = false;
                break;
            }
            SDL_SetWindowBordered(w, SDL_TRUE);
            SDL_SetWindowSize(w, size.width, size.height);
            break;
        case Mode::Fullscreen: {
            // The display's own mode nearest the size asked for; SDL switches to it.
            SDL_DisplayMode want{};
            want.w = size.width;
            want.h = size.height;
            SDL_DisplayMode got{};
            // Null when the display has no mode large enough; the window then keeps the display
            // mode it had.
            if (SDL_GetClosestDisplayMode(DisplayIndex(), &want, &got) != nullptr)
                SDL_SetWindowDisplayMode(w, &got);
            if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) != 0) {
                error = std::string("no fullscreen: ") + SDL_GetError();
                ok = false;
            }
            break;
        }
        case Mode::Borderless:
            // `size` plays no part here: the window takes the desktop's size.
            if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                error = std::string("no borderless fullscreen: ") + SDL_GetError();
                ok = false;
            }
            break;
    }
    // Some drivers and virtual screens have no vsync; the frame loop's pacing then holds.
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync)
        Debug::Log(std::string("No vsync on this display (") + SDL_GetError() +
                   "); frames are paced by the frame cap");
    // The window system answers with events; let them arrive before the size is read.
    SDL_PumpEvents();
    window_.RefreshScreenSize();
    return ok;
}

// A size appears once for every refresh rate or format it comes in. When SDL reports an error, the
// count is negative and the list stays empty.
std::vector<DisplaySettings::Size> SdlDisplay::DisplayModes() {
    std::vector<DisplaySettings::Size> sizes;
    const int display = DisplayIndex();
    const int n = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(display, i, &m) == 0 && m.w > 0 && m.h > 0)
            sizes.push_back({m.w, m.h});
    }
    return sizes;
}

DisplaySettings::Size SdlDisplay::DesktopSize() {
    SDL_DisplayMode m{};
    if (SDL_GetDesktopDisplayMode(DisplayIndex(), &m) != 0) return {0, 0};
    return {m.w, m.h};
}

int SdlDisplay::RefreshRate() {
    SDL_DisplayMode m{};
    // 0 stands for an unknown rate, both on failure and when SDL itself reports the rate as
    // unspecified.
    if (SDL_GetCurrentDisplayMode(DisplayIndex(), &m) != 0) return 0;
    return m.refresh_rate;
}

}  // namespace paddock
