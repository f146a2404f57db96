#pragma once
// Draws a block of a sheet as it looks on screen at 100 %.

#include <QImage>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet {

// Pixel geometry of a sheet at 100 % on a 96 dpi screen.
struct SheetMetrics {
    int maxDigitWidth = 7;  // widest digit of the Normal style's font, in pixels
    int columnWidthPixels(const Sheet& sheet, int col) const;
    int rowHeightPixels(const Sheet& sheet, int row) const;
};
SheetMetrics sheetMetrics(const Workbook& workbook);

// The picture of `range` of `sheet`: gridlines as the sheet shows them,
// fills, borders, merged blocks, fonts, alignment, wrapping and overflow.
// Pictures are at most 16,384 pixels in each direction. An empty range
// (lastRow < firstRow) gives a null image.
QImage renderRange(const Workbook& workbook, const Sheet& sheet, const Range& range);

}  // namespace kelvaron::spreadsheet
