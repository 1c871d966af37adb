#pragma once
// One face at one pixel size: its glyphs packed into texture pages with stb_truetype, and the
// layout of UTF-8 text into glyph quads. Latin-1 is packed when the font is made; any other
// code point is rasterised the first time a text needs it, into the free room of the last
// page or a new page, so the glyphs already drawn keep their place. A glyph the face lacks
// comes from the next face in its list (the fallbacks); one that no face has shows as the
// replacement mark U+FFFD.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gl/GlApi.h"
#include "engine/gl/GlFontFace.h"
#include "platform/Vector2.h"

namespace paddock {

class GlFont {
  public:
    struct Quad {
        float x0, y0, x1, y1;  ///< pixels, y down from the line's top
        float u0, v0, u1, v1;
        GLuint texture;  ///< the page holding the glyph
    };
    struct Line {
        std::vector<Quad> quads;
        float width = 0;  ///< (px) advance of the whole line
    };

    ~GlFont();
    GlFont(const GlFont&) = delete;
    GlFont& operator=(const GlFont&) = delete;

    /// The font of `faces` (the first is the one asked for, the others are asked in order for
    /// glyphs it lacks) at `pixelHeight`; null (reason in `error`) when Latin-1 does not fit a
    /// texture. Needs a current GL context.
    static std::unique_ptr<GlFont> Create(std::vector<std::shared_ptr<const GlFontFace>> faces,
                                          float pixelHeight, std::string& error);
    /// Loads one TrueType file without fallbacks.
    static std::unique_ptr<GlFont> Load(const std::string& file, float pixelHeight,
                                        std::string& error);

    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }
    /// (px) baseline to baseline.
    float lineHeight() const { return lineHeight_; }
    /// The first page (Latin-1).
    GLuint texture() const;
    int pageCount() const { return static_cast<int>(pages_.size()); }
    /// The pages stop growing here; later new glyphs show as the replacement mark.
    static constexpr int kMaxPages = 32;

    /// Lays `text` out in lines: split at '\n', and wrapped at spaces where a line would
    /// pass `wrapWidth` pixels (0: no wrapping). Rasterises the glyphs it has not yet.
    std::vector<Line> Layout(const std::string& text, float wrapWidth);
    float Advance(uint32_t codepoint);
    /// Whether one of the faces draws `codepoint` (otherwise it shows as U+FFFD).
    bool Draws(uint32_t codepoint) const;

  private:
    struct Glyph {
        float x0, y0, x1, y1;  // (px) from the pen on the baseline
        float u0, v0, u1, v1;
        float advance;
        int page;
    };
    struct Page;

    GlFont();
    Line LayoutLine(const std::vector<uint32_t>& cps, size_t begin, size_t end);
    const Glyph& GlyphOf(uint32_t codepoint);
    /// Packs `codepoint` from `face` into the last page (or a new one); false when it fits
    /// nowhere.
    bool Rasterise(uint32_t codepoint, const GlFontFace& face, Glyph& out);
    bool AddPage(int size);

    std::vector<std::shared_ptr<const GlFontFace>> faces_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    float pixelHeight_ = 0, ascent_ = 0, lineHeight_ = 0;
    int oversample_ = 1;
    int pageSize_ = 0;  // of the pages after the first
};

}  // namespace paddock
