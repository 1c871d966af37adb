#pragma once
// Drawing state the game may switch for the draws it starts itself (a mirror inverts the
// culling while it renders its reflection).
namespace paddock {

class GL {
  public:
    /// Front faces become back faces: the mirrored view keeps the right side of each triangle.
    static bool invertCulling();
    static void SetInvertCulling(bool invert);
};

}  // namespace paddock
