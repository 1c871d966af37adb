#pragma once
// The display settings' backend on the SDL window: window mode and size, the swap interval, and
// what the window's display offers.
#include "platform/render/IDisplayBackend.h"

namespace paddock {

class SdlWindow;

class SdlDisplay : public IDisplayBackend {
  public:
    explicit SdlDisplay(SdlWindow& window) : window_(window) {}

    bool ApplyWindow(DisplaySettings::WindowMode mode, DisplaySettings::Size size, bool vsync,
                     std::string& error) override;
    std::vector<DisplaySettings::Size> DisplayModes() override;
    DisplaySettings::Size DesktopSize() override;
    int RefreshRate() override;

  private:
    int DisplayIndex() const;
    SdlWindow& window_;
};

}  // namespace paddock
