#pragma once
// Parent of the grid slots: keeps their names "01", "02", ... in hierarchy order, the order in
// which the race manager fills them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "race/NumberedChildren.h"

namespace paddock {

class SpawnpointContainer : public Component {
  public:
    static void Reflect(TypeBuilder<SpawnpointContainer>& t) {
        t.Field("spawnpoints", &SpawnpointContainer::spawnpoints)
            .Field("spawnpointColor", &SpawnpointContainer::spawnpointColor);
    }

    /// The container, then its active descendants in hierarchy order; rebuilt every frame.
    std::vector<Ref<Transform>> spawnpoints;
    Color spawnpointColor{1, 0, 0, 0.5f};

    void Update() override;

  private:
    NumberedChildren children_;
};

}  // namespace paddock
