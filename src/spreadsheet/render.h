#pragma once
// Draws a block of a sheet as it looks on screen at 100 %.

#include <QImage>
#include <QSize>
#include <memory>
#include <optional>
#include <vector>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet {

namespace detail {
class RangeLayout;
}

// Twips per pixel at 96 dpi.
inline constexpr int kTwipsPerPixel = 15;

// Pixel geometry of a sheet at 100 % on a 96 dpi screen.
//
// Column widths are stored in 1/256 of the width of the widest digit of the
// Normal style's font (maxDigitWidth, MDW). A stored width w shows as
//   pixels = trunc((w + trunc(128 / MDW)) / 256 * MDW)
// so with MDW 7 the widths 438, 1206, 3108, 4827, 7350 and 2560 give 12, 33,
// 85, 132, 201 and 70 pixels. A column without a width of its own takes the
// sheet's standard width in characters plus the 5-pixel cell padding
// (2 * ceil(MDW / 4) + 1), rounded up to a multiple of 8 pixels: the
// standard width 8 gives 64 pixels. Row heights are twips / 15, rounded to
// the nearest pixel (6 pt = 8 px, 21.95 pt = 29 px, 18 pt = 24 px); a row
// without a custom height has the sheet's default height. Hidden rows and
// columns are 0 pixels.
struct SheetMetrics {
    int maxDigitWidth = 7;  // widest digit of the Normal style's font, in pixels
    int columnWidthPixels(const Sheet& sheet, int col) const;
    int rowHeightPixels(const Sheet& sheet, int row) const;
    // Pixels of a stored column width (1/256 character).
    int pixelsFromColumnWidth(int width256) const;
    // Pixels of a column that has no width of its own.
    int defaultColumnWidthPixels(const Sheet& sheet) const;
    static int pixelsFromTwips(int twips) {
        return (twips * 2 + kTwipsPerPixel) / (2 * kTwipsPerPixel);
    }
};
SheetMetrics sheetMetrics(const Workbook& workbook);

// The block the picture of a sheet covers: from A1 (the template's print
// area starts there, and its empty first row and column are part of the
// design) to the last row and column of the used range. nullopt when the
// sheet has no used range or the used range ends in row 1 or in column A,
// whose picture would be empty.
std::optional<Range> pictureRange(const Sheet& sheet);

// The part of `range` that lies on the sheet (empty when none does).
Range rangeOnSheet(const Range& range);

// Size in pixels of the picture of `range`.
QSize pictureSize(const Workbook& workbook, const Sheet& sheet, const Range& range);

// Loads every font the styles of `workbook` name, for drawing on this
// thread: a picture drawn next on it starts at once. Needs Qt Gui.
void loadFonts(const Workbook& workbook);

// The picture of `range` of `sheet` on a white background: gridlines only
// when the sheet shows them, fills, borders, merged blocks drawn as one
// cell, fonts, alignment, wrapping, clipping and text overflowing into empty
// neighbours; numbers too wide for their cell show as "#". An empty range
// (lastRow < firstRow or lastCol < firstCol), or a picture too large for
// the memory there is, gives a null image.
QImage renderRange(const Workbook& workbook, const Sheet& sheet, const Range& range);

// The picture renderRange draws, laid out once and drawn in horizontal
// strips of any height, in any order: each strip holds exactly the rows of
// pixels the whole picture has there, so a picture file can be encoded from
// a few rows at a time whatever the sheet's length. Drawing is const and
// touches nothing shared but the font table.
class RangePicture {
  public:
    // `workbook` and `sheet` must outlive the picture and stay unchanged.
    RangePicture(const Workbook& workbook, const Sheet& sheet, const Range& range);
    ~RangePicture();
    RangePicture(const RangePicture&) = delete;
    RangePicture& operator=(const RangePicture&) = delete;

    // True when there is nothing to draw (renderRange gives a null image).
    bool isNull() const { return size_.isEmpty(); }
    QSize size() const { return size_; }
    // Pixels per metre the picture is meant for (96 dpi).
    static constexpr int kDotsPerMeter = 3780;

    // Draws the picture's rows [top, top + strip.height()) into `strip`: an
    // RGB32 image as wide as the picture whose rows all lie in the picture.
    // Throws std::invalid_argument otherwise.
    void drawStrip(QImage& strip, int top) const;
    // The whole picture in one image; null when isNull() or when there is
    // not the memory for it.
    QImage image() const;

  private:
    std::unique_ptr<const detail::RangeLayout> layout_;
    std::vector<char> filled_;  // cells with a fill pattern, row by row
    QSize size_;
};

}  // namespace kelvaron::spreadsheet
