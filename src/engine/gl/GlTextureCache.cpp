/*
 * Maps each live texture to one GL texture name, uploading on the first Get and returning the
 * stored name afterwards. Entries are keyed by address but hold only a weak pointer, so the cache
 * doesn't keep textures alive; Get and Sweep both use that pointer to find and drop stale copies.
 * The two generated textures are made on first request and stay until the destructor.
 */
#include "engine/gl/GlTextureCache.h"

#include <cmath>

#include "engine/gl/GlContextState.h"
#include "engine/gl/GlRenderTarget.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace paddock {

GlTextureCache::~GlTextureCache() {
    if (!GlContextState::alive()) return;
    for (auto& [key, e] : entries_) gl().DeleteTextures(1, &e.id);
    if (white_) gl().DeleteTextures(1, &white_);
    if (particle_) gl().DeleteTextures(1, &particle_);
}

// Leaves the new texture bound on the active unit, so a caller has to bind what it samples after
// calling Get, not before.
GLuint GlTextureCache::Upload(const Texture2D& t, bool mipmaps) {
    GLuint id = 0;
    gl().GenTextures(1, &id);
    gl().BindTexture(GL_TEXTURE_2D, id);
    gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    t.pixels().data());
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        gl().GenerateMipmap(GL_TEXTURE_2D);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return white();
    // Render textures are looked up before the map and get no entry here, so Sweep and the
    // destructor leave their GL textures alone.
    if (auto* rt = dynamic_cast<RenderTexture*>(texture.get())) {
        return GlRenderTarget::Of(*rt)->colorTexture();
    }
    auto it = entries_.find(texture.get());
    if (it != entries_.end()) {
        // An expired pointer locks to null and so never equals `texture`, which is not null here.
        if (it->second.texture.lock() == texture) return it->second.id;
        gl().DeleteTextures(1, &it->second.id);  // a new texture at a freed one's address
        entries_.erase(it);
    }
    // GL reads width × height × 4 bytes unchecked, 16 for a 2 × 2 texture, so a shorter pixel
    // store must not reach Upload. White is not stored as an entry, so a later call tries again.
    if (texture->pixels().size() < static_cast<size_t>(texture->width()) * texture->height() * 4) {
        return white();
    }
    GLuint id = Upload(*texture, true);
    entries_[texture.get()] = {texture, id};
    return id;
}

GLuint GlTextureCache::white() {
    if (!white_) {
        Texture2D t(2, 2);
        white_ = Upload(t, false);
    }
    return white_;
}

GLuint GlTextureCache::particle() {
    if (!particle_) {
        // A soft round spot: full in the middle, fading to nothing at the rim.
        constexpr int n = 64;
        Texture2D t(n, n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Pixel centres map to -1..1, from about -0.984 for pixel 0 to 0.984 for pixel 63.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                // Falls off as a square: 0.25 at half the radius, and 0 from the rim out to the
                // corners.
                float a = r >= 1 ? 0 : (1 - r) * (1 - r);
                t.SetPixel(x, y, {1, 1, 1, a});
            }
        }
        particle_ = Upload(t, true);
    }
    return particle_;
}

void GlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.expired()) {
            gl().DeleteTextures(1, &it->second.id);
            // erase() returns the next entry; the erased iterator must not be advanced.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace paddock
