#pragma once
// Draws the mesh of the object's MeshFilter with one material per sub-mesh.
#include "platform/render/Renderer.h"

namespace paddock {

class MeshRenderer : public Renderer {
  public:
    static void Reflect(TypeBuilder<MeshRenderer>& t) { ReflectRenderer(t); }
};

}  // namespace paddock
