/*
 * Registers the TextMesh component type; the class itself is defined entirely inline.
 */
#include "platform/render/TextMesh.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(TextMesh)

}  // namespace paddock
