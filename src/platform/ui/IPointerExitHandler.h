#pragma once
// Receives from UIInput a pointer leaving the object.
#include "platform/ui/PointerEventData.h"

namespace paddock {

class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

}  // namespace paddock
