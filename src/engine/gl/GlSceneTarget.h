#pragma once
// Where the screen's 3D scene is drawn when it is not drawn straight into the window: at a
// render scale below 100 % a smaller picture, scaled up to the window (bilinear); with
// multisampling a multisampled picture, resolved into the window or the smaller picture. The
// user interface is drawn afterwards into the window at its full resolution. With edge
// smoothing (GlFxaa) the picture goes into the window through that pass instead of a copy.
#include <memory>

#include "engine/gl/GlApi.h"
#include "engine/gl/GlFxaa.h"
#include "engine/gl/GlRenderTarget.h"

namespace paddock {

class GlSceneTarget {
  public:
    GlSceneTarget() = default;
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    /// One side of the scene's picture for a window side of `screen` pixels at
    /// `scalePercent` (never below one pixel).
    static int Scaled(int screen, int scalePercent);

    /// Makes (or remakes) the pictures for this size and sample count; false when the driver
    /// cannot, and the scene is then drawn straight into the window.
    bool Prepare(int width, int height, int samples, bool smoothEdges = false);
    /// The framebuffer the cameras draw into.
    GLuint framebuffer() const;
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    /// Copies the picture into the window's framebuffer at `screenW`x`screenH` (smoothed when
    /// prepared so and not multisampled).
    void Present(int screenW, int screenH);

  private:
    void Release();
    int width_ = 0, height_ = 0, samples_ = 0;
    bool smoothEdges_ = false;
    GlFxaa fxaa_;
    int generation_ = -1;
    bool ready_ = false;
    std::unique_ptr<GlRenderTarget> single_;  // the scaled picture (or the resolve of the samples)
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
};

}  // namespace paddock
