#pragma once
// The display settings' backend on the page: the canvas fills the page, so a window size is
// not the game's to choose; fullscreen is asked of the browser, which grants it only during a
// touch or a click (the page asks again on the next one). The browser paces frames itself.
#include "platform/render/IDisplayBackend.h"

namespace paddock {

class WebCanvas;

class WebDisplay : public IDisplayBackend {
  public:
    explicit WebDisplay(WebCanvas& canvas) : canvas_(canvas) {}

    bool ApplyWindow(DisplaySettings::WindowMode mode, DisplaySettings::Size size, bool vsync,
                     std::string& error) override;
    std::vector<DisplaySettings::Size> DisplayModes() override;
    DisplaySettings::Size DesktopSize() override;
    int RefreshRate() override;

  private:
    WebCanvas& canvas_;
};

}  // namespace paddock
