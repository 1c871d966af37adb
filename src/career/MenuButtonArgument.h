#pragma once
// Gives a menu button the argument of its handler: the sponsor number of an accept button or
// the control type of a control-type button. Button clicks carry no value, so the button
// calls this component, which calls the menu with the authored argument.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class MenuScript;

class MenuButtonArgument : public Component {
  public:
    static void Reflect(TypeBuilder<MenuButtonArgument>& t);

    Ref<MenuScript> menu;
    int sponsorNumber = 0;    ///< 1..4, for ChooseSponsor
    std::string controlType;  ///< "Touch" or "Tilt", for SetMobileControlType

    void ChooseSponsor();
    void SetMobileControlType();
};

}  // namespace paddock
