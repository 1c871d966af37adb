/*
 * Runs onClick for a primary pointer click or a submit, provided the button is interactable.
 */
#include "platform/ui/Button.h"

namespace paddock {

void Button::OnPointerClick(const PointerEventData& e) {
    if (!e.isPrimary() || !IsInteractable()) return;
    onClick.Invoke();
}

bool Button::OnSubmit() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

PADDOCK_REGISTER_COMPONENT(Button)

}  // namespace paddock
