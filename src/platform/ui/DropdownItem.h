#pragma once
// A row of an open drop-down list; a click on it chooses its option.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/IPointerClickHandler.h"

namespace paddock {

class Dropdown;

class DropdownItem : public Component, public IPointerClickHandler {
  public:
    Ref<Dropdown> dropdown;
    int index = 0;

    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace paddock
