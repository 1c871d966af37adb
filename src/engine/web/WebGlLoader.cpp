/*
 * Looks up GL functions by name, first in a small table of replacements and then in emscripten's
 * own WebGL lookup.
 */
#include "engine/web/WebGlLoader.h"

#include <GLES3/gl3.h>
#include <emscripten/html5_webgl.h>

#include <cstring>

namespace paddock {

namespace {

void ClearDepth(double depth) {
    glClearDepthf(static_cast<GLfloat>(depth));
}

// The desktop's single draw buffer: the back buffer of the default framebuffer or the first
// colour attachment of a framebuffer object; GL_NONE for depth-only targets.
void DrawBuffer(GLenum buffer) {
    GLint bound = 0;
    // Asked on each call, since the right constant depends on the framebuffer bound at that
    // moment.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    GLenum b = buffer;
    if (buffer != GL_NONE) b = bound == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &b);
}

// The same mapping for reads, judged by the read binding, which can differ from the draw binding
// during a blit.
void ReadBuffer(GLenum buffer) {
    GLint bound = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    GLenum b = buffer;
    if (buffer != GL_NONE) b = bound == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0;
    glReadBuffer(b);
}

void MultiDrawElements(GLenum mode, const GLsizei* count, GLenum type, const void* const* indices,
                       GLsizei drawcount) {
    for (GLsizei i = 0; i < drawcount; ++i) glDrawElements(mode, count[i], type, indices[i]);
}

struct StandIn {
    const char* name;
    void* fn;
};
// The casts drop the signatures, and WebAssembly checks them on indirect calls, so each function
// must keep the exact parameter types of the desktop call it answers.
const StandIn kStandIns[] = {
    {"glClearDepth", reinterpret_cast<void*>(&ClearDepth)},
    {"glDrawBuffer", reinterpret_cast<void*>(&DrawBuffer)},
    {"glReadBuffer", reinterpret_cast<void*>(&ReadBuffer)},
    {"glMultiDrawElements", reinterpret_cast<void*>(&MultiDrawElements)},
};

}  // namespace

void* WebGlLoader::GetProcAddress(const char* name) {
    for (const StandIn& s : kStandIns) {
        if (std::strcmp(s.name, name) == 0) return s.fn;
    }
    return emscripten_webgl_get_proc_address(name);
}

}  // namespace paddock
