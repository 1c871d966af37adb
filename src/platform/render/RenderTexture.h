#pragma once
// A texture the renderer draws into (a camera's target), usable wherever a texture is: as a
// material's main texture or a named texture such as "_ReflectionTex". The GPU storage is
// made by the renderer when the texture is first drawn into or sampled, and freed on Release
// or with the texture. pixels() holds what the renderer last read back (ReadPixels).
#include <memory>

#include "platform/render/Texture2D.h"

namespace paddock {

class RenderTexture : public Texture2D {
  public:
    /// `depth` is the depth buffer's bits (0, 16 or 24).
    RenderTexture(int width, int height, int depth = 16);
    ~RenderTexture() override;

    int depth() const { return depth_; }
    bool isPowerOfTwo = false;

    /// Marks the texture for creation; the renderer allocates it before it is next used.
    bool Create();
    /// Frees the GPU storage; the texture can be created again.
    void Release();
    bool IsCreated() const { return created_; }

    /// The renderer's storage for this texture; dropped on Release.
    std::shared_ptr<void> native;

  private:
    int depth_;
    bool created_ = false;
};

}  // namespace paddock
