#pragma once
// Streams coloured, textured triangles (particles, 3D text, the user interface) through one
// dynamic vertex buffer with the sprite program. Queued triangles wait while the texture, alpha
// mode and matrix stay the same, so a run of user-interface graphics is one draw.
#include <vector>

#include "engine/gl/GlApi.h"
#include "engine/gl/GlProgram.h"
#include "platform/Color.h"
#include "platform/Matrix4x4.h"
#include "platform/Vector3.h"

namespace paddock {

struct SpriteVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

class GlSpriteBatch {
  public:
    GlSpriteBatch() = default;
    ~GlSpriteBatch();
    GlSpriteBatch(const GlSpriteBatch&) = delete;
    GlSpriteBatch& operator=(const GlSpriteBatch&) = delete;

    bool Init(std::string& error);
    /// Draws `triangles` (three vertices each) with the current blend and depth state, after
    /// what is queued.
    void Draw(const std::vector<SpriteVertex>& triangles, GLuint texture, bool alphaOnly,
              const Matrix4x4& mvp);
    /// Adds `triangles` to the queue, drawing the queue first when it has another texture,
    /// alpha mode or matrix. The GL state must not change until Flush().
    void Queue(const std::vector<SpriteVertex>& triangles, GLuint texture, bool alphaOnly,
               const Matrix4x4& mvp);
    /// Draws what is queued.
    void Flush();

    /// Appends two triangles for the quad a-b-c-d (corners in order round the quad).
    static void AddQuad(std::vector<SpriteVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d,
                        float u0, float v0, float u1, float v1, Color color);

  private:
    void Submit(const std::vector<SpriteVertex>& triangles, GLuint texture, bool alphaOnly,
                const Matrix4x4& mvp);

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<SpriteVertex> queued_;
    GLuint queuedTexture_ = 0;
    bool queuedAlphaOnly_ = false;
    Matrix4x4 queuedMvp_;
};

}  // namespace paddock
