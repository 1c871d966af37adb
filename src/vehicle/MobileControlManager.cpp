#include "vehicle/MobileControlManager.h"

#include <string>

#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "vehicle/PlayerControl.h"

namespace paddock {

MobileControlManager* MobileControlManager::instance = nullptr;

void MobileControlManager::Reflect(TypeBuilder<MobileControlManager>& t) {
    t.Field("touchPanel", &MobileControlManager::touchPanel)
        .Field("tiltPanel", &MobileControlManager::tiltPanel);
}

void MobileControlManager::Awake() {
    instance = this;
    if (!PlayerPrefs::HasKey(ProfileKeys::MobileControlType))
        PlayerPrefs::SetString(ProfileKeys::MobileControlType,
                               ProfileKeys::MobileControlType.stringDefault);
}

void MobileControlManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MobileControlManager::UpdateControls(PlayerControl* control) {
    const std::string type = PlayerPrefs::GetString(ProfileKeys::MobileControlType);
    if (type == "Touch") {
        if (touchPanel) touchPanel->SetActive(true);
        if (tiltPanel) tiltPanel->SetActive(false);
        if (control) control->steerType = PlayerControl::SteerType::TouchSteer;
    } else if (type == "Tilt") {
        if (touchPanel) touchPanel->SetActive(false);
        if (tiltPanel) tiltPanel->SetActive(true);
        if (control) control->steerType = PlayerControl::SteerType::TiltToSteer;
    }
}

PADDOCK_REGISTER_COMPONENT(MobileControlManager)

}  // namespace paddock
