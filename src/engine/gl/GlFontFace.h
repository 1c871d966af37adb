#pragma once
// A TrueType file read once and shared by every size drawn from it: its bytes and the
// stb_truetype index into them. Which code points it has is asked here, so that a size can
// take a glyph the face lacks from the next face in its list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;  // stb_truetype stays out of the headers other libraries see

namespace paddock {

class GlFontFace {
  public:
    GlFontFace();
    ~GlFontFace();

    /// Null (reason in `error`) when the file cannot be read or is not a TrueType font.
    static std::shared_ptr<const GlFontFace> Load(const std::string& file, std::string& error);

    bool Has(uint32_t codepoint) const;
    const unsigned char* data() const { return ttf_.data(); }
    const stbtt_fontinfo& info() const { return *info_; }
    const std::string& file() const { return file_; }

  private:
    std::string file_;
    std::vector<unsigned char> ttf_;
    std::unique_ptr<stbtt_fontinfo> info_;
};

}  // namespace paddock
