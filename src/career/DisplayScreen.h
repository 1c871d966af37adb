#pragma once
// The Display screen, reached from the settings: window mode, window size, vsync, frame-rate
// cap, render scale and quality. A change is applied at once and stored. The controls show the
// settings in force, so a size or fullscreen set on the command line for this run shows too;
// changing the window's mode or size here ends that override, and from then on what the
// screen shows is what is stored.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/render/DisplaySettings.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace paddock {

class DisplayScreen : public Component {
  public:
    static void Reflect(TypeBuilder<DisplayScreen>& t);

    // The screen's controls; any may be left out of a scene.
    Ref<Dropdown> windowModeDropdown;  ///< "WINDOWED", "FULLSCREEN", "BORDERLESS"
    Ref<Dropdown> windowSizeDropdown;  ///< filled with the sizes the display offers
    Ref<Toggle> vsyncToggle;
    Ref<Dropdown> frameCapDropdown;  ///< one option per cap, "OFF" first
    Ref<Slider> renderScaleSlider;   ///< 50..100 (%)
    Ref<Text> renderScaleText;
    Ref<Dropdown> qualityDropdown;  ///< "LOW", "MEDIUM", "HIGH"
    Ref<Text> overrideText;         ///< says when the command line set the window for this run

    /// Reads the stored settings and shows the ones in force; the menu calls it on entering.
    void Refresh();

    // Bound to the controls.
    void SetWindowMode(int index);
    void SetWindowSize(int index);
    void SetVSync(bool on);
    void SetFrameCap(int index);
    void SetRenderScale(float percent);
    void SetQuality(int index);

    /// What the player has chosen (the stored settings, without this run's overrides).
    const DisplaySettings& chosen() const { return chosen_; }
    /// The sizes the size list offers, in its order.
    const std::vector<DisplaySettings::Size>& sizes() const { return sizes_; }

  private:
    /// The player changed the window: this run's overrides end, keeping what they showed.
    void TakeOverWindow();
    void ApplyAndStore();
    void ShowValues();

    DisplaySettings chosen_;
    std::vector<DisplaySettings::Size> sizes_;
};

}  // namespace paddock
