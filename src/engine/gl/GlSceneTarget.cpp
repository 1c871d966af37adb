/*
 * Carries the 3D scene from off-screen framebuffers to framebuffer 0. Prepare comes first, then
 * the cameras draw into framebuffer(), then Present resolves, smooths or stretches the result.
 * Prepare can be called again cheaply: it rebuilds only when the size, the sample count or the
 * context generation has changed. After a failure framebuffer() gives 0 and Present does nothing,
 * so the same order of calls draws straight into the window.
 */
#include "engine/gl/GlSceneTarget.h"

#include <algorithm>

#include "engine/gl/GlContextState.h"
#include "platform/Debug.h"

namespace paddock {

GlSceneTarget::~GlSceneTarget() {
    Release();
}

// Rounds to the nearest pixel: 1081 at 50 % gives (54050 + 50) / 100 = 541. The product is taken
// in 64 bits so it cannot overflow an int.
int GlSceneTarget::Scaled(int screen, int scalePercent) {
    return std::max(1,
                    static_cast<int>((static_cast<long long>(screen) * scalePercent + 50) / 100));
}

void GlSceneTarget::Release() {
    // Names belong to the context that made them. In a newer one the same numbers may stand for
    // other objects, so they are then only forgotten, not deleted.
    if (GlContextState::alive() && GlContextState::generation() == generation_) {
        if (msFbo_) gl().DeleteFramebuffers(1, &msFbo_);
        if (msColor_) gl().DeleteRenderbuffers(1, &msColor_);
        if (msDepth_) gl().DeleteRenderbuffers(1, &msDepth_);
    }
    msFbo_ = msColor_ = msDepth_ = 0;
    single_.reset();
    ready_ = false;
}

bool GlSceneTarget::Prepare(int width, int height, int samples, bool smoothEdges) {
    // Set before the early return, so that switching smoothing takes effect without remaking the
    // pictures.
    smoothEdges_ = smoothEdges && samples == 0;
    if (ready_ && width == width_ && height == height_ && samples == samples_ &&
        generation_ == GlContextState::generation()) {
        return true;
    }
    Release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    generation_ = GlContextState::generation();
    bool ok = true;
    if (samples > 0) {
        gl().GenFramebuffers(1, &msFbo_);
        gl().BindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        gl().GenRenderbuffers(1, &msColor_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, msColor_);
        gl().RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                     msColor_);
        gl().GenRenderbuffers(1, &msDepth_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        gl().RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                            height);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                     msDepth_);
        ok = gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The resolve of the samples needs no depth; a scaled picture drawn into directly does.
    single_ = std::make_unique<GlRenderTarget>(width, height, samples > 0 ? 0 : 24);
    ok = ok && single_->complete();
    if (!ok) {
        Debug::LogError("The 3D scene cannot be drawn at " + std::to_string(width) + "x" +
                        std::to_string(height) + " with " + std::to_string(samples) +
                        " samples; it is drawn straight into the window");
        // Clears ready_ as well, so framebuffer() falls back to 0 and the next Prepare tries
        // afresh.
        Release();
        return false;
    }
    ready_ = true;
    return true;
}

GLuint GlSceneTarget::framebuffer() const {
    if (!ready_) return 0;
    return samples_ > 0 ? msFbo_ : single_->framebuffer();
}

void GlSceneTarget::Present(int screenW, int screenH) {
    if (!ready_) return;
    gl().Disable(GL_SCISSOR_TEST);  // a blit is clipped by the scissor box
    // With samples, a 960x540 picture for a 1920x1080 window takes two steps: resolved into
    // single_ at its own size, then stretched.
    const bool scaled = width_ != screenW || height_ != screenH;
    GLuint source = single_->framebuffer();
    if (samples_ > 0) {
        // Samples resolve only between pictures of one size.
        gl().BindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        gl().BindFramebuffer(GL_DRAW_FRAMEBUFFER, scaled ? single_->framebuffer() : 0);
        gl().BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                             GL_NEAREST);
        // The resolve went straight into the window; a source of 0 means nothing is left to copy.
        if (!scaled) source = 0;
    }
    if (source != 0 && smoothEdges_) {
        gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl().Viewport(0, 0, screenW, screenH);
        // When the pass cannot draw, source stays set and the plain copy below takes its place.
        if (fxaa_.Draw(single_->colorTexture(), width_, height_)) source = 0;
    }
    if (source != 0) {
        gl().BindFramebuffer(GL_READ_FRAMEBUFFER, source);
        gl().BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl().BlitFramebuffer(0, 0, width_, height_, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT,
                             scaled ? GL_LINEAR : GL_NEAREST);
    }
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace paddock
