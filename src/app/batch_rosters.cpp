/*
 * These are the per-roster steps of the batch command. Empty roster boxes are filled from the
 * command-line details and, for the team, from the file name. A team name gives a file-name stem,
 * and notes and warnings are joined into one line.
 */
#include "app/batch_rosters.h"

#include <QFileInfo>

#include "roster/roster_files.h"

namespace kelvaron::app {

QStringList applyTeamDetails(roster::Roster& roster, const TeamDetails& details,
                             const QString& fileName) {
    QStringList notes;
    for (std::size_t i = 0; i < kTeamDetailOptions.size(); ++i) {
        QString& box = roster::boxText(roster, kTeamDetailOptions[i].box);
        // Only an empty box takes the command-line value, so what the file carries wins.
        if (box.isEmpty() && details.boxes[i]) box = *details.boxes[i];
    }
    if (roster.team.isEmpty()) {
        QString team = QFileInfo(fileName).completeBaseName();
        team.replace(QLatin1Char('_'), QLatin1Char(' '));
        team = team.simplified();
        if (!team.isEmpty()) {
            roster.team = roster::textKeptAsText(team);
            notes << QStringLiteral("team name \"%1\" from the file name").arg(team);
        }
    }
    return notes;
}

QString outputStemForTeam(const QString& team) {
    QString stem;
    for (const QChar ch : team.simplified()) {
        const bool forbidden =
            ch.unicode() < 0x20 || ch == QChar(0x7F) || QStringLiteral("/\\:*?\"<>|").contains(ch);
        stem += forbidden ? QLatin1Char('_') : ch;
    }
    // A leading dot becomes an underscore so the outputs are not hidden files.
    if (stem.startsWith(QLatin1Char('.'))) stem[0] = QLatin1Char('_');
    // The stem is cut to 100 characters and then trimmed, so a blank left at the cut goes too.
    stem = stem.left(100).trimmed();
    return stem.isEmpty() ? QStringLiteral("team") : stem;
}

QString rosterNoticeLine(const QString& label, const QStringList& notes,
                         const QStringList& warnings) {
    if (notes.isEmpty() && warnings.isEmpty()) return {};
    QStringList parts = notes;
    for (const QString& warning : warnings) parts << QStringLiteral("warning: ") + warning;
    return QStringLiteral("kelvaron batch: %1: %2").arg(label, parts.join(QStringLiteral("; ")));
}

}  // namespace kelvaron::app
