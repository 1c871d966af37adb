/*
 * Flips an on/off value on a primary click or submit while interactable, and enables the check
 * mark graphic to match.
 */
#include "platform/ui/Toggle.h"

namespace paddock {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // The graphic is updated before handlers run, so they see the finished state.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    if (!e.isPrimary() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

bool Toggle::OnSubmit() {
    if (!IsInteractable()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

PADDOCK_REGISTER_COMPONENT(Toggle)

}  // namespace paddock
