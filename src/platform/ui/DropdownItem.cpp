/*
 * Passes the row's index to its drop-down on a primary click, ignoring other clicks.
 */
#include "platform/ui/DropdownItem.h"

#include "platform/ui/Dropdown.h"

namespace paddock {

void DropdownItem::OnPointerClick(const PointerEventData& e) {
    if (!e.isPrimary()) return;
    if (Dropdown* d = dropdown.get()) d->OnItemChosen(index);
}

PADDOCK_REGISTER_COMPONENT(DropdownItem)

}  // namespace paddock
