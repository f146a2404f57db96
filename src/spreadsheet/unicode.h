#pragma once
// UTF-8 / UTF-16 conversions shared by the file-format code. Standard library only.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvaron::spreadsheet {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One decoded UTF-8 sequence. A malformed sequence (stray or invalid lead byte,
// bad or missing continuation byte, overlong form, surrogate, beyond U+10FFFF)
// has valid == false, length 1 and codePoint U+FFFD; callers decide what to do.
struct Utf8Sequence {
    char32_t codePoint;
    std::size_t length;
    bool valid;
};

// Decodes the sequence starting at text[at]; `at` must be inside text.
Utf8Sequence decodeUtf8(std::string_view text, std::size_t at);

// Length of the UTF-8 sequence announced by `lead`, judged by the lead byte alone
// (used to step over whole characters without validating them).
std::size_t utf8LengthFromLead(unsigned char lead);

// Writes the UTF-16 form of cp (one unit, or a surrogate pair above U+FFFF) to
// units and returns how many units it wrote.
std::size_t encodeUtf16(char32_t cp, char16_t (&units)[2]);

// Appends the UTF-8 bytes of cp (at most U+10FFFF).
void appendUtf8(std::string& out, char32_t cp);

// Appends the UTF-16 code units of UTF-8 text; malformed bytes become U+FFFD.
void appendUtf16(std::string_view text, std::u16string& out);

// UTF-8 to UTF-16 code units; malformed bytes become U+FFFD.
std::u16string toUtf16(std::string_view text);

// UTF-16 code units to UTF-8; unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);

}  // namespace kelvaron::spreadsheet
