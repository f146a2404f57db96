#pragma once
// Import Players…: a roster file (CSV and similar text, a workbook, our
// JSON) read into the grid. What the file holds is shown first (how many
// players, which columns were used and which left out) with the choice of
// Replace, Append or Cancel. A file that cannot be used is refused with its
// reason and changes nothing.

#include <QString>
#include <functional>
#include <optional>

#include "mainwindow/roster_window.h"
#include "roster/roster_files.h"
#include "shell/context.h"

namespace kelvaron::mainwindow {

// The buttons of the question, in order. Match Columns… is offered for
// files with columns (CSV and other workbooks).
enum class ImportChoice { Replace = 0, Append = 1, Cancel = 2, MatchColumns = 3 };

// Matching columns by hand: what asks the user (empty: the Match Columns
// dialog) and the file the choices are remembered in (empty:
// column-choices.json in the user's configuration folder).
using ColumnMatcher = std::function<std::optional<roster::ColumnChoices>(
    const roster::ColumnPreview&, const roster::ColumnChoices&)>;
struct ColumnMatching {
    ColumnMatcher matcher;
    QString storePath;
};

// The open dialog's title and filter.
QString importDialogTitle();
QString importDialogFilter();

// Asks for the file, then imports it. The questions and reports go to the
// context's interaction; its clock tells birth dates in the future.
void importPlayers(RosterWindow& window, const shell::Context& context,
                   const ColumnMatching& matching = {});

// Imports `path`, dropped on the window (Form_OLEDragDrop).
void importDroppedFile(RosterWindow& window, const QString& path, const shell::Context& context,
                       const ColumnMatching& matching = {});

// Puts an import into the window. Replace: the players become the file's,
// and when the file carries the team and coach (JSON, a Kelvaron roster
// workbook) so do the six boxes. Append: blank rows are swept away and the
// file's players follow the rows there are; the boxes stay.
void applyImport(RosterWindow& window, const roster::RosterImport& import, ImportChoice choice);

}  // namespace kelvaron::mainwindow
