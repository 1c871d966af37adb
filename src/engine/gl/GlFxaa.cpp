/*
 * Draws a texture through the edge-smoothing program, building that program and its vertex array
 * on first use and again for each new context.
 */
#include "engine/gl/GlFxaa.h"

#include "engine/gl/GlContextState.h"
#include "engine/gl/GlShaders.h"
#include "platform/Debug.h"

namespace paddock {

// A name from an earlier context may belong to something else in the present one, so it is deleted
// only when the generations match.
GlFxaa::~GlFxaa() {
    if (GlContextState::alive() && GlContextState::generation() == generation_ && vao_)
        gl().DeleteVertexArrays(1, &vao_);
}

bool GlFxaa::Draw(GLuint texture, int width, int height) {
    // One failed build is final for this object, so the error is logged once.
    if (failed_) return false;
    if (generation_ != GlContextState::generation()) {
        std::string error;
        if (!program_.Build(glsl::kFxaaVertex, glsl::kFxaaFragment, "fxaa", error)) {
            Debug::LogError("The edge smoothing does not build: " + error);
            failed_ = true;
            return false;
        }
        gl().GenVertexArrays(1, &vao_);
        generation_ = GlContextState::generation();
    }
    gl().Disable(GL_DEPTH_TEST);
    gl().Disable(GL_BLEND);
    gl().Disable(GL_CULL_FACE);
    gl().Disable(GL_SCISSOR_TEST);
    program_.Use();
    program_.Set("uScene", 0);
    // The size of one pixel in texture coordinates: 1280x720 gives about 0.00078 and 0.00139.
    program_.Set("uTexel", 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height), 0,
                 0);
    gl().ActiveTexture(GL_TEXTURE0);
    gl().BindTexture(GL_TEXTURE_2D, texture);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl().BindVertexArray(vao_);
    gl().DrawArrays(GL_TRIANGLES, 0, 3);
    gl().BindVertexArray(0);
    // Blending, culling and the scissor test stay off for whatever draws next.
    gl().Enable(GL_DEPTH_TEST);
    return true;
}

}  // namespace paddock
