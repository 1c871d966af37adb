/*
 * Moves the sound volume between profile, slider and audio listener, and stores and offers the
 * mobile control types. The slider is the middle point: applying and storing both read it, so
 * LoadStoredVolume has to run first, or the slider's own value would be used.
 */
#include "career/SettingsPanel.h"

#include "career/MenuWidgets.h"
#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"

namespace paddock {

void SettingsPanel::LoadStoredVolume() {
    if (Slider* s = soundVolumeSlider.get()) {
        // Testing for the key keeps a stored volume of 0 apart from no stored volume.
        s->SetValue(PlayerPrefs::HasKey(ProfileKeys::Sound)
                        ? PlayerPrefs::GetFloat(ProfileKeys::Sound)
                        : ProfileKeys::Sound.floatDefault);
    }
}

void SettingsPanel::ApplyVolume() {
    if (Slider* s = soundVolumeSlider.get()) AudioListener::SetVolume(s->value());
}

void SettingsPanel::StoreVolume() {
    if (Slider* s = soundVolumeSlider.get()) PlayerPrefs::SetFloat(ProfileKeys::Sound, s->value());
}

void SettingsPanel::SetMobileControlType(const std::string& type) {
    MenuWidgets::Click();
    Debug::Log("Mobile control set to : " + type);
    PlayerPrefs::SetString(ProfileKeys::MobileControlType, type);
}

void SettingsPanel::OfferMobileControls() {
    const InputDevices& devices = Input::devices();
    const bool touch = devices.touchScreen;
    // Tilting steers; the throttle and brake stay on screen buttons, so tilt needs both.
    const bool tilt = devices.touchScreen && devices.accelerometer;
    // Show also runs with false, which hides what the device cannot use: a touch screen without an
    // accelerometer leaves the touch button and the caption.
    MenuWidgets::Show(mobileControls_.touchButton, touch);
    MenuWidgets::Show(mobileControls_.tiltButton, tilt);
    MenuWidgets::Show(mobileControls_.caption, touch || tilt);
}

}  // namespace paddock
