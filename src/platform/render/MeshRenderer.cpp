/*
 * Registers MeshRenderer, which takes its reflected fields from Renderer.
 */
#include "platform/render/MeshRenderer.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(MeshRenderer)

}  // namespace paddock
