/*
 * Lays out a sheet's print area as pages and draws them onto a paged device. layOutPages measures
 * the area's rows and columns in screen pixels at 100 %, picks a scale, and cuts the area into
 * column runs and row runs with runEnd, avoiding breaks inside merged blocks. Each column run is
 * paired with every row run to make the pages. printPages then gives each page a transform that
 * handles centring and scaling and draws the repeated title rows and the body with paintBlock.
 * paintBlock builds a fresh RangeLayout and draws fills, gridlines, text and borders in that
 * order. sheetToPdf runs both steps into a QPdfWriter over an in-memory buffer.
 */
#include "spreadsheet/render_page.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "spreadsheet/render.h"
#include "spreadsheet/render_layout.h"

namespace kelvaron::spreadsheet {

namespace {

// Screen pixels per inch at 100 %. It turns the paintable room in inches into pixels, and a
// device's dpi into device units per pixel.
constexpr double kPixelsPerInch = 96;

// Matches by address, not by name. A sheet not in the workbook gives -1, which then matches only
// names whose sheetIndex is -1.
int sheetIndexOf(const Workbook& workbook, const Sheet& sheet) {
    for (std::size_t i = 0; i < workbook.sheets().size(); ++i)
        if (&workbook.sheets()[i] == &sheet) return static_cast<int>(i);
    return -1;
}

// The block a built-in name of the sheet refers to ("'Team roster'!$A$1:$G$47").
std::optional<Range> builtinNameRange(const Workbook& workbook, const Sheet& sheet,
                                      std::uint8_t code) {
    // The first name with this code and sheet decides the result. A formula it cannot parse gives
    // nullopt, and later names are not tried.
    const int index = sheetIndexOf(workbook, sheet);
    for (const DefinedName& name : workbook.names) {
        if (name.builtin != code || name.sheetIndex != index) continue;
        // Only the text after the last '!' is parsed, so a quoted sheet name containing '!' does
        // not split the address. With no '!', the whole formula is parsed.
        const std::size_t bang = name.formula.rfind('!');
        try {
            return parseRangeAddress(name.formula.substr(bang == std::string::npos ? 0 : bang + 1));
        } catch (const Error&) {
            return std::nullopt;  // a name the printer cannot follow is left out
        }
    }
    return std::nullopt;
}

// Pixel sizes of the rows or columns of [first, last].
template <class SizeOf>
std::vector<long long> sizesOf(int first, int last, SizeOf sizeOf) {
    // Entry k is the size of row or column first + k. long long keeps the totals summed from these
    // sizes wide.
    std::vector<long long> sizes;
    sizes.reserve(static_cast<std::size_t>(last - first + 1));
    for (int i = first; i <= last; ++i) sizes.push_back(sizeOf(i));
    return sizes;
}

// The last entry of the run that starts at `start`: as many entries as fit
// in `room` (at least one), ending where `mayEndAfter(k)` allows a break
// after entry k when there is such a place inside the run.
template <class MayEnd>
int runEnd(const std::vector<long long>& sizes, int start, double room, MayEnd mayEndAfter) {
    const int n = static_cast<int>(sizes.size());
    // The first entry is always taken, even when it alone is larger than `room`, so every run
    // advances. An entry that exactly fills the room still fits, because the test is <=.
    double used = 0;
    int end = start;
    while (end < n && (end == start || used + sizes[static_cast<std::size_t>(end)] <= room))
        used += sizes[static_cast<std::size_t>(end++)];
    int last = end - 1;
    // When the run reaches the last entry there is nothing after it to cut, so no break point is
    // sought. Example: sizes {30, 40, 50}, room 80. The loop takes 30 and 40 and stops before 50,
    // so last = 1. If mayEndAfter(1) is false but mayEndAfter(0) is true, the run ends at 0.
    if (end < n) {
        int back = last;
        while (back > start && !mayEndAfter(back)) --back;
        // The loop may stop at `start` without a permitted break. In that case no place inside the
        // run allows one, and the full-fit end is kept, cutting the merged block.
        if (mayEndAfter(back)) last = back;
    }
    return last;
}

// The font of a model font for a device of `dpi` dots per inch, sized so
// that the painter's transform from screen pixels gives the printed size.
// Printed text is set without shaping, so that no ligature glyph replaces
// "fi", "fl" or "ffi": a PDF reader maps a ligature back to its ligature
// character (U+FB01...), and text copied from the page would not be what was
// typed. The sheet's Latin text needs no shaping otherwise.
QFont deviceFont(const QFont& screenFont, double dpi) {
    QFont font = screenFont;
    // Example: on a 1200 dpi device a 10 pt screen font becomes 0.8 pt. The painter's 12.5x
    // transform at 100 % brings it back to 10 pt on paper.
    font.setPointSizeF(screenFont.pointSizeF() * kPixelsPerInch / dpi);
    // OR-ing keeps the strategy flags the screen font already had.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

// Widths are in screen pixels, because the painter is already scaled to the device. Flat caps end
// each segment exactly at its endpoints instead of running past them.
QPen borderPen(const Workbook& wb, const BorderLine& line) {
    QPen pen(detail::toQColor(wb.color(line.color)));
    pen.setCapStyle(Qt::FlatCap);
    switch (line.style) {
        case LineStyle::Hair:
            pen.setWidthF(0.5);
            break;
        case LineStyle::Medium:
        case LineStyle::MediumDashed:
        case LineStyle::MediumDashDot:
        case LineStyle::MediumDashDotDot:
        case LineStyle::SlantedDashDot:
            pen.setWidthF(2);
            break;
        case LineStyle::Thick:
            pen.setWidthF(3);
            break;
        default:
            pen.setWidthF(1);
            break;
    }
    // Styles not listed here keep the pen's default solid line. Double is solid too and is drawn
    // as two lines by paintBlock.
    switch (line.style) {
        case LineStyle::Dotted:
            pen.setStyle(Qt::DotLine);
            break;
        case LineStyle::Dashed:
        case LineStyle::MediumDashed:
            pen.setStyle(Qt::DashLine);
            break;
        case LineStyle::DashDot:
        case LineStyle::MediumDashDot:
        case LineStyle::SlantedDashDot:
            pen.setStyle(Qt::DashDotLine);
            break;
        case LineStyle::DashDotDot:
        case LineStyle::MediumDashDotDot:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        default:
            break;
    }
    return pen;
}

// Draws a block of the sheet with its top-left corner at the painter's
// origin, in screen pixels: fills, gridlines when printed, text, borders.
void paintBlock(QPainter& painter, const Workbook& wb, const Sheet& sheet, const Range& range,
                double dpi) {
    // Each call builds its own layout, so titles and body are laid out separately.
    const detail::RangeLayout layout(wb, sheet, range);
    const int nr = layout.nr, nc = layout.nc;
    // The right and bottom edges are the next column's and row's starts, so a box includes the
    // gridline pixel.
    auto cellBox = [&](int i0, int j0, int i1, int j1) {
        return QRectF(QPointF(layout.colX[static_cast<std::size_t>(j0)],
                              layout.rowY[static_cast<std::size_t>(i0)]),
                      QPointF(layout.colX[static_cast<std::size_t>(j1) + 1],
                              layout.rowY[static_cast<std::size_t>(i1) + 1]));
    };

    // A merged block is filled once as a whole, in its display style. Cells outside any block
    // (block < 0) are filled one by one. Fills come first so they never cover gridlines, text or
    // borders.
    for (const detail::RangeLayout::Block& bl : layout.blocks)
        if (auto c = detail::fillColor(wb, layout.displayStyle(bl.i0, bl.j0).fill))
            painter.fillRect(cellBox(bl.i0, bl.j0, bl.i1, bl.j1), *c);
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j)
            if (layout.block(i, j) < 0)
                if (auto c = detail::fillColor(wb, layout.displayStyle(i, j).fill))
                    painter.fillRect(cellBox(i, j, i, j), *c);

    // Draws nr + 1 and nc + 1 light gray lines, the outer edges included, at every row and column
    // start.
    if (sheet.pageSetup.printGridlines) {
        painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0.5));
        for (int i = 0; i <= nr; ++i)
            painter.drawLine(QLineF(0, layout.rowY[static_cast<std::size_t>(i)], layout.width,
                                    layout.rowY[static_cast<std::size_t>(i)]));
        for (int j = 0; j <= nc; ++j)
            painter.drawLine(QLineF(layout.colX[static_cast<std::size_t>(j)], 0,
                                    layout.colX[static_cast<std::size_t>(j)], layout.height));
    }

    // Each job's screen font is replaced by one sized for this device's dpi.
    for (const detail::TextJob& job : layout.jobs) {
        detail::drawTextJob(painter, job, deviceFont(job.font->font, dpi));
    }

    // Borders: each cell's own lines; inside a merged block only its outline.
    // A line runs along the middle of the gridline pixel it covers on screen.
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) {
            // Uses the cell's own style, not the display style, so each cell of a merged block
            // brings its own border sides.
            const Borders& bd = wb.style(layout.styleIdAt(i, j)).borders;
            if (bd == Borders{}) continue;
            const int b = layout.block(i, j);
            const QRectF r = cellBox(i, j, i, j);
            // r.right() is the next column's start, so subtracting 0.5 centres the line in the
            // cell's last pixel, its gridline pixel. The left edge falls in the previous cell's
            // gridline pixel, or at -0.5 for j = 0.
            const double left = r.left() - 0.5, right = r.right() - 0.5;
            const double top = r.top() - 0.5, bottom = r.bottom() - 0.5;
            auto line = [&](const BorderLine& l, QLineF at) {
                painter.setPen(borderPen(wb, l));
                if (l.style == LineStyle::Double) {
                    // A vertical line (equal x) is doubled sideways, a horizontal one up and down,
                    // 1 px each way.
                    const QPointF shift = at.x1() == at.x2() ? QPointF(1, 0) : QPointF(0, 1);
                    painter.drawLine(at.translated(-shift));
                    painter.drawLine(at.translated(shift));
                } else {
                    painter.drawLine(at);
                }
            };
            // A side is drawn for cells in no block, at the layout's edge, or where the neighbour
            // lies in another block. Example: in a block spanning j = 2..4, cell 3's left side is
            // skipped because cell 2 is in the same block.
            if (bd.left.style != LineStyle::None &&
                (b < 0 || j == 0 || layout.block(i, j - 1) != b))
                line(bd.left, QLineF(left, top, left, bottom));
            if (bd.right.style != LineStyle::None &&
                (b < 0 || j + 1 >= nc || layout.block(i, j + 1) != b))
                line(bd.right, QLineF(right, top, right, bottom));
            if (bd.top.style != LineStyle::None && (b < 0 || i == 0 || layout.block(i - 1, j) != b))
                line(bd.top, QLineF(left, top, right, top));
            if (bd.bottom.style != LineStyle::None &&
                (b < 0 || i + 1 >= nr || layout.block(i + 1, j) != b))
                line(bd.bottom, QLineF(left, bottom, right, bottom));
        }
}

}  // namespace

QPageSize paperOf(const PageSetup& page) {
    switch (page.paperSize) {
        // Codes 5, 8, 9 and 11 pick Legal, A3, A4 and A5. Every other code, 1 included, gives
        // Letter.
        case 5:
            return QPageSize(QPageSize::Legal);
        case 8:
            return QPageSize(QPageSize::A3);
        case 9:
            return QPageSize(QPageSize::A4);
        case 11:
            return QPageSize(QPageSize::A5);
        default:
            return QPageSize(QPageSize::Letter);
    }
}

std::optional<Range> printArea(const Workbook& workbook, const Sheet& sheet) {
    if (auto area = builtinNameRange(workbook, sheet, kBuiltinPrintArea)) return area;
    const std::optional<Range> used = sheet.usedRange();
    if (!used) return std::nullopt;
    // The area starts at A1, not at the used range's first cell, so leading blank rows and columns
    // are printed. A sheet with no used range has nothing to print.
    return Range{0, 0, used->lastRow, used->lastCol};
}

std::optional<Range> printTitleRows(const Workbook& workbook, const Sheet& sheet) {
    auto titles = builtinNameRange(workbook, sheet, kBuiltinPrintTitles);
    if (!titles) return std::nullopt;
    // Only the name's rows count; the columns span the whole sheet, so each page can take its own
    // columns from them.
    return Range{titles->firstRow, 0, titles->lastRow, kMaxColumns - 1};
}

PrintLayout layOutPages(const Workbook& workbook, const Sheet& sheet,
                        const std::optional<Paper>& paper) {
    const PageSetup& setup = sheet.pageSetup;
    PrintLayout layout;
    // A given paper replaces both size and orientation; the margins below always come from the
    // sheet.
    layout.pageSize = paper ? paper->size : paperOf(setup);
    layout.orientation = paper             ? paper->orientation
                         : setup.landscape ? QPageLayout::Landscape
                                           : QPageLayout::Portrait;
    layout.marginsInches =
        QMarginsF(setup.leftMargin, setup.topMargin, setup.rightMargin, setup.bottomMargin);
    layout.centerHorizontally = setup.centerHorizontally;
    layout.centerVertically = setup.centerVertically;

    const std::optional<Range> wanted = printArea(workbook, sheet);
    if (!wanted) return layout;
    const Range area = rangeOnSheet(*wanted);
    // An empty area, after rangeOnSheet, returns the layout with no pages.
    if (area.lastRow < area.firstRow || area.lastCol < area.firstCol) return layout;

    const SheetMetrics metrics = sheetMetrics(workbook);
    const std::vector<long long> rowSizes = sizesOf(
        area.firstRow, area.lastRow, [&](int r) { return metrics.rowHeightPixels(sheet, r); });
    const std::vector<long long> colSizes = sizesOf(
        area.firstCol, area.lastCol, [&](int c) { return metrics.columnWidthPixels(sheet, c); });
    long long titleHeight = 0;
    std::optional<Range> titles = printTitleRows(workbook, sheet);
    if (titles) {
        titles = rangeOnSheet(*titles);
        for (int r = titles->firstRow; r <= titles->lastRow; ++r)
            titleHeight += metrics.rowHeightPixels(sheet, r);
    }

    // The paintable rectangle is the page minus its margins. Multiplying by 96 gives the room in
    // screen pixels at 100 %.
    const QRectF paintable = layout.pageLayout().paintRect(QPageLayout::Inch);
    const double roomWidth = paintable.width() * kPixelsPerInch;
    const double roomHeight = paintable.height() * kPixelsPerInch;
    long long totalWidth = 0, totalHeight = 0;
    for (long long w : colSizes) totalWidth += w;
    for (long long h : rowSizes) totalHeight += h;

    if (setup.fitToPage) {
        double scale = 1;
        if (setup.fitWidth > 0 && totalWidth > 0)
            scale = std::min(scale, roomWidth * setup.fitWidth / static_cast<double>(totalWidth));
        if (setup.fitHeight > 0 && totalHeight > 0)
            scale =
                std::min(scale, roomHeight * setup.fitHeight / static_cast<double>(totalHeight));
        // Example: 1500 px wide, 720 px of room, fitWidth 1 gives scale 0.48, so 48 %. The 1e-9
        // keeps 47.99999... from flooring to 47. The clamp stops fitting from enlarging past 100 %
        // or shrinking below 10 %. A fit count of 0 sets no limit that way.
        layout.scale = std::clamp(std::floor(scale * 100 + 1e-9), 10.0, 100.0) / 100;
    } else {
        // The sheet's scale is a percent, clamped to 10-400 %.
        layout.scale = std::clamp<double>(setup.scale, 10, 400) / 100;
    }

    // Merged blocks that a page break should not cut.
    auto rowBreakAllowed = [&](int k) {
        // A break after local row k is refused when a merge spans that row and the next and
        // overlaps the area's columns. Merges outside the area's columns do not matter.
        const int row = area.firstRow + k;
        for (const Range& m : sheet.merges)
            if (m.firstRow <= row && row < m.lastRow && m.lastCol >= area.firstCol &&
                m.firstCol <= area.lastCol)
                return false;
        return true;
    };
    auto colBreakAllowed = [&](int k) {
        const int col = area.firstCol + k;
        for (const Range& m : sheet.merges)
            if (m.firstCol <= col && col < m.lastCol && m.lastRow >= area.firstRow &&
                m.firstRow <= area.lastRow)
                return false;
        return true;
    };

    std::vector<std::pair<int, int>> columnRuns;
    for (int start = 0; start < static_cast<int>(colSizes.size());) {
        // The room is divided by the scale because a smaller print holds more pixels: at 50 %, 720
        // px of room holds 1440 px of sheet.
        const int last = runEnd(colSizes, start, roomWidth / layout.scale, colBreakAllowed);
        columnRuns.emplace_back(start, last);
        start = last + 1;
    }
    // Rows: pages after the one holding the title rows make room for them.
    std::vector<std::pair<int, int>> rowRuns;
    for (int start = 0; start < static_cast<int>(rowSizes.size());) {
        // Once a run starts below the last title row, its page repeats the titles, so the titles'
        // height is taken from its room. A run that includes the title rows gets the full height.
        const bool repeat = titles && area.firstRow + start > titles->lastRow;
        const double room =
            roomHeight / layout.scale - (repeat ? static_cast<double>(titleHeight) : 0);
        const int last = runEnd(rowSizes, start, room, rowBreakAllowed);
        rowRuns.emplace_back(start, last);
        start = last + 1;
    }

    // Columns outside and rows inside, so pages run down each column run and then across.
    for (const auto& [c0, c1] : columnRuns)
        for (const auto& [r0, r1] : rowRuns) {
            PrintedPage page;
            page.body = Range{area.firstRow + r0, area.firstCol + c0, area.firstRow + r1,
                              area.firstCol + c1};
            // Same test as `repeat` above, so the pages given titles are those whose room was
            // reduced for them.
            if (titles && page.body.firstRow > titles->lastRow)
                page.titles =
                    Range{titles->firstRow, page.body.firstCol, titles->lastRow, page.body.lastCol};
            layout.pages.push_back(page);
        }
    return layout;
}

void printPages(const Workbook& workbook, const Sheet& sheet, const PrintLayout& layout,
                QPagedPaintDevice& device) {
    if (layout.pages.empty()) throw Error("There is nothing to print on " + sheet.name());
    // The layout must be set before painting begins; a device that rejects it aborts the print
    // with nothing drawn.
    if (!device.setPageLayout(layout.pageLayout()))
        throw Error("The printer does not take the page setup of " + sheet.name());
    QPainter painter;
    if (!painter.begin(&device))
        throw Error("Cannot print " + sheet.name() + ": the printer cannot be painted on");
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double dpi = device.logicalDpiY();
    // Device units per screen pixel of the sheet at 100 %.
    const double factor = dpi / kPixelsPerInch * layout.scale;
    const QRect paintable = layout.pageLayout().paintRectPixels(static_cast<int>(dpi));
    const SheetMetrics metrics = sheetMetrics(workbook);
    bool first = true;
    for (const PrintedPage& page : layout.pages) {
        // Every page after the first needs a new page. The painter is ended before throwing so the
        // device is not left mid-paint.
        if (!first && !device.newPage()) {
            painter.end();
            throw Error("Cannot print " + sheet.name() + ": the printer refused a new page");
        }
        first = false;
        double width = 0, titleHeight = 0, bodyHeight = 0;
        for (int c = page.body.firstCol; c <= page.body.lastCol; ++c)
            width += metrics.columnWidthPixels(sheet, c);
        if (page.titles)
            for (int r = page.titles->firstRow; r <= page.titles->lastRow; ++r)
                titleHeight += metrics.rowHeightPixels(sheet, r);
        for (int r = page.body.firstRow; r <= page.body.lastRow; ++r)
            bodyHeight += metrics.rowHeightPixels(sheet, r);
        // Centring adds half the leftover room. std::max keeps content wider or taller than the
        // room at the top left instead of shifting it off the page.
        const double x =
            layout.centerHorizontally ? std::max(0.0, (paintable.width() - width * factor) / 2) : 0;
        const double y =
            layout.centerVertically
                ? std::max(0.0, (paintable.height() - (titleHeight + bodyHeight) * factor) / 2)
                : 0;
        // Reset per page, so one page's translations and scaling do not add onto the next's.
        painter.resetTransform();
        painter.translate(x, y);
        painter.scale(factor, factor);
        if (page.titles) {
            paintBlock(painter, workbook, sheet, *page.titles, dpi);
            // After the scale, this moves the body down by the titles' height in sheet pixels.
            painter.translate(0, titleHeight);
        }
        paintBlock(painter, workbook, sheet, page.body, dpi);
    }
    if (!painter.end()) throw Error("Cannot print " + sheet.name() + ": the printer failed");
}

QByteArray sheetToPdf(const Workbook& workbook, const Sheet& sheet, const QString& title,
                      const std::optional<QPageSize>& paper) {
    std::optional<Paper> chosen;
    // A chosen paper keeps the sheet's own orientation.
    if (paper)
        chosen = Paper{*paper,
                       sheet.pageSetup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait};
    const PrintLayout layout = layOutPages(workbook, sheet, chosen);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 1200 dpi, the 100 % factor in printPages is 12.5 device units per sheet pixel.
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Kelvaron"));
        writer.setTitle(title);
        printPages(workbook, sheet, layout, writer);
    }
    return bytes;
}

}  // namespace kelvaron::spreadsheet
