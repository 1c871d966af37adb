#pragma once
// An on-screen driving button (throttle, brake, turn, nitro). A held press ramps the value up
// to 1 and a release ramps it back to 0, so a tap gives a short, gentle input.
#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace paddock {

class UIButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    float inputValue = 0;           ///< ramped output, 0..1
    float inputSensitivity = 1.5f;  ///< ramp speed (1/s)
    bool buttonPressed = false;     ///< a pointer is down on the button

    static void Reflect(TypeBuilder<UIButton>& t);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void Update() override;
};

}  // namespace paddock
