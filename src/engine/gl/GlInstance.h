#pragma once
// What one drawn copy of a mesh carries to the lit program as per-instance vertex attributes:
// its model matrix, the matrix for its normals and its material's colour. Copies of a mesh
// that share the rest of their material are drawn with one instanced call.
#include <cstddef>

#include "engine/gl/GlApi.h"

namespace paddock {

struct GlInstance {
    float model[16];   ///< column-major, attributes 3..6
    float normal[12];  ///< inverse transpose of the model's 3×3, three vec4 columns, 7..9
    float color[4];    ///< 10

    static constexpr GLuint kFirstAttribute = 3;
    static constexpr GLuint kEndAttribute = 11;
    /// Points the instance attributes of the bound vertex array at `offset` bytes into the
    /// bound GL_ARRAY_BUFFER.
    static void Point(size_t offset) {
        const GLsizei stride = sizeof(GlInstance);
        for (GLuint i = 0; i < 8; ++i) {
            gl().VertexAttribPointer(kFirstAttribute + i, 4, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<const void*>(offset + i * 4 * sizeof(float)));
        }
    }
};

}  // namespace paddock
