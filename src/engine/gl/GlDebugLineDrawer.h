#pragma once
// Draws the scenes' debug lines after the opaque geometry: each segment a band turned to face
// the camera, as wide on screen wherever it lies, each marker outlined in the camera's plane.
// Depth-tested, so what lies behind a car stays hidden by it, and never writing depth.
#include <vector>

#include "engine/gl/GlApi.h"
#include "engine/gl/GlSpriteBatch.h"
#include "platform/Matrix4x4.h"
#include "platform/Vector3.h"

namespace paddock {

class DebugLines;

class GlDebugLineDrawer {
  public:
    /// Draws what `stores` hold for frame `frame`, seen through `viewProj` from `cameraPos`
    /// with the camera's `right` and `up` (unit); the segments drawn, the markers' included.
    int Draw(const std::vector<const DebugLines*>& stores, uint64_t frame,
             const Matrix4x4& viewProj, Vector3 cameraPos, Vector3 right, Vector3 up,
             GlSpriteBatch& sprites, GLuint texture);

  private:
    void Band(Vector3 a, Vector3 b, float thickness, Vector3 cameraPos, Color c);

    std::vector<SpriteVertex> triangles_;  // kept for its storage
};

}  // namespace paddock
