#pragma once
// Writing the model as an Office Open XML workbook (.xlsx) with libxlsxwriter:
// the same sheets the 97-2003 writer writes, from the same model.
// A library of its own beside the engine's core, which uses the standard
// library only.

#include <cstdint>
#include <vector>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet::xlsx {

// The bytes of a complete .xlsx file for the workbook: every cell's value,
// formula with its cached result and style (font, fill, borders, number
// format, alignment, protection), merged blocks, column widths, row heights,
// the page setup (paper, orientation, margins, header and footer, centring,
// scale or fit to pages, print area, rows and columns repeated on every page,
// gridlines), defined names, sheet names, the active sheet, cell and
// selection. Throws Error with a human description when the workbook cannot
// be written (a sheet name the format refuses, a full disk for the scratch
// file libxlsxwriter needs).
//
// What the format has no place for is written as near as it goes: a formula
// whose cached result is a boolean or an error keeps it as a number or as
// text; cells that were never set take the file's Normal style.
std::vector<std::uint8_t> writeWorkbook(const Workbook& workbook);

}  // namespace kelvaron::spreadsheet::xlsx
