#include "camera/CameraSwitcher.h"

#include <algorithm>

#include "camera/PlayerCamera.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "vehicle/RaceContext.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(CameraSwitcher)

void CameraSwitcher::Awake() {
    // A copy of the player's car (the time-trial ghost) brings a copy of the switcher; it must
    // not take the cameras from the one that runs the scene.
    if (CameraSwitcher* other = instance.get(); other && other != this) return;
    instance = this;
}

void CameraSwitcher::OnEnable() {
    if (initialised_ || instance.get() != this) return;
    initialised_ = true;
    Scene* scene = gameObject()->scene();
    PlayerCamera* chase = scene ? scene->FindObjectOfType<PlayerCamera>() : nullptr;
    Camera* first = chase ? chase->GetComponent<Camera>() : nullptr;
    if (!first) {
        Debug::LogError("The camera switcher needs a PlayerCamera with a Camera in the scene");
        return;
    }
    cameras.push_back(first);
    for (Camera* cam : GetComponentsInChildren<Camera>()) {
        // Listed twice, the chase camera would be switched off again by its second entry.
        if (cam == first) continue;
        cameras.push_back(cam);
        cam->depth = -1;
    }
    if (GameObject* ui = GameObject::Find("Camera_UI")) {
        if (auto* button = ui->GetComponent<Button>())
            button->onClick.AddListener(this, [this] { SwitchCamera(); });
    }
    running_ = true;
    // The cars read the cockpit flag from the switcher that runs the cameras.
    RaceContext::SetCameraSwitcher(this, [this] { return CameraChanged; });
    EnableCamera(0);
}

void CameraSwitcher::Update() {
    if (running_ && Input::GetButtonDown("Camera")) SwitchCamera();
}

void CameraSwitcher::SwitchCamera() {
    if (!running_) return;
    CameraChanged = !CameraChanged;
    index += 1;
    if (index >= static_cast<int>(cameras.size())) index = 0;
    EnableCamera(index);
}

void CameraSwitcher::EnableCamera(int cameraIndex) {
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera* cam = cameras[i].get();
        if (!cam) continue;
        const bool shown = static_cast<int>(i) == cameraIndex;
        cam->SetEnabled(shown);
        if (auto* ear = cam->GetComponent<AudioListener>()) ear->SetEnabled(shown);
    }
}

}  // namespace paddock
