#pragma once
// Holds the mesh an object is drawn with (and that its MeshCollider may share).
#include <memory>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Mesh.h"

namespace paddock {

class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> sharedMesh;  ///< authored as a resource path

    static void Reflect(TypeBuilder<MeshFilter>& t) {
        t.Field("sharedMesh", &MeshFilter::sharedMesh);
    }
};

}  // namespace paddock
