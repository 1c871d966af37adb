#pragma once
// A push button: a press released over it, while it is interactable, runs onClick.
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace paddock {

class Button : public Selectable, public IPointerClickHandler {
  public:
    static void Reflect(TypeBuilder<Button>& t) {
        Selectable::Reflect(t);
        t.Field("onClick", &Button::onClick);
    }

    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
    /// The same as a click.
    bool OnSubmit() override;
};

}  // namespace paddock
