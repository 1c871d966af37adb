#pragma once
// Receives from UIInput a pointer moving over the object.
#include "platform/ui/PointerEventData.h"

namespace paddock {

class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

}  // namespace paddock
