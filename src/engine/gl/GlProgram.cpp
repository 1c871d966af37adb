/*
 * Compiles a vertex and a fragment source into a linked GL program and writes uniforms to it by
 * name. Build puts the name and the stage that failed in front of the driver's log. The Set
 * overloads go through Location, which asks GL for a name once and then answers from a map. They
 * write to whichever program is in use, so Use() has to come before them.
 */
#include "engine/gl/GlProgram.h"

#include <string_view>
#include <vector>

#include "engine/gl/GlContextState.h"

namespace paddock {

namespace {
#ifdef __EMSCRIPTEN__
// WebGL 2 compiles GLSL ES 3.00: the same sources under its version line, with the default
// precisions that desktop GLSL does not need.
std::string ForWebGl(const char* src) {
    constexpr std::string_view kDesktop = "#version 330 core\n";
    constexpr std::string_view kEs =
        "#version 300 es\nprecision highp float;\nprecision highp int;\n"
        "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
        "precision highp sampler2DArray;\n";
    std::string_view s(src);
    // A source that does not begin with exactly the desktop version line passes through unchanged.
    if (s.substr(0, kDesktop.size()) != kDesktop) return std::string(src);
    return std::string(kEs) + std::string(s.substr(kDesktop.size()));
}
#endif

GLuint Compile(GLenum type, const char* src, std::string& error) {
    GLuint s = gl().CreateShader(type);
#ifdef __EMSCRIPTEN__
    // src points into es from here on, so es has to live until ShaderSource has copied the text.
    const std::string es = ForWebGl(src);
    src = es.c_str();
#endif
    gl().ShaderSource(s, 1, &src, nullptr);
    gl().CompileShader(s);
    GLint ok = 0;
    gl().GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl().GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        gl().DeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    // GL calls need a live context, and a program_ of 0 means there is nothing to delete.
    if (program_ && GlContextState::alive()) gl().DeleteProgram(program_);
}

bool GlProgram::Build(const char* vs, const char* fs, const std::string& name, std::string& error) {
    std::string log;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, log);
    if (!v) {
        error = name + " vertex shader: " + log;
        return false;
    }
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, log);
    if (!f) {
        gl().DeleteShader(v);
        error = name + " fragment shader: " + log;
        return false;
    }
    program_ = gl().CreateProgram();
    gl().AttachShader(program_, v);
    gl().AttachShader(program_, f);
    gl().LinkProgram(program_);
    // Attached shaders are just flagged here and go when the program does, so the failure path
    // below has no shaders to free.
    gl().DeleteShader(v);
    gl().DeleteShader(f);
    GLint ok = 0;
    gl().GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        gl().GetProgramInfoLog(program_, sizeof buf, nullptr, buf);
        error = name + " link: " + buf;
        gl().DeleteProgram(program_);
        // Zeroed so the destructor does not delete the same name again.
        program_ = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const {
    gl().UseProgram(program_);
}

GLint GlProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    GLint loc = gl().GetUniformLocation(program_, name);
    // A name GL does not know is stored as -1 too, so it is not asked for again, and writes to -1
    // are ignored.
    locations_.emplace(name, loc);
    return loc;
}

void GlProgram::Set(const char* name, int v) {
    gl().Uniform1i(Location(name), v);
}
void GlProgram::Set(const char* name, float v) {
    gl().Uniform1f(Location(name), v);
}
void GlProgram::Set(const char* name, Vector3 v) {
    gl().Uniform3f(Location(name), v.x, v.y, v.z);
}
void GlProgram::Set(const char* name, Color c) {
    gl().Uniform4f(Location(name), c.r, c.g, c.b, c.a);
}
void GlProgram::Set(const char* name, float x, float y, float z, float w) {
    gl().Uniform4f(Location(name), x, y, z, w);
}
void GlProgram::Set(const char* name, const Matrix4x4& m) {
    // GL_FALSE because the matrix is already stored column by column, as GL reads it.
    gl().UniformMatrix4fv(Location(name), 1, GL_FALSE, m.m);
}

}  // namespace paddock
