/*
 * Makes file text printable. isCommandCharacter decides which UTF-16 units are escaped,
 * appendEscaped copies text while watching the output's length, and shortened caps the result with
 * an ellipsis. displayText, terminalMessage and the quoting helpers only choose whether line feeds
 * survive and add quotes.
 */
#include "shell/display_text.h"

namespace kelvaron::shell {

namespace {

const QChar kEllipsis(0x2026);

QString escapeOf(char16_t ch) {
    switch (ch) {
        case u'\n':
            return QStringLiteral("\\n");
        case u'\r':
            return QStringLiteral("\\r");
        case u'\t':
            return QStringLiteral("\\t");
        default:
            break;
    }
    // Units below 0x100 get two hex digits and others get four: 0x1B gives shifts 4 and 0, digits
    // 1 and B, so "\x1B".
    const int digits = ch < 0x100 ? 2 : 4;
    QString escape = ch < 0x100 ? QStringLiteral("\\x") : QStringLiteral("\\u");
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        escape += QLatin1Char("0123456789ABCDEF"[(ch >> shift) & 0xF]);
    return escape;
}

// Appends `text` escaped to `out`, keeping line feeds when `keepLines`;
// stops once `out` is past `maxLength` and says so.
bool appendEscaped(QString& out, const QString& text, int maxLength, bool keepLines) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The length is checked before each unit, so a final escape can carry the output a few
        // characters past maxLength, and shortened cuts that back.
        if (out.size() >= maxLength) return false;
        const QChar c = text.at(i);
        const char16_t ch = c.unicode();
        // A lone surrogate is a command character, but a whole high-low pair is copied as text.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (ch == u'\n' && keepLines) {
            out += c;
        } else if (isCommandCharacter(ch)) {
            out += escapeOf(ch);
        } else {
            out += c;
        }
    }
    return true;
}

QString shortened(const QString& text, int maxLength, bool keepLines) {
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), maxLength) + 8);
    // With maxLength 60 and 100 plain characters, the loop stops at 60, the text is cut to 59 and
    // the ellipsis makes 60; text of exactly 60 is left as it is.
    if (!appendEscaped(out, text, maxLength, keepLines) || out.size() > maxLength) {
        out.truncate(std::max(0, maxLength - 1));
        // Never end on half a pair.
        if (!out.isEmpty() && out.back().isHighSurrogate()) out.chop(1);
        out += kEllipsis;
    }
    return out;
}

}  // namespace

bool isCommandCharacter(char16_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || ch == 0x061C || ch == 0x200E ||
           ch == 0x200F || (ch >= 0x2028 && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069) ||
           (ch >= 0xD800 && ch <= 0xDFFF);
}

QString displayText(const QString& text, int maxLength) {
    return shortened(text, maxLength, false);
}

QString quotedDisplayText(const QString& text, int maxLength) {
    return QLatin1Char('"') + displayText(text, maxLength) + QLatin1Char('"');
}

QString quotedDisplayList(const QStringList& items, const QString& joiner, int maxItems) {
    QStringList quoted;
    for (qsizetype i = 0; i < items.size() && i < maxItems; ++i)
        quoted << quotedDisplayText(items[i]);
    QString list = quoted.join(joiner);
    if (items.size() > maxItems)
        list += QStringLiteral(" and %1 more").arg(items.size() - maxItems);
    return list;
}

QString terminalMessage(const QString& message, int maxLength) {
    return shortened(message, maxLength, true);
}

}  // namespace kelvaron::shell
