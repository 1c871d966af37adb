/*
 * Opens a window with its GL context through SDL and reports its size in pixels to Screen. Open
 * builds the object in stages (video subsystem, attributes, window, context) and returns null with
 * a reason at the first stage that fails. Whatever was made by then goes with the object, since
 * the destructor copes with either handle being null. SDL's video subsystem stays started after
 * the window is gone.
 */
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "platform/ui/Screen.h"

namespace paddock {

namespace {
// Mesa unloads its driver when the context goes, after which the sanitizer's leak report
// cannot name the driver's one-time allocations (scripts/lsan.supp). Pinning the loaded
// driver keeps them matched; it costs nothing in other builds.
void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            const char* name = info->dlpi_name;
            if (name && std::strstr(name, "_dri.so")) {
                // RTLD_NOLOAD yields a handle just for a library already in the process, and
                // RTLD_NODELETE marks it to stay. The mark outlasts dlclose, which gives back the
                // reference taken here.
                if (void* h = dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
            }
            return 0;
        },
        nullptr);
}
}  // namespace

std::string SdlWindow::VideoDriver(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return {};
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& o, std::string& error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL uses these attributes when it makes the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width, o.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    PinGlDriver();
    // Acts on the current context, which SDL_GL_CreateContext has just made this one.
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    w->RefreshScreenSize();
    return w;
}

SdlWindow::~SdlWindow() {
    // The context was made for this window, so it goes first.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

void* SdlWindow::GetProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::SetSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    RefreshScreenSize();
}

void SdlWindow::RefreshScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // On a high-density display the drawable can exceed the window: 1280x720 at scale 2 gives
    // 2560x1440. The window's own size stands in when SDL gives no drawable size.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    Screen::SetResolution(w, h);
}

uint32_t SdlWindow::id() const {
    return SDL_GetWindowID(window_);
}

}  // namespace paddock
