#include "engine/web/WebDisplay.h"

#include <emscripten/emscripten.h>

#include "engine/web/WebCanvas.h"

namespace paddock {

namespace {
// clang-format off
EM_JS(void, AskFullscreen, (), {
    // The page's own handler asks on the next touch or click when the browser refuses now.
    if (typeof paddockWantFullscreen === "function") paddockWantFullscreen();
});
EM_JS(int, ScreenWidth, (), { return Math.round(screen.width * (window.devicePixelRatio || 1)); });
EM_JS(int, ScreenHeight, (), { return Math.round(screen.height * (window.devicePixelRatio || 1)); });
// clang-format on
}  // namespace

bool WebDisplay::ApplyWindow(DisplaySettings::WindowMode mode, DisplaySettings::Size, bool,
                             std::string&) {
    // Windowed leaves the page as it is: a phone's player chose fullscreen with their first touch.
    if (mode != DisplaySettings::WindowMode::Windowed) AskFullscreen();
    canvas_.RefreshScreenSize();
    return true;
}

std::vector<DisplaySettings::Size> WebDisplay::DisplayModes() {
    return {DesktopSize()};
}

DisplaySettings::Size WebDisplay::DesktopSize() {
    return {ScreenWidth(), ScreenHeight()};
}

int WebDisplay::RefreshRate() {
    return 0;
}

}  // namespace paddock
