#pragma once
// The size of the game's drawing surface in pixels. The window backend sets it when the
// window opens or is resized; headless runs keep the 1280×720 default.
namespace paddock {

class Screen {
  public:
    static int width();
    static int height();
    /// Sizes below one pixel are raised to one, so canvas scaling never divides by zero.
    static void SetResolution(int width, int height);
};

}  // namespace paddock
