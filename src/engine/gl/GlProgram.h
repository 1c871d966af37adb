#pragma once
// A linked shader program and its uniform locations, looked up once by name.
#include <string>
#include <unordered_map>

#include "engine/gl/GlApi.h"
#include "platform/Color.h"
#include "platform/Matrix4x4.h"
#include "platform/Vector3.h"

namespace paddock {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with the compiler's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, const std::string& name,
               std::string& error);
    void Use() const;
    GLuint id() const { return program_; }

    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, Vector3 v);
    void Set(const char* name, Color c);
    void Set(const char* name, float x, float y, float z, float w);
    void Set(const char* name, const Matrix4x4& m);

  private:
    GLint Location(const char* name);
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace paddock
