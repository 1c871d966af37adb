#pragma once
// Receives from UIInput the release of a press that went down on the object, wherever it ends.
#include "platform/ui/PointerEventData.h"

namespace paddock {

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace paddock
