#pragma once
// Shows one race camera at a time: the chase camera first, then the cameras under this
// object (the cockpit camera), cycling on the "Camera" binding (V) or the on-screen button
// "Camera_UI".
// `CameraChanged` flips on every switch; the cars read it to turn the cockpit wheel.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Camera.h"

namespace paddock {

class CameraSwitcher : public Component {
  public:
    static inline Ref<CameraSwitcher> instance;

    std::vector<Ref<Camera>> cameras;  ///< in switching order
    int index = 0;                     ///< the camera shown
    bool CameraChanged = false;

    static void Reflect(TypeBuilder<CameraSwitcher>&) {}

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SwitchCamera();
    void EnableCamera(int cameraIndex);

  private:
    bool initialised_ = false;
    bool running_ = false;
};

}  // namespace paddock
