#pragma once
// The height field of a terrain, its minimum x and z corner at the object's position.
#include <memory>

#include "platform/physics/Collider.h"
#include "platform/render/TerrainData.h"

namespace paddock {

class TerrainCollider : public Collider {
  public:
    std::shared_ptr<TerrainData> terrainData;  ///< authored as a resource path

    static void Reflect(TypeBuilder<TerrainCollider>& t) {
        ReflectCollider(t);
        t.Field("terrainData", &TerrainCollider::terrainData);
    }
    ColliderShape shape() const override;
};

}  // namespace paddock
