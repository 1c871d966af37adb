/*
 * Closes the linked drop-down on a click from any pointer button, if one is set.
 */
#include "platform/ui/DropdownBlocker.h"

#include "platform/ui/Dropdown.h"

namespace paddock {

void DropdownBlocker::OnPointerClick(const PointerEventData&) {
    if (Dropdown* d = dropdown.get()) d->Hide();
}

PADDOCK_REGISTER_COMPONENT(DropdownBlocker)

}  // namespace paddock
