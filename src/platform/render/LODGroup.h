#pragma once
// Levels of detail by distance from the camera: level 0 while nearer than the first distance,
// level 1 while nearer than the second, and so on; past the last distance nothing is drawn.
// The renderer applies it to the object's children (child N is level N) and, per copy, to the
// meshes of a MeshInstances on the same object.
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class LODGroup : public Component {
  public:
    /// Where each level ends (m), rising; empty draws level 0 at any distance.
    std::vector<float> distances;

    /// The level to draw at `distance` (m) from the camera, or -1 when too far for any.
    /// `bias` above 1 keeps the finer levels further out.
    int SelectLevel(float distance, float bias = 1) const;
    int levelCount() const { return distances.empty() ? 1 : static_cast<int>(distances.size()); }

    static void Reflect(TypeBuilder<LODGroup>& t) { t.Field("distances", &LODGroup::distances); }
};

}  // namespace paddock
