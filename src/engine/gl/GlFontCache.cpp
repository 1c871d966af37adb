#include "engine/gl/GlFontCache.h"

#include <algorithm>
#include <cmath>

#include "platform/Debug.h"

namespace paddock {

GlFontCache::GlFontCache(std::string folder) : folder_(std::move(folder)) {}

GlFont* GlFontCache::Get(const std::string& face, float pixelHeight) {
    int px = std::clamp(static_cast<int>(std::lround(pixelHeight)), 4, 256);
    auto key = std::make_pair(face, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        if (it->second) return it->second.get();
        return face == "DejaVuSans" ? nullptr : Get("DejaVuSans", pixelHeight);
    }
    std::string error;
    // Only plain names: a face is never a path.
    bool plain = !face.empty() && face.find('/') == std::string::npos &&
                 face.find("..") == std::string::npos && face.find('\0') == std::string::npos;
    std::unique_ptr<GlFont> font;
    if (plain)
        font = GlFont::Load(folder_ + "/" + face + ".ttf", static_cast<float>(px), error);
    else
        error = "not a font name";
    GlFont* result = font.get();
    fonts_[key] = std::move(font);
    if (!result) {
        if (reported_.insert(face).second) {
            Debug::LogError(
                "Font \"" + face + "\" cannot be used (" + error + ")" +
                (face == "DejaVuSans" ? "; texts are not drawn" : "; using DejaVuSans"));
        }
        if (face != "DejaVuSans") return Get("DejaVuSans", pixelHeight);
    }
    return result;
}

}  // namespace paddock
