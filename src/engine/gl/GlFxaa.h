#pragma once
// Smooths the edges of a finished picture (fast approximate anti-aliasing): where the
// brightness steps between neighbours, the pixel is blended along the edge. One pass of at most
// nine texture reads a pixel, a fraction of what multisampling costs software GL, so it is the
// medium quality level's anti-aliasing.
#include <string>

#include "engine/gl/GlApi.h"
#include "engine/gl/GlProgram.h"

namespace paddock {

class GlFxaa {
  public:
    GlFxaa() = default;
    ~GlFxaa();
    GlFxaa(const GlFxaa&) = delete;
    GlFxaa& operator=(const GlFxaa&) = delete;

    /// Draws `texture` (`width`x`height`) smoothed into the bound framebuffer's viewport.
    /// False when the program cannot be built (the caller copies the picture instead).
    bool Draw(GLuint texture, int width, int height);

  private:
    GlProgram program_;
    GLuint vao_ = 0;
    int generation_ = -1;
    bool failed_ = false;
};

}  // namespace paddock
