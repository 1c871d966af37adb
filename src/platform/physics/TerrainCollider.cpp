/*
 * Fills a terrain shape with a borrowed pointer to the height data.
 */
#include "platform/physics/TerrainCollider.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(TerrainCollider)

ColliderShape TerrainCollider::shape() const {
    ColliderShape s = BaseShape(ColliderShape::Kind::Terrain);
    // Null when no data is assigned.
    s.terrain = terrainData.get();
    return s;
}

}  // namespace paddock
