#pragma once
// The DejaVu faces by name ("DejaVuSans", "DejaVuSans-Bold", ...) at the pixel sizes asked
// for. Sizes are rounded to whole pixels so that a size is packed once. A missing face is
// reported once and replaced by DejaVuSans.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/gl/GlFont.h"

namespace paddock {

class GlFontCache {
  public:
    /// The folder holding the .ttf files (fonts-dejavu-core's by default).
    explicit GlFontCache(std::string folder = "/usr/share/fonts/truetype/dejavu");
    /// Null when neither the face nor DejaVuSans can be loaded (reported once).
    GlFont* Get(const std::string& face, float pixelHeight);

  private:
    std::string folder_;
    std::map<std::pair<std::string, int>, std::unique_ptr<GlFont>> fonts_;
    std::set<std::string> reported_;
};

}  // namespace paddock
