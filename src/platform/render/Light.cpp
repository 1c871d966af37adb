/*
 * Registers Light, whose reflected fields are type, colour and intensity.
 */
#include "platform/render/Light.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(Light)

}  // namespace paddock
