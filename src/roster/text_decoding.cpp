#include "roster/text_decoding.h"

#include <QStringDecoder>

#include "roster/roster_files.h"

namespace kelvaron::roster {

namespace {

// Bytes 0x80 to 0x9F; the five the code page leaves out stand for the C1
// control of the same number, as browsers read them.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<QString> strictUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QString utf16(QByteArrayView bytes, bool bigEndian) {
    QStringDecoder decoder(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                           QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    bool broken = decoder.hasError() || bytes.size() % 2 != 0;
    // A half of a surrogate pair on its own is no character.
    for (qsizetype i = 0; i < text.size() && !broken; ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            broken = true;
    }
    if (broken)
        throw RosterFileError("the file starts as UTF-16 text but does not continue as one");
    return text;
}

bool isControl(QChar ch) {
    const char16_t c = ch.unicode();
    if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') return false;
    return c < 0x20 || c == 0x7F;
}

}  // namespace

QChar windows1252Char(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kHighControls[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

DecodedText decodeRosterText(const QByteArray& bytes) {
    DecodedText decoded;
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) {
        auto text = strictUtf8(view.sliced(3));
        if (!text)
            throw RosterFileError("the file starts as UTF-8 text but does not continue as one");
        decoded = {*text, QStringLiteral("UTF-8")};
    } else if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
        decoded = {utf16(view.sliced(2), view.startsWith("\xFE\xFF")), QStringLiteral("UTF-16")};
    } else if (auto text = strictUtf8(view)) {
        decoded = {*text, QStringLiteral("UTF-8")};
    } else {
        QString latin;
        latin.reserve(bytes.size());
        for (const char byte : bytes) latin += windows1252Char(static_cast<unsigned char>(byte));
        decoded = {latin, QStringLiteral("Windows-1252")};
    }
    // A text editor's end-of-file mark is no content.
    if (decoded.text.endsWith(QChar(0x1A))) decoded.text.chop(1);
    // A stray control character in a field is dropped later with the others
    // (text_cleaning.h); a file where they are common is no text at all.
    qsizetype controls = 0;
    for (const QChar ch : decoded.text) controls += isControl(ch);
    const qsizetype size = decoded.text.size();
    if (controls * 10 > size || (controls > 8 && controls * 100 > size))
        throw RosterFileError("the file is not a text or workbook file (it holds binary data)");
    return decoded;
}

}  // namespace kelvaron::roster
