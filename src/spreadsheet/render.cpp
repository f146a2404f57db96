#include "spreadsheet/render.h"

#include <QPainter>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "spreadsheet/render_layout.h"

namespace kelvaron::spreadsheet {

using detail::drawTextJob;
using detail::fillColor;
using detail::fontEntry;
using detail::RangeLayout;
using detail::TextJob;
using detail::toQColor;

namespace {

// One border line as pixel runs: thickness offsets across the line and an
// on/off dash pattern along it.
struct LineLook {
    std::vector<int> offsets;  // across the line, relative to the gridline pixel
    std::vector<int> dashes;   // on, off, on, off ... in pixels; empty = solid
    bool doubled = false;
};

LineLook lineLook(LineStyle style) {
    switch (style) {
        case LineStyle::Thin:
            return {{0}, {}};
        case LineStyle::Medium:
            return {{-1, 0}, {}};
        case LineStyle::Thick:
            return {{-1, 0, 1}, {}};
        case LineStyle::Double:
            return {{-1, 1}, {}, true};
        case LineStyle::Hair:
            return {{0}, {1, 1}};
        case LineStyle::Dotted:
            return {{0}, {2, 2}};
        case LineStyle::Dashed:
            return {{0}, {3, 1}};
        case LineStyle::MediumDashed:
            return {{-1, 0}, {9, 3}};
        case LineStyle::DashDot:
            return {{0}, {9, 3, 3, 3}};
        case LineStyle::MediumDashDot:
            return {{-1, 0}, {9, 3, 3, 3}};
        case LineStyle::DashDotDot:
            return {{0}, {9, 3, 3, 3, 3, 3}};
        case LineStyle::MediumDashDotDot:
            return {{-1, 0}, {9, 3, 3, 3, 3, 3}};
        case LineStyle::SlantedDashDot:
            return {{-1, 0}, {11, 1, 5, 1}};
        case LineStyle::None:
            break;
    }
    return {};
}

// Draws a border along [from, to] (inclusive) at the gridline pixel `at`,
// straight into the image, whose first row is the picture's row `imageTop`:
// hair and dotted lines are thousands of one-pixel dashes, far too many for
// a painter call each.
void drawLine(QImage& image, int imageTop, bool vertical, int at, int from, int to,
              const BorderLine& line, QRgb color) {
    LineLook look = lineLook(line.style);
    if (look.offsets.empty()) return;
    const int w = image.width(), h = image.height();
    uchar* const bits = image.bits();  // detached once, not per pixel
    const qsizetype stride = image.bytesPerLine();
    auto put = [&](int along, int across, QRgb c) {
        int x = vertical ? across : along, y = (vertical ? along : across) - imageTop;
        if (x >= 0 && y >= 0 && x < w && y < h) reinterpret_cast<QRgb*>(bits + y * stride)[x] = c;
    };
    if (look.doubled)  // the gap between the two lines shows the background
        for (int a = from; a <= to; ++a) put(a, at, qRgb(255, 255, 255));
    for (int offset : look.offsets) {
        const int pos = at + offset;
        if (look.dashes.empty()) {
            for (int a = from; a <= to; ++a) put(a, pos, color);
            continue;
        }
        // Dashes start from the line's start so neighbouring cells line up.
        std::size_t k = 0;
        int left = look.dashes[0];
        for (int a = from; a <= to; ++a) {
            if (k % 2 == 0) put(a, pos, color);
            if (--left == 0) {
                ++k;
                left = look.dashes[k % look.dashes.size()];
            }
        }
    }
}

}  // namespace

int SheetMetrics::pixelsFromColumnWidth(int width256) const {
    if (width256 <= 0) return 0;
    const int mdw = std::max(1, maxDigitWidth);
    return static_cast<int>((static_cast<long long>(width256) + 128 / mdw) * mdw / 256);
}

int SheetMetrics::defaultColumnWidthPixels(const Sheet& sheet) const {
    const int mdw = std::max(1, maxDigitWidth);
    const int padding = 2 * ((mdw + 3) / 4) + 1;
    const int pixels = sheet.defaultColumnWidth * mdw + padding;
    return (pixels + 7) / 8 * 8;
}

int SheetMetrics::columnWidthPixels(const Sheet& sheet, int col) const {
    const ColumnInfo& info = sheet.column(col);
    if (info.hidden) return 0;
    if (info.width == 0) return defaultColumnWidthPixels(sheet);
    return pixelsFromColumnWidth(info.width);
}

int SheetMetrics::rowHeightPixels(const Sheet& sheet, int row) const {
    const RowInfo* info = sheet.findRowInfo(row);
    if (info && info->hidden) return 0;
    return pixelsFromTwips(info && info->customHeight ? info->heightTwips
                                                      : sheet.defaultRowHeightTwips);
}

SheetMetrics sheetMetrics(const Workbook& workbook) {
    const detail::FontEntry& normal = fontEntry(workbook.normalFont());
    SheetMetrics m;
    int widest = 0;
    for (char d = '0'; d <= '9'; ++d)
        widest = std::max(widest, normal.metrics.horizontalAdvance(QLatin1Char(d)));
    m.maxDigitWidth = std::max(1, widest);
    return m;
}

std::optional<Range> pictureRange(const Sheet& sheet) {
    std::optional<Range> used = sheet.usedRange();
    if (!used || used->lastRow < 1 || used->lastCol < 1) return std::nullopt;
    return Range{0, 0, used->lastRow, used->lastCol};
}

Range rangeOnSheet(const Range& range) {
    return Range{std::max(range.firstRow, 0), std::max(range.firstCol, 0),
                 std::min(range.lastRow, kMaxRows - 1), std::min(range.lastCol, kMaxColumns - 1)};
}

QSize pictureSize(const Workbook& workbook, const Sheet& sheet, const Range& wanted) {
    const Range range = rangeOnSheet(wanted);
    if (range.lastRow < range.firstRow || range.lastCol < range.firstCol) return {};
    const SheetMetrics m = sheetMetrics(workbook);
    int width = 0, height = 0;
    for (int c = range.firstCol; c <= range.lastCol; ++c) width += m.columnWidthPixels(sheet, c);
    for (int r = range.firstRow; r <= range.lastRow; ++r) height += m.rowHeightPixels(sheet, r);
    return QSize(width, height);
}

void loadFonts(const Workbook& workbook) {
    for (const Style& style : workbook.styles()) detail::fontEntry(style.font);
}

QImage renderRange(const Workbook& wb, const Sheet& sheet, const Range& wanted) {
    return RangePicture(wb, sheet, wanted).image();
}

RangePicture::RangePicture(const Workbook& wb, const Sheet& sheet, const Range& wanted) {
    const Range range = rangeOnSheet(wanted);
    if (range.lastRow < range.firstRow || range.lastCol < range.firstCol) return;
    auto layout = std::make_unique<const RangeLayout>(wb, sheet, range);
    if (layout->width <= 0 || layout->height <= 0) return;
    size_ = QSize(layout->width, layout->height);
    const int nr = layout->nr, nc = layout->nc;
    filled_.assign(static_cast<std::size_t>(nr) * nc, 0);
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j)
            if (layout->displayStyle(i, j).fill.pattern != 0)
                filled_[static_cast<std::size_t>(i) * nc + j] = 1;
    layout_ = std::move(layout);
}

RangePicture::~RangePicture() = default;

QImage RangePicture::image() const {
    if (isNull()) return QImage();
    QImage image(size_, QImage::Format_RGB32);
    if (image.isNull()) return image;  // out of memory
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    drawStrip(image, 0);
    return image;
}

// Each strip draws, in the whole picture's order (fills, gridlines, text,
// borders), every shape that reaches it, in picture coordinates shifted up
// by `top`; what lies outside the strip is clipped as the whole image clips
// what lies outside the picture. Shapes are whole pixels, so a pixel comes
// out the same whichever strip it falls in.
void RangePicture::drawStrip(QImage& image, int stripTop) const {
    if (isNull() || image.format() != QImage::Format_RGB32 || image.width() != size_.width() ||
        stripTop < 0 || image.height() < 1 || stripTop + image.height() > size_.height())
        throw std::invalid_argument(
            "a strip must be an RGB32 image as wide as the picture, "
            "with rows inside it");
    const RangeLayout& layout = *layout_;
    const Workbook& wb = layout.wb;
    const int nc = layout.nc, nr = layout.nr;
    const int stripEnd = stripTop + image.height();  // first row below the strip
    auto block = [&](int i, int j) { return layout.block(i, j); };
    auto cellRect = [&](int i0, int j0, int i1, int j1) { return layout.cellRect(i0, j0, i1, j1); };
    auto displayStyle = [&](int i, int j) -> const Style& { return layout.displayStyle(i, j); };
    auto reaches = [&](const QRect& r) { return r.bottom() >= stripTop && r.top() < stripEnd; };
    const std::vector<char>& filled = filled_;

    // The rows whose shapes may reach the strip: a row's cells, and borders
    // up to two pixels beyond them (thick and double lines around the
    // gridline pixel of the row above).
    const auto edges = layout.rowY.begin();
    const int firstRow =
        static_cast<int>(std::lower_bound(edges + 1, edges + nr + 1, stripTop - 2) - (edges + 1));
    const int endRow = static_cast<int>(std::lower_bound(edges, edges + nr, stripEnd + 2) - edges);

    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(0, -stripTop);

    // Fills: a merged block takes its top-left cell's fill.
    const auto firstBlock =
        std::lower_bound(layout.blocks.begin(), layout.blocks.end(), firstRow - layout.tallestBlock,
                         [](const RangeLayout::Block& bl, int row) { return bl.i0 < row; });
    for (auto bl = firstBlock; bl != layout.blocks.end() && bl->i0 < endRow; ++bl) {
        const QRect r = cellRect(bl->i0, bl->j0, bl->i1, bl->j1);
        if (!reaches(r)) continue;
        if (auto c = fillColor(wb, displayStyle(bl->i0, bl->j0).fill)) painter.fillRect(r, *c);
    }
    for (int i = firstRow; i < endRow; ++i)
        for (int j = 0; j < nc; ++j) {
            if (!filled[static_cast<std::size_t>(i) * nc + j] || block(i, j) >= 0) continue;
            if (auto c = fillColor(wb, displayStyle(i, j).fill))
                painter.fillRect(cellRect(i, j, i, j), *c);
        }

    // Gridlines: not under fills, inside merged blocks or under overflowing text.
    if (layout.sheet.showGridlines) {
        const QColor grid(0xC0, 0xC0, 0xC0);
        const auto& coveredRight = layout.coveredRight;
        for (int i = firstRow; i < endRow; ++i)
            for (int j = 0; j < nc; ++j) {
                const std::size_t k = static_cast<std::size_t>(i) * nc + j;
                const QRect r = cellRect(i, j, i, j);
                bool rightHidden =
                    filled[k] || coveredRight[k] ||
                    (j + 1 < nc &&
                     (filled[k + 1] || (block(i, j) >= 0 && block(i, j) == block(i, j + 1))));
                bool bottomHidden =
                    filled[k] ||
                    (i + 1 < nr && (filled[k + static_cast<std::size_t>(nc)] ||
                                    (block(i, j) >= 0 && block(i, j) == block(i + 1, j))));
                if (!rightHidden) painter.fillRect(r.right(), r.top(), 1, r.height(), grid);
                if (!bottomHidden) painter.fillRect(r.left(), r.bottom(), r.width(), 1, grid);
            }
    }

    // Text, each piece clipped to its cell or the cells it overflows into.
    const auto firstJob =
        std::lower_bound(layout.jobs.begin(), layout.jobs.end(), stripTop - layout.tallestJob,
                         [](const TextJob& job, int top) { return job.clip.top() < top; });
    for (auto job = firstJob; job != layout.jobs.end() && job->clip.top() < stripEnd; ++job) {
        if (!reaches(job->clip)) continue;
        drawTextJob(painter, *job, job->font->font);
    }

    painter.end();

    // Borders: each cell's own lines; inside a merged block only its outline.
    for (int i = firstRow; i < endRow; ++i)
        for (int j = 0; j < nc; ++j) {
            const Borders& bd = wb.style(layout.styleIdAt(i, j)).borders;
            if (bd == Borders{}) continue;
            const int b = block(i, j);
            const QRect r = cellRect(i, j, i, j);
            const int top = std::max(0, r.top() - 1), bottom = r.bottom();
            const int left = std::max(0, r.left() - 1), right = r.right();
            auto colorOf = [&](const BorderLine& l) { return toQColor(wb.color(l.color)).rgb(); };
            if (bd.left.style != LineStyle::None && (b < 0 || j == 0 || block(i, j - 1) != b))
                drawLine(image, stripTop, true, left, top, bottom, bd.left, colorOf(bd.left));
            if (bd.right.style != LineStyle::None && (b < 0 || j + 1 >= nc || block(i, j + 1) != b))
                drawLine(image, stripTop, true, right, top, bottom, bd.right, colorOf(bd.right));
            if (bd.top.style != LineStyle::None && (b < 0 || i == 0 || block(i - 1, j) != b))
                drawLine(image, stripTop, false, top, left, right, bd.top, colorOf(bd.top));
            if (bd.bottom.style != LineStyle::None &&
                (b < 0 || i + 1 >= nr || block(i + 1, j) != b))
                drawLine(image, stripTop, false, bottom, left, right, bd.bottom,
                         colorOf(bd.bottom));
        }
}

}  // namespace kelvaron::spreadsheet
