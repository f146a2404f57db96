/*
 * Imports players from a roster file into the window, started either from the Import Players
 * command or by a dropped file, and both paths run the same four steps in importFile: read,
 * choose, check fits and apply. ImportRun holds what one import shares: the interaction, today's
 * date, the hooks for matching columns by hand and the file's bytes, read once and reused for each
 * re-read with other columns. A read first tries the columns remembered for the file's headings,
 * then offers to match them by hand. The user then picks Replace, Append or Cancel, and the row
 * count is checked before applyImport changes the window.
 */
#include "mainwindow/import_command.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "mainwindow/column_matching_dialog.h"
#include "mainwindow/form1_reports.h"
#include "roster/column_choice_store.h"
#include "roster/example_roster.h"
#include "roster/roster_persistence.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

namespace Procedure = reports::Procedure;
namespace Step = reports::Step;

namespace {

// What one import talks to: the person, today's date and how columns are
// matched by hand.
struct ImportRun {
    shell::UserInteraction& ui;
    QDate today;
    const ColumnMatching& matching;

    // An empty storePath gives a default-constructed store; otherwise the choices live in the file
    // named there.
    roster::ColumnChoiceStore choiceStore() const {
        return matching.storePath.isEmpty() ? roster::ColumnChoiceStore()
                                            : roster::ColumnChoiceStore(matching.storePath);
    }
    // With no matcher set, the built-in matchColumns dialog asks; the matcher gets the preview and
    // the choices to start from.
    std::optional<roster::ColumnChoices> askForColumns(const roster::ColumnPreview& preview,
                                                       const roster::ColumnChoices& current) const {
        return matching.matcher ? matching.matcher(preview, current)
                                : matchColumns(preview, current);
    }
    // The file is read from the disk once; asked again with other columns,
    // the same bytes are read.
    roster::RosterImport read(const QString& path, const roster::ColumnChoices& columns) const {
        // Only the first call touches the disk. Later calls with other columns parse the cached
        // bytes, so the file is read once per run.
        if (!bytes) bytes = roster::readRosterFileBytes(path);
        roster::ReadOptions options;
        options.columns = columns;
        options.today = today;
        return roster::readRosterBytes(*bytes, path, options);
    }
    // Mutable so that the const run passed around can still fill the cache; it starts empty
    // because the runs are built with {}.
    mutable std::optional<QByteArray> bytes;
};

// Reads the file with the columns remembered for its headings, if any.
roster::RosterImport readWithRememberedColumns(const ImportRun& run, const QString& path) {
    const roster::ColumnChoiceStore store = run.choiceStore();
    try {
        // The first read passes no columns, which leaves column picking to the reader. If choices
        // were remembered for the headings it found, the cached bytes are parsed again with those
        // choices.
        roster::RosterImport import = run.read(path, {});
        const roster::ColumnChoices remembered = store.choicesFor(import.preview.headings);
        return remembered.empty() ? import : run.read(path, remembered);
    } catch (const roster::UnmatchedColumnsError& e) {
        const roster::ColumnChoices remembered = store.choicesFor(e.preview.headings);
        if (remembered.empty()) throw;
        return run.read(path, remembered);
    }
}

// Asks for the columns of `preview`, remembers the answer and reads the
// file with it; nullopt when the user cancels.
std::optional<roster::RosterImport> readWithMatchedColumns(const ImportRun& run,
                                                           const QString& path,
                                                           const roster::ColumnPreview& preview) {
    const roster::ColumnChoiceStore store = run.choiceStore();
    // The dialog opens with the choices remembered for these headings. A nullopt answer means the
    // user cancelled, and then nothing is stored.
    const auto choices = run.askForColumns(preview, store.choicesFor(preview.headings));
    if (!choices) return std::nullopt;
    // The answer is stored before the read, so it is remembered even if reading with it then
    // throws.
    store.remember(preview.headings, *choices);
    return run.read(path, *choices);
}

// The summary and the question; Append is the default, as it loses nothing.
ImportChoice askReplaceOrAppend(shell::UserInteraction& ui, const QString& path,
                                const roster::RosterImport& import) {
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
    // The button positions are the ImportChoice values 0 to 3. Match Columns… is added only when
    // the file has headings, so answer 3 can only come from it.
    QStringList buttons{QStringLiteral("Replace"), QStringLiteral("Append"),
                        QStringLiteral("Cancel")};
    if (!import.preview.headings.isEmpty()) buttons << QStringLiteral("Match Columns…");
    // Append (1) is the default button and Cancel (2) is the escape answer.
    const int answer =
        ui.choose(text, buttons, static_cast<int>(ImportChoice::Append),
                  static_cast<int>(ImportChoice::Cancel), QStringLiteral("Import Players"));
    // Any answer other than 0, 1 or 3 counts as Cancel.
    return answer == 0   ? ImportChoice::Replace
           : answer == 1 ? ImportChoice::Append
           : answer == 3 ? ImportChoice::MatchColumns
                         : ImportChoice::Cancel;
}

// Reports a file that cannot be used, showing the path with native separators and the reader's
// reason.
void refuse(shell::UserInteraction& ui, const QString& path, const QString& reason) {
    ui.messageBox(QStringLiteral("The players cannot be imported from %1:\n%2")
                      .arg(QDir::toNativeSeparators(path), reason),
                  shell::kIconWarning | shell::kOkOnly);
}

// The steps of a file's import: the Import Players command and a dropped
// file run the same steps under their own labels and lines.
template <const shell::Procedure& P>
struct ImportSteps {
    shell::Step<P> read;
    shell::Step<P> choose;
    shell::Step<P> checkFits;
    shell::Step<P> apply;
};
// The menu's step labels, used by importPlayers.
constexpr ImportSteps<Procedure::ImportMenu> kMenuImport{Step::ReadImportFile, Step::ChooseImport,
                                                         Step::CheckImportFits, Step::ApplyImport};
// The same four steps under the dropped-file labels, used by importDroppedFile.
constexpr ImportSteps<Procedure::DropFile> kDroppedImport{
    Step::ReadDroppedFile, Step::ChooseDroppedImport, Step::CheckDroppedFits,
    Step::ApplyDroppedImport};

// P ties every step to one procedure, so steps can only be passed to a Trap of that same
// procedure.
template <const shell::Procedure& P>
void importFile(const ImportSteps<P>& steps, const ImportRun& run, RosterWindow& window,
                const QString& path, reports::Trap<P>& trap) {
    std::optional<roster::RosterImport> import;
    // Each step runs inside trap under its own step label.
    trap(steps.read, [&] {
        try {
            try {
                import = readWithRememberedColumns(run, path);
            } catch (const roster::UnmatchedColumnsError& e) {
                // No column of names was recognised: the columns may be
                // matched by hand.
                const int answer = run.ui.choose(
                    QStringLiteral("The players cannot be imported from %1:\n%2\n\nMatch the "
                                   "file's columns by hand?")
                        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())),
                    {QStringLiteral("Match Columns…"), QStringLiteral("Cancel")}, 0, 1,
                    QStringLiteral("Import Players"));
                // Answer 0 is Match Columns…. A cancelled matching dialog leaves import empty, and
                // a RosterFileError from the new read is caught below and refused.
                if (answer == 0) import = readWithMatchedColumns(run, path, e.preview);
            }
        } catch (const roster::RosterFileError& e) {
            refuse(run.ui, path, QString::fromUtf8(e.what()));
        }
    });
    // Refused or cancelled reads end the import here, before anything in the window changes.
    if (!import) return;
    // Starts as Cancel, so nothing is applied unless the choose step sets a real answer.
    ImportChoice choice = ImportChoice::Cancel;
    trap(steps.choose, [&] {
        // Match Columns… reads the file again with the columns chosen and
        // asks again.
        while ((choice = askReplaceOrAppend(run.ui, path, *import)) == ImportChoice::MatchColumns) {
            try {
                const auto again = readWithMatchedColumns(run, path, import->preview);
                if (again) *import = *again;
            } catch (const roster::RosterFileError& e) {
                refuse(run.ui, path, QString::fromUtf8(e.what()));
            }
        }
    });
    if (choice == ImportChoice::Cancel) return;
    // Every row the user has is stored and read back at the next start: a
    // roster that would be longer than that is refused before it changes.
    bool fits = true;
    trap(steps.checkFits, [&] {
        // Replace counts only the file's players. Append also counts the window's non-blank rows,
        // because applyImport sweeps the blank ones away. Example: 30 imported rows and 40 filled
        // rows give 70, and any blank rows do not count.
        qsizetype rows = static_cast<qsizetype>(import->roster.players.size());
        if (choice == ImportChoice::Append)
            rows += std::ranges::count_if(window.players(), [](const roster::Player& p) {
                return !roster::isBlankPlayer(p);
            });
        // Over kMaxPlayerRows, the import is refused with the count in the message and the window
        // is left as it was.
        if (rows > roster::kMaxPlayerRows) {
            fits = false;
            run.ui.messageBox(roster::tooManyRowsMessage(rows),
                              shell::kIconWarning | shell::kOkOnly);
        }
    });
    if (!fits) return;
    trap(steps.apply, [&] { applyImport(window, *import, choice); });
}

}  // namespace

QString importDialogTitle() { return QStringLiteral("Import Players"); }

QString importDialogFilter() {
    return QStringLiteral(
        "Roster files (*.csv;*.txt;*.tsv;*.xls;*.xlsx;*.json)|*.csv;*.txt;*.tsv;*.xls;*.xlsx;"
        "*.json|"
        "All files (*)|*|");
}

void importPlayers(RosterWindow& window, const shell::Context& context,
                   const ColumnMatching& matching) {
    // The trailing {} leaves the byte cache empty for this run.
    const ImportRun run{context.interaction, context.today(), matching, {}};
    reports::Trap<Procedure::ImportMenu> trap(run.ui);
    QString path;
    trap(Step::AskImportFile,
         [&] { path = run.ui.openFileName(importDialogTitle(), importDialogFilter()); });
    // An empty path means the open dialog was cancelled.
    if (path.isEmpty()) return;
    importFile(kMenuImport, run, window, path, trap);
}

void importDroppedFile(RosterWindow& window, const QString& path, const shell::Context& context,
                       const ColumnMatching& matching) {
    const ImportRun run{context.interaction, context.today(), matching, {}};
    reports::Trap<Procedure::DropFile> trap(run.ui);
    importFile(kDroppedImport, run, window, path, trap);
}

// Append keeps the window's players without blank rows and leaves the boxes alone. Replace starts
// from no players and, when the file carries boxes, sets every box in kRosterBoxes from the
// matching member of the imported roster.
void applyImport(RosterWindow& window, const roster::RosterImport& import, ImportChoice choice) {
    if (choice == ImportChoice::Cancel) return;
    std::vector<roster::Player> players;
    if (choice == ImportChoice::Append) {
        players = window.players();
        std::erase_if(players, roster::isBlankPlayer);
    } else if (import.summary.carriesBoxes) {
        for (const roster::RosterBoxInfo& box : roster::kRosterBoxes)
            window.setBoxText(box.box, import.roster.*box.member);
    }
    // The index of the first imported row. Example: Append onto 12 filled rows with 3 imported
    // gives firstNew 12 and count 15, so row 12 becomes current.
    const int firstNew = static_cast<int>(players.size());
    players.insert(players.end(), import.roster.players.begin(), import.roster.players.end());
    const int count = static_cast<int>(players.size());
    // The whole grid is reset in one go, rather than rows being inserted one by one.
    window.playerModel().setPlayers(std::move(players));
    // The grid shows the first of the players that came in (the first row
    // when none came in).
    window.setCurrentRow(firstNew < count ? firstNew : count > 0 ? 0 : -1);
}

}  // namespace kelvaron::mainwindow
