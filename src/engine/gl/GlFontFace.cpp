/*
 * Reads a font file into memory, has stb_truetype index it, and answers which code points it has.
 */
#include "engine/gl/GlFontFace.h"

#include <stb_truetype.h>

#include "platform/ContentFile.h"

namespace paddock {

GlFontFace::GlFontFace() : info_(std::make_unique<stbtt_fontinfo>()) {}
// Defined here because the header only declares stbtt_fontinfo, and unique_ptr needs the full type
// to delete it.
GlFontFace::~GlFontFace() = default;

std::shared_ptr<const GlFontFace> GlFontFace::Load(const std::string& file, std::string& error) {
    std::string bytes;
    if (!ContentFile::ReadText(file, bytes, error)) {
        error = "cannot read the font file (" + error + ")";
        return nullptr;
    }
    auto face = std::make_shared<GlFontFace>();
    face->file_ = file;
    // The bytes must be in place before stbtt_InitFont, which keeps a pointer to them; changing
    // ttf_ later would leave info_ dangling.
    face->ttf_.assign(bytes.begin(), bytes.end());
    const int offset = face->ttf_.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->ttf_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(face->info_.get(), face->ttf_.data(), offset)) {
        error = "not a TrueType font: " + file;
        return nullptr;
    }
    return face;
}

bool GlFontFace::Has(uint32_t cp) const {
    // Glyph index 0 means the font has no such character.
    return cp <= 0x10FFFF && stbtt_FindGlyphIndex(info_.get(), static_cast<int>(cp)) != 0;
}

}  // namespace paddock
