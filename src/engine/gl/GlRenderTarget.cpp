/*
 * Gives a RenderTexture a framebuffer to draw into, with a colour texture and an optional depth
 * renderbuffer. Of keeps the target in rt.native and makes a new one when the size or the context
 * generation no longer matches. The generation noted at construction also tells the destructor
 * whether the names belong to the current context.
 */
#include "engine/gl/GlRenderTarget.h"

#include <memory>

#include "engine/gl/GlContextState.h"
#include "platform/Debug.h"
#include "platform/render/RenderTexture.h"

namespace paddock {

// Leaves framebuffer 0 bound and the 2D texture binding changed, so a caller in the middle of
// drawing must bind its own again.
GlRenderTarget::GlRenderTarget(int width, int height, int depthBits)
    : width_(width), height_(height), generation_(GlContextState::generation()) {
    gl().GenTextures(1, &color_);
    gl().BindTexture(GL_TEXTURE_2D, color_);
    // Null data reserves the storage but leaves the pixels undefined until something is drawn or
    // cleared.
    gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    nullptr);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl().GenFramebuffers(1, &fbo_);
    gl().BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depthBits > 0) {
        gl().GenRenderbuffers(1, &depth_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, depth_);
        // A depth of 16 or less gets 16 bits, 24 or 32 gets 24.
        gl().RenderbufferStorage(GL_RENDERBUFFER,
                                 depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                                 width, height);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    complete_ = gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlRenderTarget::~GlRenderTarget() {
    if (!GlContextState::alive() || GlContextState::generation() != generation_) return;
    if (fbo_) gl().DeleteFramebuffers(1, &fbo_);
    if (color_) gl().DeleteTextures(1, &color_);
    if (depth_) gl().DeleteRenderbuffers(1, &depth_);
}

GlRenderTarget* GlRenderTarget::Of(RenderTexture& rt) {
    auto* target = static_cast<GlRenderTarget*>(rt.native.get());
    if (target && target->width() == rt.width() && target->height() == rt.height() &&
        target->generation_ == GlContextState::generation()) {
        return target;
    }
    auto made = std::make_shared<GlRenderTarget>(rt.width(), rt.height(), rt.depth());
    // An incomplete target is still stored and returned after the error is logged.
    if (!made->complete()) {
        Debug::LogError("Render texture \"" + rt.name + "\" cannot be drawn into (" +
                        std::to_string(rt.width()) + "x" + std::to_string(rt.height()) + ")");
    }
    // Drops this texture's hold on the previous target.
    rt.native = made;
    rt.Create();
    return made.get();
}

}  // namespace paddock
