/*
 * Forwards a button click to the menu together with the value authored on this component. Both
 * handlers follow the same path, and the menu does the actual work, click sound included.
 */
#include "career/MenuButtonArgument.h"

#include "career/MenuScript.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/ui/UIEvents.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(MenuButtonArgument)
PADDOCK_UI_HANDLER(MenuButtonArgument, ChooseSponsor)
PADDOCK_UI_HANDLER(MenuButtonArgument, SetMobileControlType)

void MenuButtonArgument::Reflect(TypeBuilder<MenuButtonArgument>& t) {
    t.Field("menu", &MenuButtonArgument::menu)
        .Field("sponsorNumber", &MenuButtonArgument::sponsorNumber)
        .Field("controlType", &MenuButtonArgument::controlType);
}

// Passes the number on unchecked; the menu builds a preference key from it.
void MenuButtonArgument::ChooseSponsor() {
    if (MenuScript* m = menu.get()) {
        m->ChooseSponsor(sponsorNumber);
    } else {
        // The warning names the button's object, so the unassigned menu reference can be found in
        // the scene.
        Debug::LogWarning("Button '" + gameObject()->name +
                          "' has no menu to sign a sponsor with.");
    }
}

void MenuButtonArgument::SetMobileControlType() {
    if (MenuScript* m = menu.get()) {
        m->SetMobileControlType(controlType);
    } else {
        Debug::LogWarning("Button '" + gameObject()->name +
                          "' has no menu to set the controls with.");
    }
}

}  // namespace paddock
