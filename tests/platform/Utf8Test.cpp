// UTF-8 as names and texts are read: well-formed text of every length decodes to its code
// points, each ill-formed part becomes one U+FFFD and the text goes on after it, and lengths
// and prefixes count code points without cutting a sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace paddock {
namespace {

// Counted in each case's expected code points to get its number of marks, so no case may hold a
// well-formed, encoded U+FFFD: it would be expected as a mark although Next() reads it as valid.
constexpr uint32_t R = Utf8::kReplacement;

struct DecodeCase {
    const char* name;
    // A std::string and not a C string, so that a case can hold a NUL; that case passes its
    // length, 3, as the literal would otherwise end at the NUL.
    std::string bytes;
    std::vector<uint32_t> codepoints;
};

// How many marks a broken part gives depends on whether its bytes could begin a sequence. E6 9D
// could, so the two make one mark. After E0 the second byte must be A0 to BF, so in E0 80 AF each
// byte is a mark of its own, three in all.
const DecodeCase kDecodeCases[] = {
    {"empty", "", {}},
    {"ascii", "Mika", {'M', 'i', 'k', 'a'}},
    {"two bytes: Latin Extended", "\xC5\x81uk", {0x141, 'u', 'k'}},
    {"two bytes: Greek", "\xCE\xA3\xCF\x80", {0x3A3, 0x3C0}},
    {"two bytes: Cyrillic", "\xD0\x94\xD0\xBC", {0x414, 0x43C}},
    {"three bytes", "\xE6\x9D\x8E", {0x674E}},
    {"four bytes", "\xF0\x9F\x8F\x8E", {0x1F3CE}},
    {"the limits of each length",
     "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80"
     "\xF4\x8F\xBF\xBF",
     {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}},
    {"a lone continuation byte", "a\x80z", {'a', R, 'z'}},
    {"two continuation bytes are two marks", "\x80\xBF", {R, R}},
    {"a lead byte cut by the end", "ab\xC5", {'a', 'b', R}},
    {"a three-byte sequence cut by the end is one mark", "\xE6\x9D", {R}},
    {"a sequence broken by ASCII keeps the ASCII", "\xE6\x9Dz", {R, 'z'}},
    {"a sequence broken by a new lead byte keeps it", "\xC5\xC5\x81", {R, 0x141}},
    {"overlong two-byte form", "\xC0\xAF", {R, R}},
    {"overlong three-byte form", "\xE0\x80\xAF", {R, R, R}},
    {"overlong four-byte form", "\xF0\x80\x80\xAF", {R, R, R, R}},
    {"a surrogate", "\xED\xA0\x80", {R, R, R}},
    {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    {"bytes never used", "\xF5\xFE\xFF", {R, R, R}},
    {"NUL is a character", std::string("a\0b", 3), {'a', 0, 'b'}},
};

TEST(Utf8, DecodesWellFormedTextAndMarksEachBrokenPartOnce) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Decode(c.bytes), c.codepoints);
        EXPECT_EQ(Utf8::Length(c.bytes), c.codepoints.size());
        // Next() tells the well-formed reads from the marks.
        size_t pos = 0, marks = 0;
        while (pos < c.bytes.size()) {
            bool valid = true;
            const size_t before = pos;
            Utf8::Next(c.bytes, pos, &valid);
            // Stops the test when a read does not move on, since the loop would otherwise never
            // end.
            ASSERT_GT(pos, before);
            marks += !valid;
        }
        size_t expectedMarks = 0;
        for (uint32_t cp : c.codepoints) expectedMarks += cp == R;
        EXPECT_EQ(marks, expectedMarks);
    }
}

TEST(Utf8, EncodingRoundTripsEveryScalarValueAndRefusesTheRest) {
    // Both sides of each change of length, and D7FF and E000, the neighbours of the surrogates.
    for (uint32_t cp : {0u, 0x41u, 0x7Fu, 0x80u, 0x141u, 0x7FFu, 0x800u, 0x674Eu, 0xD7FFu, 0xE000u,
                        0xFFFDu, 0xFFFFu, 0x10000u, 0x1F3CEu, 0x10FFFFu}) {
        std::string s;
        Utf8::Append(s, cp);
        EXPECT_EQ(Utf8::Decode(s), std::vector<uint32_t>{cp}) << std::hex << cp;
    }
    // The first and last surrogate and values past 10FFFF: Append writes the three bytes of U+FFFD
    // for them and does not leave the string empty.
    for (uint32_t cp : {0xD800u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu}) {
        std::string s;
        Utf8::Append(s, cp);
        EXPECT_EQ(s, "\xEF\xBF\xBD") << std::hex << cp;
    }
}

TEST(Utf8, PrefixesCountCodePointsAndNeverCutASequence) {
    // 8 code points in 11 bytes: 2 for the first letter, 5 for "ukasz", 1 for the space and 3 for
    // the last character.
    const std::string name = "\xC5\x81ukasz \xE6\x9D\x8E";  // "Łukasz 李"
    EXPECT_EQ(Utf8::Length(name), 8u);
    EXPECT_EQ(Utf8::Prefix(name, 0), "");
    EXPECT_EQ(Utf8::Prefix(name, 1), "\xC5\x81");
    EXPECT_EQ(Utf8::Prefix(name, 7), "\xC5\x81ukasz ");
    EXPECT_EQ(Utf8::Prefix(name, 8), name);
    // A count past the end gives the whole text.
    EXPECT_EQ(Utf8::Prefix(name, 100), name);
    // A broken part counts as one, and is kept whole.
    EXPECT_EQ(Utf8::Prefix("\xE6\x9Dz", 1), "\xE6\x9D");
}

}  // namespace
}  // namespace paddock
