#pragma once
// UTF-8 as the game reads and writes it: names typed by players, texts drawn on screen. An
// ill-formed part (a stray continuation byte, a cut sequence, an overlong form, a surrogate,
// a value past U+10FFFF) reads as one U+FFFD for each maximal part, so broken bytes show as
// the replacement mark and never end or shift the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace paddock {

class Utf8 {
  public:
    static constexpr uint32_t kReplacement = 0xFFFD;

    /// The code point at `pos`, and `pos` moved past it. `valid` (when given) says whether
    /// the bytes read were well formed; an ill-formed part returns kReplacement.
    static uint32_t Next(std::string_view text, size_t& pos, bool* valid = nullptr);
    static std::vector<uint32_t> Decode(std::string_view text);
    /// Appends the encoding of `codepoint` (kReplacement for a surrogate or a value past
    /// U+10FFFF).
    static void Append(std::string& out, uint32_t codepoint);
    /// Code points, each ill-formed part counted as one.
    static size_t Length(std::string_view text);
    /// The first `count` code points of `text`: never ends inside a sequence.
    static std::string_view Prefix(std::string_view text, size_t count);
};

}  // namespace paddock
