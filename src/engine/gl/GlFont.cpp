#include "engine/gl/GlFont.h"

#include <stb_truetype.h>

#include <cstring>

#include "engine/gl/GlContextState.h"
#include "platform/ContentFile.h"

namespace paddock {

namespace {
constexpr int kFirst = 32, kCount = 224;  // Latin-1 printable range
}  // namespace

GlFont::~GlFont() {
    if (texture_ && GlContextState::alive()) gl().DeleteTextures(1, &texture_);
}

std::unique_ptr<GlFont> GlFont::Load(const std::string& file, float pixelHeight,
                                     std::string& error) {
    std::string bytes;
    if (!ContentFile::ReadText(file, bytes, error)) {
        error = "cannot read the font file (" + error + ")";
        return nullptr;
    }
    std::vector<unsigned char> ttf(bytes.begin(), bytes.end());
    stbtt_fontinfo info;
    if (ttf.empty() ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "not a TrueType font: " + file;
        return nullptr;
    }
    std::unique_ptr<GlFont> font(new GlFont());
    font->pixelHeight_ = pixelHeight;
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascent_ = ascent * scale;
    font->lineHeight_ = (ascent - descent + gap) * scale;

    // The atlas grows until every glyph fits.
    font->packed_.resize(sizeof(stbtt_packedchar) * kCount);
    auto* chars = reinterpret_cast<stbtt_packedchar*>(font->packed_.data());
    std::vector<unsigned char> pixels;
    for (int size = 256; size <= 4096; size *= 2) {
        pixels.assign(static_cast<size_t>(size) * size, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, pixels.data(), size, size, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pc, pixelHeight < 40 ? 2 : 1, 1);
        int ok = stbtt_PackFontRange(&pc, ttf.data(), 0, pixelHeight, kFirst, kCount, chars);
        stbtt_PackEnd(&pc);
        if (ok) {
            font->atlasSize_ = size;
            break;
        }
    }
    if (!font->atlasSize_) {
        error = "the glyphs of " + file + " do not fit a texture at " +
                std::to_string(pixelHeight) + " px";
        return nullptr;
    }
    gl().GenTextures(1, &font->texture_);
    gl().BindTexture(GL_TEXTURE_2D, font->texture_);
    gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl().TexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->atlasSize_, font->atlasSize_, 0, GL_RED,
                    GL_UNSIGNED_BYTE, pixels.data());
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return font;
}

std::vector<uint32_t> GlFont::DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back('?');  // a broken sequence shows, it does not end the text
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

float GlFont::Advance(uint32_t cp) const {
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    const auto* chars = reinterpret_cast<const stbtt_packedchar*>(packed_.data());
    return chars[cp - kFirst].xadvance;
}

GlFont::Line GlFont::LayoutLine(const std::vector<uint32_t>& cps, size_t begin, size_t end) const {
    Line line;
    const auto* chars = reinterpret_cast<const stbtt_packedchar*>(packed_.data());
    float x = 0, y = ascent_;
    for (size_t i = begin; i < end; ++i) {
        uint32_t cp = cps[i];
        if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(chars, atlasSize_, atlasSize_, static_cast<int>(cp - kFirst), &x, &y,
                            &q, 0);
        if (cp != ' ') line.quads.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1});
    }
    line.width = x;
    return line;
}

std::vector<GlFont::Line> GlFont::Layout(const std::string& text, float wrapWidth) const {
    std::vector<uint32_t> cps = DecodeUtf8(text);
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
