#pragma once
// Implemented by components that follow a pointer moving while it is held on them (sliders).
#include "platform/ui/PointerEventData.h"

namespace paddock {

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace paddock
