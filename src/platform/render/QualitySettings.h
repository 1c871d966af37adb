#pragma once
// Drawing quality switches. The renderer lights everything with the scene's one directional
// light per pixel; more pixel lights are not drawn, the count is kept for the game to set.
namespace paddock {

class QualitySettings {
  public:
    static int pixelLightCount();
    static void SetPixelLightCount(int count);
};

}  // namespace paddock
