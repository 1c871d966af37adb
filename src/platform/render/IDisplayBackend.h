#pragma once
// What the window backend does for the display settings. The window system installs one with
// Display while it runs; without a window (headless runs) there is none and the window's part
// of the settings is left alone.
#include <string>
#include <vector>

#include "platform/render/DisplaySettings.h"

namespace paddock {

class IDisplayBackend {
  public:
    virtual ~IDisplayBackend() = default;
    /// Shows the window in `mode` at `size` (the window's size, or the display mode asked for
    /// in fullscreen) and sets the swap interval (a display without vsync is no failure);
    /// false with the reason in `error` when the system refuses the mode, the window then
    /// stays as it was where it can.
    virtual bool ApplyWindow(DisplaySettings::WindowMode mode, DisplaySettings::Size size,
                             bool vsync, std::string& error) = 0;
    /// The sizes of the display's modes, largest first as the system lists them.
    virtual std::vector<DisplaySettings::Size> DisplayModes() = 0;
    /// The desktop's size on the window's display.
    virtual DisplaySettings::Size DesktopSize() = 0;
    /// The display's refresh rate (Hz); 0 when unknown.
    virtual int RefreshRate() = 0;
};

}  // namespace paddock
