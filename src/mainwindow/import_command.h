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

namespace kelvaron::mainwindow {

// The buttons of the question, in order. Match Columns… is offered for
// files with columns (CSV and other workbooks).
enum class ImportChoice { Replace = 0, Append = 1, Cancel = 2, MatchColumns = 3 };

// Matching columns by hand: what asks the user (by default the Match
// Columns dialog) and the file the choices are remembered in (by default
// column-choices.json in the user's configuration folder). Tests replace
// them; empty values restore the defaults.
using ColumnMatcher = std::function<std::optional<roster::ColumnChoices>(
    const roster::ColumnPreview&, const roster::ColumnChoices&)>;
void setColumnMatching(ColumnMatcher matcher, const QString& storePath);

// The open dialog's title and filter.
QString importDialogTitle();
QString importDialogFilter();

// Asks for the file, then imports it.
void importPlayers(RosterWindow& window);

// Imports `path`, dropped on the window (Form_OLEDragDrop).
void importDroppedFile(RosterWindow& window, const QString& path);

// Puts an import into the window. Replace: the players become the file's,
// and when the file carries the team and coach (JSON, a Kelvaron roster
// workbook) so do the six boxes. Append: blank rows are swept away and the
// file's players follow the rows there are; the boxes stay.
void applyImport(RosterWindow& window, const roster::RosterImport& import, ImportChoice choice);

}  // namespace kelvaron::mainwindow
