#pragma once
// GPU copies of the game's textures, uploaded on first use with mipmaps and kept while the
// texture lives. Render textures are sampled from their render target. Also holds the
// renderer's own generated textures (plain white, the soft particle disc).
#include <memory>
#include <unordered_map>

#include "engine/gl/GlApi.h"

namespace paddock {

class Texture2D;

class GlTextureCache {
  public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The texture to sample for `texture`; white for none.
    GLuint Get(const std::shared_ptr<Texture2D>& texture);
    GLuint white();
    GLuint particle();
    /// Frees the copies of textures that no longer exist.
    void Sweep();

  private:
    struct Entry {
        std::weak_ptr<Texture2D> texture;
        GLuint id = 0;
    };
    GLuint Upload(const Texture2D& t, bool mipmaps);
    std::unordered_map<const Texture2D*, Entry> entries_;
    GLuint white_ = 0;
    GLuint particle_ = 0;
};

}  // namespace paddock
