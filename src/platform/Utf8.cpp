/*
 * Reads and writes UTF-8 one code point at a time. Next does all the checking, and Decode, Length
 * and Prefix are loops over it, so they agree on where each code point or ill-formed part ends.
 * Nothing is kept between calls; the position passed in carries the progress.
 */
#include "platform/Utf8.h"

namespace paddock {

// `pos` must be below s.size(), as the lead byte is read unchecked. Each call moves it at least
// one byte, so loops over the text end.
uint32_t Utf8::Next(std::string_view s, size_t& pos, bool* valid) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(pos);
    if (b < 0x80) {
        ++pos;
        if (valid) *valid = true;
        return b;
    }
    // The lead byte gives the length and the range of the second byte, which is where
    // overlong forms, surrogates and values past U+10FFFF are told apart.
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    uint32_t cp = 0;
    // C0 and C1 could only start overlong forms, so they keep len at 0, as do stray continuation
    // bytes and F5 upwards.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3, cp = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4, cp = b & 0x07;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    }
    size_t i = pos + 1;
    bool ok = len != 0;
    for (size_t k = 1; ok && k < len; ++k, ++i) {
        if (i >= s.size()) {
            ok = false;
            break;
        }
        const unsigned char c = byte(i);
        if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) {
            ok = false;
            break;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // A broken sequence ends before the byte that broke it: that byte starts the next read.
    pos = len == 0 ? pos + 1 : i;
    if (valid) *valid = ok;
    return ok ? cp : kReplacement;
}

std::vector<uint32_t> Utf8::Decode(std::string_view s) {
    std::vector<uint32_t> out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(Next(s, i));
    return out;
}

void Utf8::Append(std::string& out, uint32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t Utf8::Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) Next(s, i);
    return n;
}

std::string_view Utf8::Prefix(std::string_view s, size_t count) {
    // A `count` past the end gives the whole text. The result views the caller's bytes and must
    // not outlive them.
    size_t i = 0;
    for (size_t n = 0; n < count && i < s.size(); ++n) Next(s, i);
    return s.substr(0, i);
}

}  // namespace paddock
