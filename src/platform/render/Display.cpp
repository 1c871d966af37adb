/*
 * Holds the display settings in force for the whole process and passes window changes on to the
 * installed backend. Apply lays the overrides over the chosen settings, stores the result, then
 * calls the backend only if the window's part differs or this backend has not been told yet. The
 * other settings are just stored for readers of current. WindowSizes and refreshRate query the
 * backend and still give an answer when there is none.
 */
#include "platform/render/Display.h"

#include <algorithm>
#include <string>

#include "platform/Debug.h"
#include "platform/render/IDisplayBackend.h"

namespace paddock {

namespace {
struct DisplayState {
    IDisplayBackend* backend = nullptr;
    bool windowApplied = false;  // the backend has been told at least once
    Display::Overrides overrides;
    DisplaySettings current;
};
// Built on the first call, so it is ready even for code that runs during static initialization.
DisplayState& S() {
    static DisplayState s;
    return s;
}

using Size = DisplaySettings::Size;

// Common window sizes of 16:9, 16:10, 4:3 and 21:9 screens.
constexpr Size kCommonSizes[] = {
    {800, 600},   {1024, 576},  {1024, 768},  {1152, 648},  {1280, 720},  {1280, 800},
    {1280, 1024}, {1366, 768},  {1440, 900},  {1600, 900},  {1680, 1050}, {1920, 1080},
    {1920, 1200}, {2560, 1080}, {2560, 1440}, {3440, 1440}, {3840, 2160},
};
}  // namespace

void Display::SetBackend(IDisplayBackend* backend) {
    S().backend = backend;
    // A new backend knows nothing of the settings, so the next Apply must reach it even if no
    // value changed.
    S().windowApplied = false;
}
IDisplayBackend* Display::backend() {
    return S().backend;
}
void Display::SetOverrides(const Overrides& overrides) {
    S().overrides = overrides;
}
const Display::Overrides& Display::overrides() {
    return S().overrides;
}
void Display::DropWindowOverrides() {
    S().overrides = {};
}

DisplaySettings Display::WithOverrides(const DisplaySettings& chosen) {
    DisplaySettings d = chosen;
    if (S().overrides.size) d.size = *S().overrides.size;
    // The flag can only force fullscreen on; when false, the chosen mode stands.
    if (S().overrides.fullscreen) d.mode = DisplaySettings::WindowMode::Fullscreen;
    return d;
}

bool Display::Apply(const DisplaySettings& chosen) {
    DisplayState& s = S();
    // Copied before `s.current` is overwritten, since the change test below needs the old values.
    const DisplaySettings before = s.current;
    s.current = WithOverrides(chosen);
    if (!s.backend) return true;
    // The window is touched only for a change of its own, so a window the player resized by
    // hand keeps its size while, say, the quality changes.
    const bool windowChanged = !s.windowApplied || before.mode != s.current.mode ||
                               before.size != s.current.size || before.vsync != s.current.vsync;
    if (!windowChanged) return true;
    // Set before the attempt, so a refused window is not tried again until its mode, size or vsync
    // changes or a backend is set.
    s.windowApplied = true;
    std::string error;
    if (!s.backend->ApplyWindow(s.current.mode, s.current.size, s.current.vsync, error)) {
        Debug::LogWarning(std::string("The window cannot be shown ") +
                          DisplaySettings::ModeName(s.current.mode) + " at " +
                          DisplaySettings::SizeText(s.current.size) + ": " + error);
        return false;
    }
    return true;
}

const DisplaySettings& Display::current() {
    return S().current;
}

std::vector<Size> Display::WindowSizes() {
    std::vector<Size> sizes;
    Size desktop{0, 0};
    if (IDisplayBackend* b = S().backend) {
        sizes = b->DisplayModes();
        desktop = b->DesktopSize();
    }
    for (Size s : kCommonSizes) {
        // With no backend the desktop stays 0 wide, and then no common size is held back.
        const bool fits =
            desktop.width <= 0 || (s.width <= desktop.width && s.height <= desktop.height);
        if (fits) sizes.push_back(s);
    }
    sizes.push_back(S().current.size);
    // Orders by pixel count, then width, so 1440x900 (1,296,000) comes before 1280x1024
    // (1,310,720). Equal sizes end up side by side, which std::unique needs to remove the repeats.
    std::sort(sizes.begin(), sizes.end(), [](Size a, Size b) {
        const long long aa = 1LL * a.width * a.height, ba = 1LL * b.width * b.height;
        return aa != ba ? aa < ba : a.width < b.width;
    });
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

int Display::refreshRate() {
    return S().backend ? S().backend->RefreshRate() : 0;
}

}  // namespace paddock
