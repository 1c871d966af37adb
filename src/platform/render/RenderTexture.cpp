#include "platform/render/RenderTexture.h"

namespace paddock {

RenderTexture::RenderTexture(int width, int height, int depth)
    // The picture lives on the GPU; the pixel store holds what the renderer last read back.
    : Texture2D(width < 1 ? 1 : width, height < 1 ? 1 : height), depth_(depth) {}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    native.reset();
    created_ = false;
}

}  // namespace paddock
