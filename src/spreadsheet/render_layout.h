#pragma once
// Internal to the renderer: where the cells of a block of a sheet go, what
// each shows and which text goes where, in pixels at 100 % on a 96 dpi
// screen. The picture (render.cpp) and the printed page (render_page.cpp)
// draw the same layout, one into pixels, the other as vector shapes.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

#include "spreadsheet/model.h"
#include "spreadsheet/render.h"

namespace kelvaron::spreadsheet::detail {

struct FontEntry {
    Font key;
    QFont font;
    QFontMetrics metrics;
    int hashWidth;
};

// QFont and QFontMetrics of a model font (screen metrics), built once.
const FontEntry& fontEntry(const Font& f);

QColor toQColor(Rgb c);

// The colour a fill shows, or nullopt for no fill.
std::optional<QColor> fillColor(const Workbook& wb, const Fill& fill);

struct TextJob {
    QString text;
    const FontEntry* font = nullptr;
    QColor color;
    QRect clip;
    // Non-wrapped text: baseline start; wrapped text: layout rectangle.
    QPoint origin;
    QRect layout;
    bool wrapped = false;
    Qt::Alignment align;
};

// Draws one piece of text, clipped to its cell (or the cells it overflows
// into), in `font`: the job's own font, or one scaled for a printer.
void drawTextJob(QPainter& painter, const TextJob& job, const QFont& font);

// The layout of a block of a sheet. Local coordinates (i, j) are
// (row - range.firstRow, col - range.firstCol).
class RangeLayout {
  public:
    // `range` must lie on the sheet and not be empty.
    RangeLayout(const Workbook& wb, const Sheet& sheet, const Range& range);

    struct Block {
        int i0, j0, i1, j1;    // clipped to the cells drawn
        int anchorI, anchorJ;  // the block's top-left cell (may lie outside)
    };

    const Workbook& wb;
    const Sheet& sheet;
    const Range range;
    const SheetMetrics metrics;
    std::vector<int> colX;  // pixel edges; colX[j] is where column j starts
    std::vector<int> rowY;
    int nc = 0, nr = 0;  // columns and rows drawn
    int width = 0, height = 0;
    std::vector<Block> blocks;       // by their first row
    std::vector<TextJob> jobs;       // by the top of their clip
    int tallestJob = 0;              // pixels of the highest clip
    int tallestBlock = 0;            // rows of the highest block
    std::vector<char> coveredRight;  // gridline hidden by overflowing text

    int block(int i, int j) const { return blockOf_[static_cast<std::size_t>(i) * nc + j]; }
    StyleId styleIdAt(int i, int j) const;
    // A merged block's cells show its top-left cell's style.
    const Style& displayStyle(int i, int j) const;
    // Cell rectangle, including the gridline pixel on its right and bottom.
    QRect cellRect(int i0, int j0, int i1, int j1) const;

  private:
    std::vector<int> blockOf_;
    const Cell* cellAt(int i, int j) const;
    bool isBlank(int i, int j) const;
    void layOutText();
};

}  // namespace kelvaron::spreadsheet::detail
