/*
 * Registers FlareLayer, a component without fields or behaviour of its own.
 */
#include "platform/render/FlareLayer.h"

#include "platform/TypeRegistry.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(FlareLayer)

}  // namespace paddock
