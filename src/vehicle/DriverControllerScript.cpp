#include "vehicle/DriverControllerScript.h"

#include "platform/input/Input.h"

namespace paddock {

void DriverControllerScript::Reflect(TypeBuilder<DriverControllerScript>& t) {
    t.Field("animator", &DriverControllerScript::animator);
}

void DriverControllerScript::Start() {
    if (!animator) animator = GetComponent<Animator>();
}

void DriverControllerScript::Update() {
    // 0 is full left, 0.5 straight ahead, 1 full right. Touch and tilt steering leave it alone.
    if (animator) animator->SetFloat("Steer", (Input::GetAxis("Horizontal") + 1) * 0.5f);
}

PADDOCK_REGISTER_COMPONENT(DriverControllerScript)

}  // namespace paddock
