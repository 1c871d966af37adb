/*
 * Registers the counting probe and its two handlers so scenes can bind them.
 */
#include "UiFixture.h"

#include "platform/ui/UIEvents.h"

namespace paddock::test {

PADDOCK_REGISTER_COMPONENT(UIProbe)
PADDOCK_UI_HANDLER(UIProbe, Clicked)
PADDOCK_UI_HANDLER(UIProbe, SetVolume)

}  // namespace paddock::test
