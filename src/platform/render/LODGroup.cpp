/*
 * Picks the first level whose end lies beyond the distance; a distance equal to an end belongs to
 * the next level.
 */
#include "platform/render/LODGroup.h"

namespace paddock {

int LODGroup::SelectLevel(float distance, float bias) const {
    if (distances.empty()) return 0;
    // With `bias` 2, 100 m counts as 50 m.
    const float d = bias > 0 ? distance / bias : distance;
    for (size_t i = 0; i < distances.size(); ++i) {
        if (d < distances[i]) return static_cast<int>(i);
    }
    return -1;
}

PADDOCK_REGISTER_COMPONENT(LODGroup)

}  // namespace paddock
