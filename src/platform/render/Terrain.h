#pragma once
// A terrain in the scene: its data placed with the object's position as the corner of the
// height field's minimum x and z.
#include <memory>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/render/TerrainData.h"

namespace paddock {

class Terrain : public Component {
  public:
    std::shared_ptr<TerrainData> terrainData;  ///< authored as a resource path

    /// The first enabled terrain of the active scene, or null.
    static Terrain* activeTerrain();
    Vector3 GetPosition() const;
    /// Height of the surface under a world position, above the terrain's own position (m).
    float SampleHeight(Vector3 worldPosition) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Terrain>& t) { t.Field("terrainData", &Terrain::terrainData); }
};

}  // namespace paddock
