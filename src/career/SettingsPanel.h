#pragma once
// The settings screen: the sound volume, heard at once and stored only when the screen is left,
// and the mobile control type the race's input reads, offered only on a machine with a touch
// screen (a keyboard or pad drives with the desktop control whatever is stored).
#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Slider.h"

namespace paddock {

class SettingsPanel {
  public:
    /// The menu's authored control-type buttons and their caption (each optional).
    struct MobileControls {
        const Ref<GameObject>& touchButton;
        const Ref<GameObject>& tiltButton;
        const Ref<GameObject>& caption;
    };

    /// The menu's authored volume slider (optional, 0..1) and control-type buttons; the menu
    /// owns them.
    SettingsPanel(const Ref<Slider>& soundVolumeSlider, MobileControls mobileControls)
        : soundVolumeSlider(soundVolumeSlider), mobileControls_(mobileControls) {}

    /// The slider at the stored "Sound", full without one.
    void LoadStoredVolume();
    /// Every frame on the screen: the listener plays at the slider's volume.
    void ApplyVolume();
    /// Leaving the screen stores the slider's volume.
    void StoreVolume();
    void SetMobileControlType(const std::string& type);
    /// Every frame on the screen, so a device plugged in is offered at once: TOUCH on a touch
    /// screen, TILT on a touch screen with an accelerometer, the caption with either.
    void OfferMobileControls();

  private:
    const Ref<Slider>& soundVolumeSlider;
    MobileControls mobileControls_;
};

}  // namespace paddock
