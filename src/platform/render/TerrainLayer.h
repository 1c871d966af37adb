#pragma once
// One texture layer of a terrain: the picture it shows and how large one tile of it is.
#include <memory>

#include "platform/FieldTraits.h"
#include "platform/Vector2.h"
#include "platform/render/Texture2D.h"

namespace paddock {

struct TerrainLayer {
    std::shared_ptr<Texture2D> diffuseTexture;
    Vector2 tileSize{15, 15};  ///< (m)
    Vector2 tileOffset;        ///< (m)

    static void Reflect(TypeBuilder<TerrainLayer>& t) {
        t.Field("diffuseTexture", &TerrainLayer::diffuseTexture)
            .Field("tileSize", &TerrainLayer::tileSize)
            .Field("tileOffset", &TerrainLayer::tileOffset);
    }
};

}  // namespace paddock
