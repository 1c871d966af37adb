#pragma once
// The display settings in force: the player's stored choice with this run's command-line
// overrides (--window, --fullscreen) on top. The window follows through the backend the window
// system installs; the renderer reads the render scale and quality, the frame loop the pacing.
#include <optional>
#include <vector>

#include "platform/render/DisplaySettings.h"

namespace paddock {

class IDisplayBackend;

class Display {
  public:
    /// Set for one run by the command line; never stored.
    struct Overrides {
        std::optional<DisplaySettings::Size> size;
        bool fullscreen = false;
    };

    /// The window system's backend while it runs; null without a window.
    static void SetBackend(IDisplayBackend* backend);
    static IDisplayBackend* backend();
    static void SetOverrides(const Overrides& overrides);
    static const Overrides& overrides();
    /// The player picked a window mode or size: this run's overrides of them end.
    static void DropWindowOverrides();

    /// Puts `chosen` in force with the overrides on top and tells the window. False (logged)
    /// when the window refused; the rest of the settings still apply.
    static bool Apply(const DisplaySettings& chosen);
    /// The settings in force (the defaults until something is applied).
    static const DisplaySettings& current();
    /// `chosen` with the overrides on top.
    static DisplaySettings WithOverrides(const DisplaySettings& chosen);

    /// The window sizes to offer: the display's modes and common sizes that fit its desktop,
    /// and the size in force, smallest first, each once.
    static std::vector<DisplaySettings::Size> WindowSizes();
    /// The display's refresh rate (Hz); 0 when unknown or without a window.
    static int refreshRate();
};

}  // namespace paddock
