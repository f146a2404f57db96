/*
 * Converts text between UTF-8 and UTF-16. decodeUtf8 reads one sequence and reports a malformed
 * one as U+FFFD with length 1, so appendUtf16 and toUtf16 step past a bad byte and carry on at the
 * next. encodeUtf16 and appendUtf8 each write one code point, and toUtf8 joins surrogate pairs
 * before encoding them.
 */
#include "spreadsheet/unicode.h"

namespace kelvaron::spreadsheet {

Utf8Sequence decodeUtf8(std::string_view text, std::size_t at) {
    const Utf8Sequence bad{kReplacementCharacter, 1, false};
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t len = 0;
    char32_t cp = 0;
    // The lead byte's high bits give the sequence length, and its low bits give the top of the
    // code point. A continuation byte, or F8 and above, as a lead is malformed.
    if ((lead & 0xE0) == 0xC0) {
        len = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4;
        cp = lead & 0x07;
    } else {
        return bad;
    }
    if (at + len > text.size()) return bad;
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(text[at + k]);
        if ((c & 0xC0) != 0x80) return bad;
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Each length has a smallest code point it may carry, which rejects overlong forms. For
    // example C0 80 decodes to 0, below 0x80, so it is malformed.
    if (cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return bad;
    return {cp, len, true};
}

// Looks only at thresholds, so a continuation byte counts as length 1.
std::size_t utf8LengthFromLead(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::size_t encodeUtf16(char32_t cp, char16_t (&units)[2]) {
    if (cp < 0x10000) {
        units[0] = static_cast<char16_t>(cp);
        return 1;
    }
    cp -= 0x10000;
    // For example U+1F600 leaves 0xF600 after subtracting 0x10000, which gives the pair D83D DE00.
    units[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    return 2;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void appendUtf16(std::string_view text, std::u16string& out) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Sequence seq = decodeUtf8(text, i);
        char16_t units[2];
        out.append(units, encodeUtf16(seq.codePoint, units));
        i += seq.length;
    }
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    appendUtf16(text, out);
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate followed by a low one forms one code point. Any other surrogate unit
        // becomes U+FFFD on its own.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacementCharacter;
        }
        appendUtf8(out, cp);
    }
    return out;
}

}  // namespace kelvaron::spreadsheet
