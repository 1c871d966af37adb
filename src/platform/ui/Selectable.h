#pragma once
// Base of the controls (button, toggle, slider, text field, drop-down): whether it takes
// input, its state from the pointer (normal, highlighted under a mouse, pressed, disabled),
// and the state's tint on its target graphic.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/MoveDirection.h"

namespace paddock {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

    template <class T>
    static void Reflect(TypeBuilder<T>& t) {
        t.Field("interactable", &Selectable::interactable)
            .Field("targetGraphic", &Selectable::targetGraphic)
            .Field("colors", &Selectable::colors);
    }

    bool interactable = true;
    /// Tinted by state; the graphic on the same object when left empty.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    /// Interactable, enabled and on an active object.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }

    /// UIInput made this the selected control (a press landed on it) or took that away.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    // Keyboard and gamepad, while this control has the focus (UINavigation). Each returns
    // whether the control used the event; an unused move goes to the neighbouring control.
    /// Enter, Space or the pad's A.
    virtual bool OnSubmit() { return false; }
    /// Escape or the pad's B, before the screen's own back action.
    virtual bool OnCancel() { return false; }
    virtual bool OnMove(MoveDirection) { return false; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

  protected:
    /// Writes the current state's colour into the target graphic's tint.
    void ApplyTint();

  private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace paddock
