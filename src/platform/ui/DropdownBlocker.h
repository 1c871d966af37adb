#pragma once
// Covers the canvas behind an open drop-down list; a press on it closes the list.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/IPointerClickHandler.h"

namespace paddock {

class Dropdown;

class DropdownBlocker : public Component, public IPointerClickHandler {
  public:
    Ref<Dropdown> dropdown;

    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace paddock
