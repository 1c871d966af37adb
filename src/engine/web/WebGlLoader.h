#pragma once
// OpenGL entry points for the renderer from WebGL 2. The few desktop calls that OpenGL ES 3.0
// names otherwise, or lacks, are answered by small stand-ins on top of the ES calls.
namespace paddock {

class WebGlLoader {
  public:
    /// The entry point `name` (e.g. "glDrawArrays"), or null when WebGL 2 has none.
    static void* GetProcAddress(const char* name);
};

}  // namespace paddock
