#pragma once
// Whether a GL context is current. GPU objects owned by assets (render textures) can outlive
// the window; their destructors only free GL names while the context still exists.
namespace paddock {

class GlContextState {
  public:
    static bool alive();
    static void SetAlive(bool alive);
    /// Counts the contexts made so far: GL names of an earlier context mean nothing in a
    /// later one.
    static int generation();
};

}  // namespace paddock
