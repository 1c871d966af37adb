/*
 * Turns lists of sprite triangles into GL draws, at once through Draw or gathered through Queue
 * and sent by Flush. Both ways end in Submit, which uploads the vertices and draws them with the
 * program and vertex array that Init made, so Init must succeed first. The queue holds one
 * texture, alpha mode and matrix at a time and goes out before anything different, which keeps the
 * picture in call order.
 */
#include "engine/gl/GlSpriteBatch.h"

#include "engine/gl/GlContextState.h"
#include "engine/gl/GlShaders.h"

namespace paddock {

GlSpriteBatch::~GlSpriteBatch() {
    // Without a live context there is nothing to delete from, and GL calls would be invalid.
    if (!GlContextState::alive()) return;
    if (vao_) gl().DeleteVertexArrays(1, &vao_);
    if (vbo_) gl().DeleteBuffers(1, &vbo_);
}

bool GlSpriteBatch::Init(std::string& error) {
    if (!program_.Build(glsl::kSpriteVertex, glsl::kSpriteFragment, "sprite", error)) return false;
    gl().GenVertexArrays(1, &vao_);
    gl().BindVertexArray(vao_);
    gl().GenBuffers(1, &vbo_);
    gl().BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(SpriteVertex);
    gl().EnableVertexAttribArray(0);
    gl().VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl().EnableVertexAttribArray(1);
    // A vertex is nine floats, 36 bytes: position at 0, texture coordinates at 12, colour at 20. A
    // change to SpriteVertex has to be matched in these offsets.
    gl().VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(3 * sizeof(float)));
    gl().EnableVertexAttribArray(2);
    gl().VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(5 * sizeof(float)));
    gl().BindVertexArray(0);
    return true;
}

void GlSpriteBatch::Draw(const std::vector<SpriteVertex>& tris, GLuint texture, bool alphaOnly,
                         const Matrix4x4& mvp) {
    Flush();
    Submit(tris, texture, alphaOnly, mvp);
}

void GlSpriteBatch::Queue(const std::vector<SpriteVertex>& tris, GLuint texture, bool alphaOnly,
                          const Matrix4x4& mvp) {
    if (tris.empty()) return;
    if (!queued_.empty() &&
        (texture != queuedTexture_ || alphaOnly != queuedAlphaOnly_ || !(mvp == queuedMvp_)))
        Flush();
    queuedTexture_ = texture;
    queuedAlphaOnly_ = alphaOnly;
    queuedMvp_ = mvp;
    // The vertices are copied, so the caller may clear and refill its own vector straight away.
    queued_.insert(queued_.end(), tris.begin(), tris.end());
}

void GlSpriteBatch::Flush() {
    if (queued_.empty()) return;
    Submit(queued_, queuedTexture_, queuedAlphaOnly_, queuedMvp_);
    queued_.clear();
}

void GlSpriteBatch::Submit(const std::vector<SpriteVertex>& tris, GLuint texture, bool alphaOnly,
                           const Matrix4x4& mvp) {
    if (tris.empty()) return;
    program_.Use();
    program_.Set("uMvp", mvp);
    program_.Set("uTex", 0);
    program_.Set("uAlphaOnly", alphaOnly ? 1 : 0);
    gl().ActiveTexture(GL_TEXTURE0);
    gl().BindTexture(GL_TEXTURE_2D, texture);
    gl().BindVertexArray(vao_);
    gl().BindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = tris.size() * sizeof(SpriteVertex);
    // The buffer grows to twice what is needed, so slowly growing batches don't reallocate each
    // time: one quad (6 vertices, 216 bytes) reserves 432 bytes, and two quads then still fit.
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr,
                        GL_STREAM_DRAW);
    }
    gl().BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), tris.data());
    gl().DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(tris.size()));
    gl().BindVertexArray(0);
}

void GlSpriteBatch::AddQuad(std::vector<SpriteVertex>& out, Vector3 a, Vector3 b, Vector3 c,
                            Vector3 d, float u0, float v0, float u1, float v1, Color k) {
    SpriteVertex va{a.x, a.y, a.z, u0, v0, k.r, k.g, k.b, k.a};
    SpriteVertex vb{b.x, b.y, b.z, u1, v0, k.r, k.g, k.b, k.a};
    SpriteVertex vc{c.x, c.y, c.z, u1, v1, k.r, k.g, k.b, k.a};
    SpriteVertex vd{d.x, d.y, d.z, u0, v1, k.r, k.g, k.b, k.a};
    // Both triangles share the diagonal a-c and wind the same way, so face culling treats them
    // alike.
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

}  // namespace paddock
