// The shared UTF-8 / UTF-16 conversions: what counts as malformed, and how
// each caller treats it.

#include "spreadsheet/unicode.h"

#include <gtest/gtest.h>

#include "spreadsheet/formula_ast.h"

namespace kelvaron::spreadsheet {
namespace {

// On malformed input, decodeUtf8 reports U+FFFD with a length of 1, so the caller resumes at the
// very next byte.
TEST(Unicode, DecodesWellFormedSequencesAndRejectsMalformedOnes) {
    struct Case {
        const char* bytes;
        char32_t codePoint;
        std::size_t length;
        bool valid;
    };
    const Case cases[] = {
        {"A", U'A', 1, true},
        {"\xC3\xA9", 0xE9, 2, true},
        {"\xE2\x82\xAC", 0x20AC, 3, true},
        {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
        {"\x80", 0xFFFD, 1, false},              // stray continuation byte
        {"\xC3", 0xFFFD, 1, false},              // truncated
        {"\xC3(", 0xFFFD, 1, false},             // bad continuation byte
        {"\xC0\x80", 0xFFFD, 1, false},          // overlong 2-byte
        {"\xE0\x80\x80", 0xFFFD, 1, false},      // overlong 3-byte
        {"\xF0\x80\x80\x80", 0xFFFD, 1, false},  // overlong 4-byte
        {"\xED\xA0\x80", 0xFFFD, 1, false},      // surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1, false},  // beyond U+10FFFF
        {"\xF8\x88\x80\x80", 0xFFFD, 1, false},  // 5-byte lead
    };
    for (const Case& c : cases) {
        const Utf8Sequence seq = decodeUtf8(c.bytes, 0);
        EXPECT_EQ(seq.codePoint, c.codePoint) << c.bytes;
        EXPECT_EQ(seq.length, c.length) << c.bytes;
        EXPECT_EQ(seq.valid, c.valid) << c.bytes;
    }
}

TEST(Unicode, ConversionsReplaceMalformedInputAndRoundTripValidText) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(toUtf16(text), u"a\u00E9\u20AC\U0001F600");
    EXPECT_EQ(toUtf8(toUtf16(text)), text);
    // The overlong three-byte sequence yields three replacement characters, because each failed
    // decode consumes one byte.
    EXPECT_EQ(toUtf16("x\xE0\x80\x80y"), u"x\uFFFD\uFFFD\uFFFDy");
    // A lone high surrogate followed by a non-surrogate, and a lone low surrogate, each become
    // U+FFFD, written as EF BF BD.
    EXPECT_EQ(toUtf8(std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)}),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

// Here formula text decodes differently: each malformed byte becomes the UTF-16 unit of the same
// value, while valid sequences still decode normally. The emoji becomes the surrogate pair D83D
// DE00.
TEST(Unicode, FormulaTextKeepsAMalformedByteAsItsLatin1Character) {
    EXPECT_EQ(formula::detail::toUtf16("\xC3\xA9\xE9\xF0\x9F\x98\x80"),
              (std::vector<std::uint16_t>{0xE9, 0xE9, 0xD83D, 0xDE00}));
    EXPECT_EQ(formula::detail::toUtf16("\xE0\x80\x80"),
              (std::vector<std::uint16_t>{0xE0, 0x80, 0x80}));
}

}  // namespace
}  // namespace kelvaron::spreadsheet
