/*
 * Finds or builds the font for a face name and pixel size, and keeps failures as well as successes
 * so that neither is tried twice. Get looks in fonts_ first, then builds a chain of the requested
 * face and the fallbacks, each read through Face. When that fails it calls itself with the default
 * face. The returned pointers stay owned by fonts_.
 */
#include "engine/gl/GlFontCache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/Debug.h"

namespace paddock {

namespace {
constexpr const char* kDefaultFace = "DejaVuSans";
}

std::vector<std::string> GlFontCache::DefaultFallbacks() {
    return {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};
}

GlFontCache::GlFontCache(std::string folder, std::vector<std::string> fallbackFiles)
    : folder_(std::move(folder)), fallbackFiles_(std::move(fallbackFiles)) {}

std::shared_ptr<const GlFontFace> GlFontCache::Face(const std::string& file, std::string& error) {
    if (auto it = faces_.find(file); it != faces_.end()) {
        if (!it->second) error = "it could not be read before";
        return it->second;
    }
    auto face = GlFontFace::Load(file, error);
    // A null is stored too, so an unreadable file is not read again for another size.
    faces_[file] = face;
    return face;
}

const std::vector<std::shared_ptr<const GlFontFace>>& GlFontCache::Fallbacks() {
    if (fallbacksLoaded_) return fallbacks_;
    fallbacksLoaded_ = true;
    std::string error;
    if (auto sans = Face(folder_ + "/" + kDefaultFace + ".ttf", error)) fallbacks_.push_back(sans);
    for (const std::string& file : fallbackFiles_) {
        // Extra scripts where they are installed; without them those glyphs show as U+FFFD.
        std::error_code ec;
        // The error_code form does not throw; a path that cannot be checked counts as absent.
        if (!std::filesystem::exists(file, ec)) continue;
        error.clear();
        if (auto face = Face(file, error))
            fallbacks_.push_back(face);
        else
            Debug::LogWarning("Fallback font " + file + " cannot be used (" + error + ")");
    }
    return fallbacks_;
}

GlFont* GlFontCache::Get(const std::string& face, float pixelHeight) {
    // 13.4 and 13.6 become 13 and 14, and 1000 becomes 256, so nearby sizes share one entry.
    int px = std::clamp(static_cast<int>(std::lround(pixelHeight)), 4, 256);
    auto key = std::make_pair(face, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        if (it->second) return it->second.get();
        // A null entry marks an earlier failure. Stopping at the default face keeps the recursion
        // from going round for ever.
        return face == kDefaultFace ? nullptr : Get(kDefaultFace, pixelHeight);
    }
    std::string error;
    // Only plain names: a face is never a path.
    bool plain = !face.empty() && face.find('/') == std::string::npos &&
                 face.find("..") == std::string::npos && face.find('\0') == std::string::npos;
    std::unique_ptr<GlFont> font;
    if (plain) {
        if (auto primary = Face(folder_ + "/" + face + ".ttf", error)) {
            std::vector<std::shared_ptr<const GlFontFace>> chain{primary};
            // Comparing pointers is enough, as Face hands out one object per file path; it keeps
            // DejaVuSans from following itself in the chain.
            for (const auto& f : Fallbacks())
                if (f != primary) chain.push_back(f);
            font = GlFont::Create(std::move(chain), static_cast<float>(px), error);
        }
    } else {
        error = "not a font name";
    }
    // Taken before the move, which leaves font empty. The object itself does not move, so the
    // pointer holds when the map grows.
    GlFont* result = font.get();
    fonts_[key] = std::move(font);
    if (!result) {
        // Keyed by name alone, so a face that fails at several sizes is logged once.
        if (reported_.insert(face).second) {
            Debug::LogError(
                "Font \"" + face + "\" cannot be used (" + error + ")" +
                (face == kDefaultFace ? "; texts are not drawn" : "; using DejaVuSans"));
        }
        if (face != kDefaultFace) return Get(kDefaultFace, pixelHeight);
    }
    return result;
}

}  // namespace paddock
