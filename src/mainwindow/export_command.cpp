/*
 * Exports the grid's players to a CSV file. It asks for a path, confirms before replacing an
 * existing file, turns the non-blank rows into CSV bytes, writes them and reports the count. Each
 * stage runs as its own trapped step, and a flag set inside it decides whether the command goes
 * on: an empty path or a "No" ends it, and the message comes only after the write step completes.
 */
#include "mainwindow/export_command.h"

#include <QDir>
#include <QFileInfo>
#include <span>

#include "mainwindow/form1_reports.h"
#include "roster/example_roster.h"
#include "roster/players_csv.h"
#include "shell/file_helpers.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

namespace Procedure = reports::Procedure;
namespace Step = reports::Step;

void exportPlayers(RosterWindow& window, shell::UserInteraction& ui) {
    reports::Trap<Procedure::ExportMenu> trap(ui);
    QString path;
    trap(Step::AskExportFile, [&] {
        path = ui.saveFileName(QStringLiteral("Export Players"),
                               QStringLiteral("CSV files (*.csv)|*.csv|"),
                               QStringLiteral("players.csv"));
        // Only a name with no suffix gets ".csv"; "roster.txt" keeps its own extension.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    });
    if (path.isEmpty()) return;
    // The dialog asks nothing about an existing file: the command does, as
    // Save as PDF does, so an earlier export is never replaced unasked.
    bool replace = true;
    // replace starts true, so a file that does not exist yet is written without asking.
    trap(Step::ConfirmExportOverwrite, [&] {
        if (shell::FileExists(path))
            replace = ui.messageBox(QStringLiteral("Are you sure you wish to overwrite ") + path +
                                        QStringLiteral(" ?"),
                                    shell::kYesNo) == shell::kResultYes;
    });
    if (!replace) return;
    std::vector<roster::Player> players;
    QByteArray bytes;
    trap(Step::CollectExportedPlayers, [&] {
        players = window.players();
        // Blank rows are left out, so the reported count covers filled rows only.
        std::erase_if(players, roster::isBlankPlayer);
        bytes = roster::playersCsv(players);
    });
    bool written = false;
    trap(Step::WriteExportFile, [&] {
        shell::WriteBytesToFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size())),
                                path);
        // Set only after the write returns; if the write does not finish, no message is shown.
        written = true;
    });
    if (!written) return;
    trap(Step::SayExported, [&] {
        // One player reads "1 player"; three read "3 players".
        const QString count = players.size() == 1
                                  ? QStringLiteral("1 player")
                                  : QStringLiteral("%1 players").arg(players.size());
        ui.messageBox(
            QStringLiteral("%1 exported to %2.").arg(count, QDir::toNativeSeparators(path)),
            shell::kOkOnly);
    });
}

}  // namespace kelvaron::mainwindow
