#include "mainwindow/import_command.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "roster/example_roster.h"
#include "roster/roster_persistence.h"
#include "shell/error_trap.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

namespace {

// The summary and the question; Append is the default, as it loses nothing.
ImportChoice askReplaceOrAppend(const QString& path, const roster::RosterImport& import) {
    QString text =
        QStringLiteral("%1\n\n%2").arg(QFileInfo(path).fileName(), import.summary.text());
    text += import.summary.carriesBoxes
                ? QStringLiteral(
                      "\n\nReplace the players in the grid (and the team and coach "
                      "boxes) with these, or append the players after the rows "
                      "there are?")
                : QStringLiteral(
                      "\n\nReplace the players in the grid with these, or append "
                      "them after the rows there are?");
    const int answer = shell::userInteraction().choose(
        text, {QStringLiteral("Replace"), QStringLiteral("Append"), QStringLiteral("Cancel")},
        static_cast<int>(ImportChoice::Append), static_cast<int>(ImportChoice::Cancel),
        QStringLiteral("Import Players"));
    return answer == 0   ? ImportChoice::Replace
           : answer == 1 ? ImportChoice::Append
                         : ImportChoice::Cancel;
}

void importFile(RosterWindow& window, const QString& path, shell::Trap& trap, int firstLine) {
    std::optional<roster::RosterImport> import;
    trap(firstLine, [&] {
        try {
            import = roster::readRosterFile(path);
        } catch (const roster::RosterFileError& e) {
            shell::userInteraction().messageBox(
                QStringLiteral("The players cannot be imported from %1:\n%2")
                    .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())),
                shell::kIconWarning | shell::kOkOnly);
        }
    });
    if (!import) return;
    ImportChoice choice = ImportChoice::Cancel;
    trap(firstLine + 2, [&] { choice = askReplaceOrAppend(path, *import); });
    if (choice == ImportChoice::Cancel) return;
    // Every row the user has is stored and read back at the next start: a
    // roster that would be longer than that is refused before it changes.
    bool fits = true;
    trap(firstLine + 4, [&] {
        qsizetype rows = static_cast<qsizetype>(import->roster.players.size());
        if (choice == ImportChoice::Append)
            rows += std::ranges::count_if(
                roster::playersOf(window.playerTable()),
                [](const roster::Player& p) { return !roster::isBlankPlayer(p); });
        if (rows > roster::kMaxPlayerRows) {
            fits = false;
            shell::userInteraction().messageBox(roster::tooManyRowsMessage(rows),
                                                shell::kIconWarning | shell::kOkOnly);
        }
    });
    if (!fits) return;
    trap(firstLine + 4, [&] { applyImport(window, *import, choice); });
}

}  // namespace

QString importDialogTitle() { return QStringLiteral("Import Players"); }

QString importDialogFilter() {
    return QStringLiteral(
        "Roster files (*.csv;*.txt;*.tsv;*.xls;*.json)|*.csv;*.txt;*.tsv;*.xls;*.json|"
        "All files (*)|*|");
}

void importPlayers(RosterWindow& window) {
    shell::Trap trap(shell::locationLabel("Form1", "mnuImportPlayers_Click"));
    QString path;
    trap(100, [&] {
        path = shell::userInteraction().openFileName(importDialogTitle(), importDialogFilter());
    });
    if (path.isEmpty()) return;
    importFile(window, path, trap, 102);
}

void importDroppedFile(RosterWindow& window, const QString& path) {
    shell::Trap trap(shell::locationLabel("Form1", "Form_OLEDragDrop"));
    importFile(window, path, trap, 100);
}

void applyImport(RosterWindow& window, const roster::RosterImport& import, ImportChoice choice) {
    if (choice == ImportChoice::Cancel) return;
    std::vector<roster::Player> players;
    if (choice == ImportChoice::Append) {
        players = roster::playersOf(window.playerTable());
        std::erase_if(players, roster::isBlankPlayer);
    } else if (import.summary.carriesBoxes) {
        for (const roster::RosterBoxInfo& box : roster::kRosterBoxes)
            window.setBoxText(box.box, import.roster.*box.member);
    }
    const int firstNew = static_cast<int>(players.size());
    players.insert(players.end(), import.roster.players.begin(), import.roster.players.end());
    PlayerTable table = roster::tableOf(players);
    // The grid shows the first of the players that came in.
    if (firstNew < table.recordCount()) table.setPosition(firstNew);
    window.replacePlayerTable(std::move(table));
    window.bindGrid();
}

}  // namespace kelvaron::mainwindow
