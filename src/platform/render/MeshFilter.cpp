/*
 * Registers MeshFilter, whose one reflected field is the shared mesh.
 */
#include "platform/render/MeshFilter.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(MeshFilter)

}  // namespace paddock
