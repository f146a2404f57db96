#pragma once
// Inserting rows into a sheet as a spreadsheet program does. Standard
// library only.

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet {

// Inserts `count` empty rows after the 0-based row `afterRow` of the sheet
// at `sheetIndex` (-1 inserts above the first row):
// - the rows below move down whole: cells, row heights and formats, merged
//   blocks (a block reaching across the insertion point grows), the
//   selection and the active cell;
// - the new rows take the format of row `afterRow`: its height, its row
//   style and the style of each of its cells, without values or merges;
// - formulas on every sheet and the defined names (print area, print
//   titles ...) keep pointing at the same cells: references to rows below
//   move down, relative and absolute alike, and areas reaching across the
//   insertion point grow. Cached formula results are left as they were.
// Throws Error, changing nothing, when there is no such sheet or row or when
// cells would be pushed off the bottom of the sheet.
void insertRowsAfter(Workbook& workbook, int sheetIndex, int afterRow, int count);

// Gives row `to` the format of row `from`: its height and row style, and to
// each cell of `to` the style of the cell in the same column of `from` (the
// default style where `from` has no cell). Values are kept.
void copyRowFormat(Sheet& sheet, int from, int to);

}  // namespace kelvaron::spreadsheet
