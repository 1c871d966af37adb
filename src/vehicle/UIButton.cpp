/*
 * Pointer events only flip the pressed flag; Update turns it into the ramped value that
 * PlayerControl reads.
 */
#include "vehicle/UIButton.h"

#include "platform/Mathf.h"
#include "platform/Time.h"

namespace paddock {

void UIButton::Reflect(TypeBuilder<UIButton>& t) {
    t.Field("inputValue", &UIButton::inputValue)
        .Field("inputSensitivity", &UIButton::inputSensitivity)
        .Field("buttonPressed", &UIButton::buttonPressed);
}

void UIButton::OnPointerDown(const PointerEventData&) {
    buttonPressed = true;
}

void UIButton::OnPointerUp(const PointerEventData&) {
    buttonPressed = false;
}

void UIButton::Update() {
    const float step = Time::deltaTime() * inputSensitivity;
    inputValue += buttonPressed ? step : -step;
    // At sensitivity 1.5 a 0.4 s press gives 0.6. Clamping each frame means a long hold stores no
    // excess that would delay the release.
    inputValue = Mathf::Clamp01(inputValue);
}

PADDOCK_REGISTER_COMPONENT(UIButton)

}  // namespace paddock
