/*
 * Works out a control's state from its availability and two pointer flags, and tints the target
 * graphic to match. The state is not stored: the handlers change a flag and ApplyTint asks
 * currentSelectionState afresh.
 */
#include "platform/ui/Selectable.h"

#include "platform/GameObject.h"

namespace paddock {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order sets the priority: disabled hides pressed, and pressed hides highlighted.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    // Cleared so that a control disabled while held does not come back looking pressed.
    pointerDown_ = false;
    pointerInside_ = false;
    ApplyTint();
}

// Catches changes of `interactable` made by game code between pointer events.
void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            g->tint = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            g->tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            g->tint = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            g->tint = colors.disabledColor;
            break;
    }
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (!e.isPrimary() || !IsInteractable()) return;
    pointerDown_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    // Unlike the press, the release does not ask for IsInteractable, so a control made
    // non-interactable while held still drops its pressed flag.
    if (!e.isPrimary()) return;
    pointerDown_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    ApplyTint();
}

}  // namespace paddock
