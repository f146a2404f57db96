#pragma once
// Writing the roster into the opened template: the six box cells and one
// sheet row per player-table row. Every write goes through the application's
// current selection, as a person filling the sheet would.

#include <memory>
#include <string>

#include "roster/roster_window.h"
#include "spreadsheet/application.h"

namespace kelvaron::workbook {

// The spreadsheet instance of the generation running now, and the template
// workbook it opened; empty between generations.
extern std::unique_ptr<spreadsheet::Application> mExcelApp;
extern std::shared_ptr<spreadsheet::WorkbookDocument> mWorkbook;

// The running instance; throws when there is none.
spreadsheet::Application& excelApp();

// Selects the cell `address`, types `value` into it, and merges the
// selection when `merge` is set (a one-cell selection stays as it is).
void SetCellText(const std::string& address, const QString& value, bool merge);
// Selects `range` unless it is empty, then fills the selection with palette
// colour `colorIndex`.
void SetSelectionColor(const std::string& range, int colorIndex);

// Fills the template open in mExcelApp from the main window's boxes and
// player table. A failure ends the filling where it happens (the caller's
// trap reports it); the table's current row is restored when it completes.
void FillTemplate(roster::RosterWindow& mainWindow);

}  // namespace kelvaron::workbook
