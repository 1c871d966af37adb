#pragma once
// Receives from UIInput a press released over the same object it went down on.
#include "platform/ui/PointerEventData.h"

namespace paddock {

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace paddock
