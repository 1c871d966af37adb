#pragma once
// Receives from UIInput the press of a pointer that goes down on the object.
#include "platform/ui/PointerEventData.h"

namespace paddock {

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace paddock
