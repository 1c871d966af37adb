#pragma once
// Draws the scenes' tyre marks: every quad of a store in one stream of the sprite batch, after
// the opaque geometry, blended over the road without writing depth. The marks are lifted off
// the ground by their store, so they never fight the road for depth; they thin out in the fog
// as the road under them turns to the fog's colour.
#include <vector>

#include "engine/gl/GlApi.h"
#include "engine/gl/GlSpriteBatch.h"
#include "platform/Matrix4x4.h"
#include "platform/Vector3.h"

namespace paddock {

class SkidMarks;

class GlSkidMarkDrawer {
  public:
    /// Draws `stores` seen through `viewProj` from `cameraPos` at game time `now`, in fog of
    /// `fogDensity` (exponential squared, per metre); the quads drawn.
    int Draw(const std::vector<const SkidMarks*>& stores, float now, const Matrix4x4& viewProj,
             Vector3 cameraPos, float fogDensity, GlSpriteBatch& sprites, GLuint texture);

  private:
    std::vector<SpriteVertex> triangles_;  // kept for its storage
};

}  // namespace paddock
