/*
 * Registers the component type, which has no behaviour of its own.
 */
#include "platform/render/Skybox.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(Skybox)

}  // namespace paddock
