#pragma once
// On the route node container: keeps the nodes' names as running numbers "000", "001", ... in
// hierarchy order, so the nodes read in route order wherever they are listed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class PathCreator : public Component {
  public:
    static void Reflect(TypeBuilder<PathCreator>& t) { t.Field("nodes", &PathCreator::nodes); }

    /// The container, then its active descendants in hierarchy order; rebuilt every frame.
    std::vector<Ref<Transform>> nodes;

    void Update() override;

  private:
    // The list only changes when the scene's tree or activation does: it is kept until then,
    // and the names are put back every frame. names_[k] belongs to place k in the list (the
    // container's own, at 0, is never used) and may run longer than the list.
    std::vector<Transform*> cached_;
    std::vector<std::string> names_;
    uint64_t cachedStamp_ = ~0ull;

    Color pathColor{1, 1, 1, 0.2f};
    Color nodeColor{1, 0.9215686f, 0.0156863f, 1};
};

}  // namespace paddock
