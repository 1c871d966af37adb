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
    // The list only changes when the scene's tree or activation does: it is kept until then,
    // and the names are put back every frame. names_[k] belongs to place k in the list (the
    // container's own, at 0, is never used) and may run longer than the list.
    std::vector<Transform*> cached_;
    std::vector<std::string> names_;
    uint64_t cachedStamp_ = ~0ull;
};

}  // namespace paddock
