#include "engine/gl/GlFont.h"

#include <stb_truetype.h>

#include <algorithm>

#include "engine/gl/GlContextState.h"
#include "platform/Utf8.h"

namespace paddock {

namespace {
constexpr int kFirst = 32, kCount = 224;  // Latin-1 printable range, packed up front

// C0 and C1 control codes have no glyph of their own.
bool IsControl(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}
}  // namespace

// A texture page: its pixels stay on the CPU as well, so that stb_truetype packs new glyphs
// into the room left and only the changed rows go to the GPU.
struct GlFont::Page {
    int size = 0;
    std::vector<unsigned char> pixels;
    stbtt_pack_context pc{};
    bool packing = false;
    GLuint texture = 0;

    Page(int s, int oversample) : size(s), pixels(static_cast<size_t>(s) * s, 0) {
        packing = stbtt_PackBegin(&pc, pixels.data(), s, s, 0, 1, nullptr) != 0;
        if (packing) stbtt_PackSetOversampling(&pc, static_cast<unsigned>(oversample), 1);
    }
    ~Page() {
        if (packing) stbtt_PackEnd(&pc);
        if (texture && GlContextState::alive()) gl().DeleteTextures(1, &texture);
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Uploads rows [y0, y1) of the pixels; the texture binding and unpack alignment are put
    // back, as the sprite batch may have a draw queued.
    void Upload(int y0, int y1) {
        y0 = std::clamp(y0, 0, size);
        y1 = std::clamp(y1, y0, size);
        GLint bound = 0, alignment = 4;
        gl().GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        gl().GetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (!texture) {
            gl().GenTextures(1, &texture);
            gl().BindTexture(GL_TEXTURE_2D, texture);
            gl().TexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE,
                            pixels.data());
            gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else if (y1 > y0) {
            gl().BindTexture(GL_TEXTURE_2D, texture);
            gl().TexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, size, y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                               pixels.data() + static_cast<size_t>(y0) * size);
        }
        gl().PixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        gl().BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }
};

GlFont::GlFont() = default;
GlFont::~GlFont() = default;

GLuint GlFont::texture() const {
    return pages_.empty() ? 0 : pages_.front()->texture;
}

std::unique_ptr<GlFont> GlFont::Load(const std::string& file, float pixelHeight,
                                     std::string& error) {
    std::shared_ptr<const GlFontFace> face = GlFontFace::Load(file, error);
    if (!face) return nullptr;
    return Create({face}, pixelHeight, error);
}

std::unique_ptr<GlFont> GlFont::Create(std::vector<std::shared_ptr<const GlFontFace>> faces,
                                       float pixelHeight, std::string& error) {
    faces.erase(std::remove(faces.begin(), faces.end(), nullptr), faces.end());
    if (faces.empty()) {
        error = "no font face";
        return nullptr;
    }
    std::unique_ptr<GlFont> font(new GlFont());
    font->faces_ = std::move(faces);
    const GlFontFace& face = *font->faces_.front();
    font->pixelHeight_ = pixelHeight;
    font->oversample_ = pixelHeight < 40 ? 2 : 1;
    const float scale = stbtt_ScaleForPixelHeight(&face.info(), pixelHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&face.info(), &ascent, &descent, &gap);
    font->ascent_ = ascent * scale;
    font->lineHeight_ = (ascent - descent + gap) * scale;

    // Latin-1 in the smallest square page it fits; later pages are as big, within reason.
    std::vector<stbtt_packedchar> chars(kCount);
    for (int size = 256; size <= 4096 && font->pages_.empty(); size *= 2) {
        auto page = std::make_unique<Page>(size, font->oversample_);
        if (page->packing && stbtt_PackFontRange(&page->pc, face.data(), 0, pixelHeight, kFirst,
                                                 kCount, chars.data())) {
            font->pages_.push_back(std::move(page));
            font->pageSize_ = std::min(size, 2048);
        }
    }
    if (font->pages_.empty()) {
        error = "the glyphs of " + face.file() + " do not fit a texture at " +
                std::to_string(pixelHeight) + " px";
        return nullptr;
    }
    Page& first = *font->pages_.front();
    first.Upload(0, first.size);
    for (int i = 0; i < kCount; ++i) {
        const uint32_t cp = static_cast<uint32_t>(kFirst + i);
        // What this face lacks is looked for in the fallbacks when first needed.
        if (IsControl(cp) || !face.Has(cp)) continue;
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(chars.data(), first.size, first.size, i, &x, &y, &q, 0);
        font->glyphs_[cp] = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, chars[i].xadvance, 0};
    }
    // The replacement mark now, so that it is there when the pages are full.
    font->GlyphOf(Utf8::kReplacement);
    return font;
}

bool GlFont::AddPage(int size) {
    if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
    auto page = std::make_unique<Page>(size, oversample_);
    if (!page->packing) return false;
    page->Upload(0, size);
    pages_.push_back(std::move(page));
    return true;
}

bool GlFont::Rasterise(uint32_t cp, const GlFontFace& face, Glyph& out) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        Page& page = *pages_.back();
        stbtt_packedchar b{};
        if (page.packing && stbtt_PackFontRange(&page.pc, face.data(), 0, pixelHeight_,
                                                static_cast<int>(cp), 1, &b)) {
            // The rectangle's padding and filter margin lie within a few rows of the glyph.
            page.Upload(b.y0 - 4, b.y1 + 4);
            float x = 0, y = 0;
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(&b, page.size, page.size, 0, &x, &y, &q, 0);
            out = {q.x0, q.y0, q.x1, q.y1,       q.s0,
                   q.t0, q.s1, q.t1, b.xadvance, static_cast<int>(pages_.size()) - 1};
            return true;
        }
        if (attempt == 0 && !AddPage(pageSize_)) return false;
    }
    return false;  // bigger than an empty page
}

bool GlFont::Draws(uint32_t cp) const {
    if (IsControl(cp)) return false;
    return std::any_of(faces_.begin(), faces_.end(), [&](const auto& f) { return f->Has(cp); });
}

const GlFont::Glyph& GlFont::GlyphOf(uint32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph g{};
    bool drawn = false;
    if (!IsControl(cp)) {
        for (const auto& face : faces_) {
            if (face->Has(cp)) {
                drawn = Rasterise(cp, *face, g);
                break;
            }
        }
    }
    if (!drawn) {
        // No face has it, or the pages are full: the replacement mark, '?' without one, and
        // a blank without that.
        if (cp == '?')
            g = {0, 0, 0, 0, 0, 0, 0, 0, pixelHeight_ * 0.5f, 0};
        else
            g = cp == Utf8::kReplacement ? GlyphOf('?') : GlyphOf(Utf8::kReplacement);
    }
    return glyphs_.emplace(cp, g).first->second;
}

float GlFont::Advance(uint32_t cp) {
    return GlyphOf(cp).advance;
}

GlFont::Line GlFont::LayoutLine(const std::vector<uint32_t>& cps, size_t begin, size_t end) {
    Line line;
    float x = 0;
    for (size_t i = begin; i < end; ++i) {
        const Glyph& g = GlyphOf(cps[i]);
        if (g.x1 > g.x0 && g.y1 > g.y0) {
            line.quads.push_back({x + g.x0, ascent_ + g.y0, x + g.x1, ascent_ + g.y1, g.u0, g.v0,
                                  g.u1, g.v1, pages_[static_cast<size_t>(g.page)]->texture});
        }
        x += g.advance;
    }
    line.width = x;
    return line;
}

std::vector<GlFont::Line> GlFont::Layout(const std::string& text, float wrapWidth) {
    std::vector<uint32_t> cps = Utf8::Decode(text);
    std::vector<Line> lines;
    size_t start = 0;
    while (start <= cps.size()) {
        size_t stop = start;
        while (stop < cps.size() && cps[stop] != '\n') ++stop;
        // Wrap inside [start, stop) at the last space that still fits.
        size_t ls = start;
        while (true) {
            size_t le = stop;
            if (wrapWidth > 0) {
                float w = 0;
                size_t lastSpace = std::string::npos;
                for (size_t i = ls; i < stop; ++i) {
                    if (cps[i] == ' ') lastSpace = i;
                    w += Advance(cps[i]);
                    if (w > wrapWidth && i > ls) {
                        le = lastSpace != std::string::npos && lastSpace > ls ? lastSpace : i;
                        break;
                    }
                }
            }
            lines.push_back(LayoutLine(cps, ls, le));
            if (le >= stop) break;
            ls = cps[le] == ' ' ? le + 1 : le;
        }
        if (stop >= cps.size()) break;
        start = stop + 1;
    }
    return lines;
}

}  // namespace paddock
