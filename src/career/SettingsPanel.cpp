#include "career/SettingsPanel.h"

#include "career/MenuWidgets.h"
#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/audio/AudioListener.h"

namespace paddock {

void SettingsPanel::LoadStoredVolume() {
    if (Slider* s = soundVolumeSlider.get()) {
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

}  // namespace paddock
