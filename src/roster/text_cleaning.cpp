/*
 * Removes control characters other than tab and line breaks, bidirectional formatting characters
 * and unpaired surrogates from roster text, in place. The single-string overload first only reads,
 * and writes only once it meets something to drop. The import-wide overload runs it over every
 * roster box and every present player field. It adds up what was dropped and keeps the place of
 * the first drop, so that one summary warning covers them all.
 */
#include "roster/text_cleaning.h"

#include "roster/roster_files.h"

namespace kelvaron::roster {

bool isDroppedCharacter(char16_t ch) {
    // Tab, line feed and carriage return lie below 0x20 but are kept, so that multi-line text
    // survives.
    if (ch == u'\t' || ch == u'\n' || ch == u'\r') return false;
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || (ch >= 0x202A && ch <= 0x202E) ||
           (ch >= 0x2066 && ch <= 0x2069);
}

qsizetype dropUnsafeCharacters(QString& text) {
    const qsizetype n = text.size();
    qsizetype kept = 0;
    // Most text holds none: it is left untouched (and unshared).
    qsizetype i = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || isDroppedCharacter(c.unicode())) break;
    }
    if (i == n) return 0;
    // From the first dropped character on, the text is compacted towards the front. kept never
    // passes i, so a write never overwrites a character not yet read. For "a\x01b", kept is 1 when
    // i reaches 1, then b moves to index 1, the text is truncated to "ab" and 1 is returned.
    kept = i;
    QChar* data = text.data();
    for (; i < n; ++i) {
        const QChar c = data[i];
        // A valid pair is copied as two units and i skips the low half; a lone half of a pair is
        // dropped like a control character.
        if (c.isHighSurrogate() && i + 1 < n && data[i + 1].isLowSurrogate()) {
            data[kept++] = c;
            data[kept++] = data[++i];
        } else if (!c.isSurrogate() && !isDroppedCharacter(c.unicode())) {
            data[kept++] = c;
        }
    }
    const qsizetype dropped = n - kept;
    text.truncate(kept);
    return dropped;
}

void dropUnsafeCharacters(RosterImport& import, bool trimFields) {
    qsizetype total = 0;
    QString first;
    auto clean = [&](QString& text, const auto& where) {
        const qsizetype dropped = dropUnsafeCharacters(text);
        // `where` is called only for the first string that loses characters, so building its
        // caption costs nothing for clean strings.
        if (dropped > 0 && total == 0) first = where();
        total += dropped;
        return dropped > 0;
    };
    for (const RosterBoxInfo& box : kRosterBoxes)
        clean(import.roster.*box.member, [&] { return QString::fromUtf8(box.caption).chopped(1); });
    const QStringList& fields = playerFieldNames();
    for (std::size_t p = 0; p < import.roster.players.size(); ++p)
        for (int f = 0; f < Player::kFieldCount; ++f)
            if (auto& value = import.roster.players[p].field(f))
                if (clean(*value,
                          [&] {
                              return QStringLiteral("player %1, %2").arg(p + 1).arg(fields[f]);
                          }) &&
                    trimFields)
                    *value = value->trimmed();
    if (total == 0) return;
    import.summary.warnings << QStringLiteral(
                                   "%1 %2 no text (control characters, text-direction overrides "
                                   "or broken surrogates) left out, the first in %3.")
                                   .arg(total)
                                   .arg(total == 1 ? QStringLiteral("character that is")
                                                   : QStringLiteral("characters that are"))
                                   .arg(first);
}

}  // namespace kelvaron::roster
