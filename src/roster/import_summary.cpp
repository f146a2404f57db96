/*
 * Turns an ImportSummary into a few plain lines for a person and puts its warnings in the order of
 * the line or row they name. text() writes one sentence for the player count and source, then adds
 * optional lines for the columns used, the columns ignored, the date note and each warning, joined
 * by newlines. sortWarningsByPlace reorders the warnings list in place; text() prints that list in
 * whatever order it holds.
 */
#include "roster/import_summary.h"

#include <QRegularExpression>
#include <algorithm>

#include "shell/display_text.h"

namespace kelvaron::roster {

namespace {

// A summary names at most this many columns of each kind.
constexpr int kListedColumns = 30;

QString quotedList(const QStringList& items, const QString& joiner) {
    return shell::quotedDisplayList(items, joiner, kListedColumns);
}

}  // namespace

QString ImportSummary::text() const {
    QStringList lines;
    const QString count =
        players == 1 ? QStringLiteral("1 player") : QStringLiteral("%1 players").arg(players);
    lines << (carriesBoxes
                  ? QStringLiteral("%1, the team and the coach from %2.").arg(count, source)
                  : QStringLiteral("%1 from %2.").arg(count, source));
    if (!used.empty()) {
        QStringList parts;
        for (const ColumnUse& use : used) {
            // Past 30 entries the rest are reduced to a count: with 34 column uses, 30 are listed
            // and then "and 4 more".
            if (parts.size() == kListedColumns) {
                parts << QStringLiteral("and %1 more").arg(used.size() - kListedColumns);
                break;
            }
            const QString headings = quotedList(use.headings, QStringLiteral(" + "));
            // A lone heading that already reads as the field is printed by itself rather than as
            // "X as X".
            parts << (use.headings.size() == 1 && use.headings.front() == use.field
                          ? headings
                          : QStringLiteral("%1 as %2").arg(headings, use.field));
        }
        lines << QStringLiteral("Columns used: %1.").arg(parts.join(QStringLiteral(", ")));
    }
    if (!ignored.isEmpty())
        lines << QStringLiteral("Columns ignored: %1.")
                     .arg(quotedList(ignored, QStringLiteral(", ")));
    if (!dates.isEmpty()) lines << dates;
    for (const QString& warning : warnings)
        lines << QStringLiteral("Warning: %1").arg(shell::terminalMessage(warning, 400));
    return lines.join(QLatin1Char('\n'));
}

void sortWarningsByPlace(QStringList& warnings) {
    // Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression place(QStringLiteral("^(?:line|row) (\\d+)"));
    auto number = [](const QString& warning) {
        const auto match = place.match(warning);
        return match.hasMatch() ? match.captured(1).toLongLong() : -1LL;
    };
    std::stable_sort(warnings.begin(), warnings.end(),
                     [&](const QString& a, const QString& b) { return number(a) < number(b); });
}

}  // namespace kelvaron::roster
