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
#include "race/NumberedChildren.h"

namespace paddock {

class PathCreator : public Component {
  public:
    static void Reflect(TypeBuilder<PathCreator>& t) { t.Field("nodes", &PathCreator::nodes); }

    /// The container, then its active descendants in hierarchy order; rebuilt every frame.
    std::vector<Ref<Transform>> nodes;

    void Update() override;

  private:
    NumberedChildren children_;

    Color pathColor{1, 1, 1, 0.2f};
    Color nodeColor{1, 0.9215686f, 0.0156863f, 1};
};

}  // namespace paddock
