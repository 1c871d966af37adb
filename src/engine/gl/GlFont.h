#pragma once
// One DejaVu face at one pixel size: its glyphs (Latin-1) packed into a texture with
// stb_truetype, and the layout of UTF-8 text into glyph quads. Characters outside Latin-1
// show as '?'.
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/GlApi.h"
#include "platform/Vector2.h"

namespace paddock {

class GlFont {
  public:
    struct Quad {
        float x0, y0, x1, y1;  ///< pixels, y down from the line's top
        float u0, v0, u1, v1;
    };
    struct Line {
        std::vector<Quad> quads;
        float width = 0;  ///< (px) advance of the whole line
    };

    ~GlFont();
    GlFont(const GlFont&) = delete;
    GlFont& operator=(const GlFont&) = delete;

    /// Loads a TrueType file and packs it at `pixelHeight`; null (reason in `error`) when the
    /// file cannot be read or packed.
    static std::unique_ptr<GlFont> Load(const std::string& file, float pixelHeight,
                                        std::string& error);

    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }
    /// (px) baseline to baseline.
    float lineHeight() const { return lineHeight_; }
    GLuint texture() const { return texture_; }

    /// Lays `text` out in lines: split at '\n', and wrapped at spaces where a line would
    /// pass `wrapWidth` pixels (0: no wrapping).
    std::vector<Line> Layout(const std::string& text, float wrapWidth) const;
    float Advance(uint32_t codepoint) const;

    static std::vector<uint32_t> DecodeUtf8(const std::string& text);

  private:
    GlFont() = default;
    Line LayoutLine(const std::vector<uint32_t>& cps, size_t begin, size_t end) const;

    std::vector<uint8_t> packed_;  // stbtt_packedchar records for 32..255
    float pixelHeight_ = 0, ascent_ = 0, lineHeight_ = 0;
    int atlasSize_ = 0;
    GLuint texture_ = 0;
};

}  // namespace paddock
