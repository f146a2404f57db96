#pragma once
// Editing a workbook model as a person at the keyboard would: typing text
// into a cell (numbers, dates and formulas recognised), giving a range a
// fill colour, and changing the protection of a range. Each function
// changes the model only; the caller recalculates before it reads results,
// saves or draws.

#include <string_view>

#include "spreadsheet/model.h"
#include "spreadsheet/typed_input.h"

namespace kelvaron::spreadsheet {

// Palette colour index that removes a fill.
inline constexpr int kColorIndexNone = -4142;

// The whole sheet as one range.
inline constexpr Range kWholeSheet{0, 0, kMaxRows - 1, kMaxColumns - 1};

// Checks that the engine works on this machine: a small workbook is written
// and read back. Throws Error "The spreadsheet engine cannot start: ..."
// when it does not; the check runs once a process.
void verifyEngine();

// Types `text` into the cell `at` of `sheet`: a leading "=" makes an
// A1-style formula; numbers and dates become numbers and bring their number
// format when the cell has none of its kind; a cell formatted as text ("@")
// keeps the text. A cell covered by a merged block (not its top-left cell)
// is unmerged first so that the value shows. Throws Error for a text longer
// than a cell holds.
void typeIntoCell(Workbook& workbook, Sheet& sheet, CellRef at, std::string_view text,
                  const InputLocale& locale);

// Gives every cell of `range` a solid fill of palette colour `colorIndex`
// (1 to 56, file index n + 7); kColorIndexNone removes the fill. For whole
// rows, whole columns and the whole sheet the row and column defaults
// change too, so cells created later match. Throws Error for another index
// or a block of more than a million cells that is not whole rows or columns.
void setFillColor(Workbook& workbook, Sheet& sheet, const Range& range, int colorIndex);

// Sets the locked and formula-hidden protection of every cell of `range`.
void setProtection(Workbook& workbook, Sheet& sheet, const Range& range, bool locked, bool hidden);

// Makes `at` the active cell and the selection.
void selectCell(Sheet& sheet, CellRef at);

// Makes the sheet at `index` (0-based) the active and only selected one.
// Throws Error when there is no such sheet.
void activateSheet(Workbook& workbook, int index);

}  // namespace kelvaron::spreadsheet
