#pragma once
// The settings screen: the sound volume, heard at once and stored only when the screen is left,
// and the mobile control type the race's input reads.
#include <string>

#include "platform/Ref.h"
#include "platform/ui/Slider.h"

namespace paddock {

class SettingsPanel {
  public:
    /// The menu's authored volume slider (optional, 0..1); the menu owns it.
    explicit SettingsPanel(const Ref<Slider>& soundVolumeSlider)
        : soundVolumeSlider(soundVolumeSlider) {}

    /// The slider at the stored "Sound", full without one.
    void LoadStoredVolume();
    /// Every frame on the screen: the listener plays at the slider's volume.
    void ApplyVolume();
    /// Leaving the screen stores the slider's volume.
    void StoreVolume();
    void SetMobileControlType(const std::string& type);

  private:
    const Ref<Slider>& soundVolumeSlider;
};

}  // namespace paddock
