#pragma once
// The DejaVu faces by name ("DejaVuSans", "DejaVuSans-Bold", ...) at the pixel sizes asked
// for. Sizes are rounded to whole pixels so that a size is packed once. A missing face is
// reported once and replaced by DejaVuSans. Glyphs a face lacks come from DejaVuSans and then
// from the fallback files (Droid Sans Fallback's Chinese, Japanese and Korean by default),
// those that are installed.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/gl/GlFont.h"
#include "engine/gl/GlFontFace.h"

namespace paddock {

class GlFontCache {
  public:
    static std::vector<std::string> DefaultFallbacks();

    /// The folder holding the .ttf files (fonts-dejavu-core's by default), and the files asked
    /// for the glyphs no DejaVu face has.
    explicit GlFontCache(std::string folder = "/usr/share/fonts/truetype/dejavu",
                         std::vector<std::string> fallbackFiles = DefaultFallbacks());
    /// Null when neither the face nor DejaVuSans can be loaded (reported once).
    GlFont* Get(const std::string& face, float pixelHeight);

  private:
    /// A face file, read once; null (reported by the caller) when it cannot be used.
    std::shared_ptr<const GlFontFace> Face(const std::string& file, std::string& error);
    const std::vector<std::shared_ptr<const GlFontFace>>& Fallbacks();

    std::string folder_;
    std::vector<std::string> fallbackFiles_;
    std::map<std::string, std::shared_ptr<const GlFontFace>> faces_;
    std::vector<std::shared_ptr<const GlFontFace>> fallbacks_;
    bool fallbacksLoaded_ = false;
    std::map<std::pair<std::string, int>, std::unique_ptr<GlFont>> fonts_;
    std::set<std::string> reported_;
};

}  // namespace paddock
