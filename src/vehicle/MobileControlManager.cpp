/*
 * Turns the stored control type into visible panels and a steering mode. Awake publishes the
 * static pointer and fills in a missing preference, so that a later UpdateControls finds a stored
 * value. PlayerControl comes in through that pointer: UpdateControls for on-screen driving,
 * HidePanels for the desktop control.
 */
#include "vehicle/MobileControlManager.h"

#include <string>

#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/input/Input.h"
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
    // Another manager may already have taken the pointer in its own Awake; clearing it without the
    // test would lose that one.
    if (instance == this) instance = nullptr;
}

void MobileControlManager::UpdateControls(PlayerControl* control) {
    std::string type = PlayerPrefs::GetString(ProfileKeys::MobileControlType);
    // Tilting a device without a tilt sensor steers nothing: the touch set drives instead.
    // The stored choice is kept for a device that has one.
    if (type == "Tilt" && !Input::devices().accelerometer) type = "Touch";
    if (type == "Touch") {
        if (touchPanel) touchPanel->SetActive(true);
        if (tiltPanel) tiltPanel->SetActive(false);
        // PlayerControl reads steerType right after this call to decide whether to look up the
        // turn buttons, so it is set even when a panel is missing.
        if (control) control->steerType = PlayerControl::SteerType::TouchSteer;
    } else if (type == "Tilt") {
        if (touchPanel) touchPanel->SetActive(false);
        if (tiltPanel) tiltPanel->SetActive(true);
        if (control) control->steerType = PlayerControl::SteerType::TiltToSteer;
    }
}

void MobileControlManager::HidePanels() {
    if (touchPanel) touchPanel->SetActive(false);
    if (tiltPanel) tiltPanel->SetActive(false);
}

PADDOCK_REGISTER_COMPONENT(MobileControlManager)

}  // namespace paddock
