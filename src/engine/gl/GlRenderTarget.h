#pragma once
// The GPU side of a RenderTexture: a colour texture and a depth buffer on a framebuffer.
#include "engine/gl/GlApi.h"

namespace paddock {

class RenderTexture;

class GlRenderTarget {
  public:
    GlRenderTarget(int width, int height, int depthBits);
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    bool complete() const { return complete_; }
    GLuint framebuffer() const { return fbo_; }
    GLuint colorTexture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// The target of `rt`, made (or remade after a size change) on demand; the texture is
    /// marked created.
    static GlRenderTarget* Of(RenderTexture& rt);

  private:
    int width_, height_;
    int generation_;  // of the context that owns the names
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    bool complete_ = false;
};

}  // namespace paddock
