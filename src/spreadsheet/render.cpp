#include "spreadsheet/render.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "spreadsheet/number_format.h"

namespace kelvaron::spreadsheet {

namespace {

// The template's fonts are drawn with metric-compatible stand-ins when the
// originals are not installed. Qt only consults the table for families it
// does not have, so installed originals still win.
void ensureFontSubstitutions() {
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitution(QStringLiteral("Century Gothic"), QStringLiteral("URW Gothic"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    });
}

struct FontEntry {
    Font key;
    QFont font;
    QFontMetrics metrics;
    int hashWidth;
};

// QFont and QFontMetrics per model font, built once: font database look-ups
// are far slower than drawing a cell.
const FontEntry& fontEntry(const Font& f) {
    // Never destroyed: fonts must not outlive the application object.
    static auto& cache = *new std::vector<std::unique_ptr<FontEntry>>;
    for (const auto& e : cache)
        if (e->key == f) return *e;
    ensureFontSubstitutions();
    QFont font(QString::fromStdString(f.name));
    font.setPointSizeF(std::max(1.0, f.heightTwips / 20.0));
    font.setWeight(f.bold() ? QFont::Bold : QFont::Normal);
    font.setItalic(f.italic);
    font.setUnderline(f.underline != Underline::None);
    font.setStrikeOut(f.strikeout);
    QFontMetrics metrics(font);
    cache.push_back(std::unique_ptr<FontEntry>(
        new FontEntry{f, font, metrics, std::max(1, metrics.horizontalAdvance(QLatin1Char('#')))}));
    return *cache.back();
}

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

QColor mix(Rgb a, Rgb b, double share) {
    auto m = [share](int x, int y) {
        return static_cast<int>(std::lround(x * share + y * (1 - share)));
    };
    return QColor(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b));
}

// The colour a fill shows; patterned fills are drawn as the blend of their
// two colours in the share of foreground the pattern has.
std::optional<QColor> fillColor(const Workbook& wb, const Fill& fill) {
    if (fill.pattern == 0) return std::nullopt;
    Rgb fg = wb.color(fill.foreground);
    if (fill.pattern == 1) return toQColor(fg);
    Rgb bg = wb.color(fill.background);
    double share = 0.5;
    switch (fill.pattern) {
        case 3:
            share = 0.75;
            break;  // 75 % grey
        case 4:
            share = 0.25;
            break;  // 25 % grey
        case 17:
            share = 0.125;
            break;  // 12.5 % grey
        case 18:
            share = 0.0625;
            break;
        default:
            break;
    }
    return mix(fg, bg, share);
}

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
// straight into the image: hair and dotted lines are thousands of one-pixel
// dashes, far too many for a painter call each.
void drawLine(QImage& image, bool vertical, int at, int from, int to, const BorderLine& line,
              QRgb color) {
    LineLook look = lineLook(line.style);
    if (look.offsets.empty()) return;
    const int w = image.width(), h = image.height();
    auto put = [&](int along, int across, QRgb c) {
        int x = vertical ? across : along, y = vertical ? along : across;
        if (x >= 0 && y >= 0 && x < w && y < h) reinterpret_cast<QRgb*>(image.scanLine(y))[x] = c;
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
    const FontEntry& normal = fontEntry(workbook.normalFont());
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

namespace {

// Pixel edges of the rows or columns of a range, up to the picture limit:
// edges[i] is where the i-th one starts; the list ends after the last one
// that starts inside the picture.
template <class SizeOf>
std::vector<int> edgesOf(int first, int last, SizeOf sizeOf) {
    std::vector<int> edges{0};
    for (int i = first; i <= last && edges.back() < kMaxPicturePixels; ++i)
        edges.push_back(edges.back() + sizeOf(i));
    return edges;
}

}  // namespace

// The part of `range` that lies on the sheet.
static Range onSheet(const Range& range) {
    return Range{std::max(range.firstRow, 0), std::max(range.firstCol, 0),
                 std::min(range.lastRow, kMaxRows - 1), std::min(range.lastCol, kMaxColumns - 1)};
}

QSize pictureSize(const Workbook& workbook, const Sheet& sheet, const Range& wanted) {
    const Range range = onSheet(wanted);
    if (range.lastRow < range.firstRow || range.lastCol < range.firstCol) return {};
    SheetMetrics m = sheetMetrics(workbook);
    auto cols = edgesOf(range.firstCol, range.lastCol,
                        [&](int c) { return m.columnWidthPixels(sheet, c); });
    auto rows =
        edgesOf(range.firstRow, range.lastRow, [&](int r) { return m.rowHeightPixels(sheet, r); });
    return QSize(std::min(cols.back(), kMaxPicturePixels),
                 std::min(rows.back(), kMaxPicturePixels));
}

QImage renderRange(const Workbook& wb, const Sheet& sheet, const Range& wanted) {
    const Range range = onSheet(wanted);
    if (range.lastRow < range.firstRow || range.lastCol < range.firstCol) return QImage();
    const SheetMetrics metrics = sheetMetrics(wb);
    const std::vector<int> colX = edgesOf(
        range.firstCol, range.lastCol, [&](int c) { return metrics.columnWidthPixels(sheet, c); });
    const std::vector<int> rowY = edgesOf(range.firstRow, range.lastRow,
                                          [&](int r) { return metrics.rowHeightPixels(sheet, r); });
    const int width = std::min(colX.back(), kMaxPicturePixels);
    const int height = std::min(rowY.back(), kMaxPicturePixels);
    if (width <= 0 || height <= 0) return QImage();
    const int nc = static_cast<int>(colX.size()) - 1;  // columns drawn
    const int nr = static_cast<int>(rowY.size()) - 1;  // rows drawn

    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);

    // Local coordinates: (i, j) = (row - firstRow, col - firstCol).
    auto cellAt = [&](int i, int j) { return sheet.find(range.firstRow + i, range.firstCol + j); };
    auto styleIdAt = [&](int i, int j) -> StyleId {
        if (const Cell* cell = cellAt(i, j)) return cell->style;
        if (const RowInfo* info = sheet.findRowInfo(range.firstRow + i); info && info->style)
            return *info->style;
        if (auto s = sheet.column(range.firstCol + j).style) return *s;
        return 0;
    };
    // Merged blocks in view, and for each cell the block it belongs to.
    struct Block {
        int i0, j0, i1, j1;    // clipped to the cells drawn
        int anchorI, anchorJ;  // the block's top-left cell (may lie outside)
    };
    std::vector<Block> blocks;
    std::vector<int> blockOf(static_cast<std::size_t>(nr) * nc, -1);
    for (const Range& m : sheet.merges) {
        int i0 = std::max(m.firstRow, range.firstRow) - range.firstRow;
        int j0 = std::max(m.firstCol, range.firstCol) - range.firstCol;
        int i1 = std::min(m.lastRow - range.firstRow, nr - 1);
        int j1 = std::min(m.lastCol - range.firstCol, nc - 1);
        if (i0 > i1 || j0 > j1) continue;
        blocks.push_back(
            {i0, j0, i1, j1, m.firstRow - range.firstRow, m.firstCol - range.firstCol});
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j)
                blockOf[static_cast<std::size_t>(i) * nc + j] = static_cast<int>(blocks.size()) - 1;
    }
    auto block = [&](int i, int j) { return blockOf[static_cast<std::size_t>(i) * nc + j]; };
    auto isBlank = [&](int i, int j) {
        if (block(i, j) >= 0) return false;
        const Cell* cell = cellAt(i, j);
        return !cell || (cell->value.isEmpty() && !cell->isFormula());
    };
    // A block's style is its top-left cell's.
    auto displayStyle = [&](int i, int j) -> const Style& {
        int b = block(i, j);
        if (b < 0) return wb.style(styleIdAt(i, j));
        const Block& bl = blocks[static_cast<std::size_t>(b)];
        const Cell* anchor = sheet.find(range.firstRow + bl.anchorI, range.firstCol + bl.anchorJ);
        return wb.style(anchor ? anchor->style : 0);
    };
    // Cell rectangle (including the gridline pixel on its right and bottom).
    auto cellRect = [&](int i0, int j0, int i1, int j1) {
        return QRect(QPoint(colX[static_cast<std::size_t>(j0)], rowY[static_cast<std::size_t>(i0)]),
                     QPoint(colX[static_cast<std::size_t>(j1) + 1] - 1,
                            rowY[static_cast<std::size_t>(i1) + 1] - 1));
    };

    // Text first, so that overflow knows which gridlines it hides.
    std::vector<TextJob> jobs;
    std::vector<char> coveredRight(static_cast<std::size_t>(nr) * nc,
                                   0);  // gridline hidden by overflow
    const int pad = 2;
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < nc; ++j) {
            int b = block(i, j);
            const Cell* cell = nullptr;
            int i0 = i, j0 = j, i1 = i, j1 = j;
            if (b >= 0) {
                const Block& bl = blocks[static_cast<std::size_t>(b)];
                if (i != bl.i0 || j != bl.j0)
                    continue;  // the block is drawn from its first visible cell
                cell = sheet.find(range.firstRow + bl.anchorI, range.firstCol + bl.anchorJ);
                i0 = bl.i0, j0 = bl.j0, i1 = bl.i1, j1 = bl.j1;
            } else {
                cell = cellAt(i, j);
            }
            if (!cell || (cell->value.isEmpty())) continue;
            const Style& style = wb.style(cell->style);
            FormattedText formatted = formatValue(cell->value, style.numberFormat);
            if (formatted.text.empty()) continue;
            const FontEntry& fe = fontEntry(style.font);
            const QRect rect = cellRect(i0, j0, i1, j1);
            if (rect.width() <= 1 || rect.height() <= 1) continue;

            TextJob job;
            job.font = &fe;
            job.color =
                formatted.color ? toQColor(*formatted.color) : toQColor(wb.color(style.font.color));
            const Value::Kind kind = cell->value.kind;
            HAlign h = style.horizontal;
            if (h == HAlign::General)
                h = kind == Value::Kind::Number                                    ? HAlign::Right
                    : (kind == Value::Kind::Boolean || kind == Value::Kind::Error) ? HAlign::Center
                                                                                   : HAlign::Left;
            if (h == HAlign::CenterAcross) h = HAlign::Center;
            if (h != HAlign::Right && h != HAlign::Center) h = HAlign::Left;
            const int indent = style.indent * 3 * metrics.maxDigitWidth;
            // Room for text: inside the padding, left of the right gridline.
            const int innerLeft = rect.left() + pad + (h == HAlign::Left ? indent : 0);
            const int innerRight = rect.right() - 1 - pad - (h == HAlign::Right ? indent : 0);
            const int room = std::max(0, innerRight - innerLeft + 1);
            const QRect inner(innerLeft, rect.top() + 1, room, std::max(1, rect.height() - 2));
            job.clip = QRect(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1);

            Qt::Alignment vAlign = style.vertical == VAlign::Top      ? Qt::AlignTop
                                   : style.vertical == VAlign::Center ? Qt::AlignVCenter
                                                                      : Qt::AlignBottom;
            Qt::Alignment hAlign = h == HAlign::Right    ? Qt::AlignRight
                                   : h == HAlign::Center ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;

            QString text = QString::fromStdString(formatted.text);
            if (style.wrap && kind == Value::Kind::Text) {
                job.wrapped = true;
                job.text = text;
                job.layout = inner;
                job.align = hAlign | vAlign;
                jobs.push_back(job);
                continue;
            }
            int textWidth = fe.metrics.horizontalAdvance(text);
            if (kind == Value::Kind::Number) {
                // Numbers never overflow: General gives up digits, others show #.
                bool allHashes = formatted.text.find_first_not_of('#') == std::string::npos;
                if (!allHashes && textWidth > room && isGeneralFormat(style.numberFormat)) {
                    for (int chars = 10; chars >= 1; --chars) {
                        std::string shorter = formatGeneralNumber(cell->value.number, chars);
                        if (shorter.empty()) break;
                        text = QString::fromStdString(shorter);
                        textWidth = fe.metrics.horizontalAdvance(text);
                        if (textWidth <= room) break;
                    }
                }
                if (allHashes || textWidth > room) {
                    text = QString(std::max(1, room / fe.hashWidth), QLatin1Char('#'));
                    textWidth = fe.metrics.horizontalAdvance(text);
                    while (!text.isEmpty() && textWidth > room) {
                        text.chop(1);
                        textWidth = fe.metrics.horizontalAdvance(text);
                    }
                }
            } else if (textWidth > room && b < 0) {
                // Text overflows into blank neighbours in its direction(s).
                int left = j, right = j;
                int needLeft = 0, needRight = 0;
                if (h == HAlign::Left)
                    needRight = textWidth - room;
                else if (h == HAlign::Right)
                    needLeft = textWidth - room;
                else
                    needLeft = needRight = (textWidth - room + 1) / 2;
                int gainedRight = 0, gainedLeft = 0;
                while (gainedRight < needRight && right + 1 < nc && isBlank(i, right + 1)) {
                    ++right;
                    gainedRight += colX[static_cast<std::size_t>(right) + 1] -
                                   colX[static_cast<std::size_t>(right)];
                }
                while (gainedLeft < needLeft && left - 1 >= 0 && isBlank(i, left - 1)) {
                    --left;
                    gainedLeft += colX[static_cast<std::size_t>(left) + 1] -
                                  colX[static_cast<std::size_t>(left)];
                }
                for (int k = left; k < right; ++k)
                    coveredRight[static_cast<std::size_t>(i) * nc + k] = 1;
                QRect span = cellRect(i, left, i, right);
                job.clip = QRect(span.left(), span.top(), span.width() - 1, span.height() - 1);
            }
            if (text.isEmpty()) continue;
            int x = h == HAlign::Right    ? innerRight + 1 - textWidth
                    : h == HAlign::Center ? (innerLeft + innerRight + 1 - textWidth) / 2
                                          : innerLeft;
            const int ascent = fe.metrics.ascent(), descent = fe.metrics.descent();
            int y = vAlign == Qt::AlignTop ? inner.top() + ascent
                    : vAlign == Qt::AlignVCenter
                        ? inner.top() + (inner.height() - (ascent + descent)) / 2 + ascent
                        : inner.bottom() - descent;
            job.text = text;
            job.origin = QPoint(x, y);
            jobs.push_back(job);
        }
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // Fills: a merged block takes its top-left cell's fill.
    for (const Block& bl : blocks) {
        if (auto c = fillColor(wb, displayStyle(bl.i0, bl.j0).fill))
            painter.fillRect(cellRect(bl.i0, bl.j0, bl.i1, bl.j1), *c);
    }
    std::vector<char> filled(static_cast<std::size_t>(nr) * nc, 0);
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) {
            const Style& s = displayStyle(i, j);
            if (s.fill.pattern == 0) continue;
            filled[static_cast<std::size_t>(i) * nc + j] = 1;
            if (block(i, j) < 0)
                if (auto c = fillColor(wb, s.fill)) painter.fillRect(cellRect(i, j, i, j), *c);
        }

    // Gridlines: not under fills, inside merged blocks or under overflowing text.
    if (sheet.showGridlines) {
        const QColor grid(0xC0, 0xC0, 0xC0);
        for (int i = 0; i < nr; ++i)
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

    // Text.
    for (const TextJob& job : jobs) {
        painter.save();
        painter.setClipRect(job.clip);
        painter.setFont(job.font->font);
        painter.setPen(job.color);
        if (job.wrapped) {
            QTextOption option(job.align);
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            painter.drawText(QRectF(job.layout), job.text, option);
        } else {
            painter.drawText(job.origin, job.text);
        }
        painter.restore();
    }

    painter.end();

    // Borders: each cell's own lines; inside a merged block only its outline.
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) {
            const Borders& bd = wb.style(styleIdAt(i, j)).borders;
            if (bd == Borders{}) continue;
            const int b = block(i, j);
            const QRect r = cellRect(i, j, i, j);
            const int top = std::max(0, r.top() - 1), bottom = r.bottom();
            const int left = std::max(0, r.left() - 1), right = r.right();
            auto colorOf = [&](const BorderLine& l) { return toQColor(wb.color(l.color)).rgb(); };
            if (bd.left.style != LineStyle::None && (b < 0 || j == 0 || block(i, j - 1) != b))
                drawLine(image, true, left, top, bottom, bd.left, colorOf(bd.left));
            if (bd.right.style != LineStyle::None && (b < 0 || j + 1 >= nc || block(i, j + 1) != b))
                drawLine(image, true, right, top, bottom, bd.right, colorOf(bd.right));
            if (bd.top.style != LineStyle::None && (b < 0 || i == 0 || block(i - 1, j) != b))
                drawLine(image, false, top, left, right, bd.top, colorOf(bd.top));
            if (bd.bottom.style != LineStyle::None &&
                (b < 0 || i + 1 >= nr || block(i + 1, j) != b))
                drawLine(image, false, bottom, left, right, bd.bottom, colorOf(bd.bottom));
        }
    return image;
}

}  // namespace kelvaron::spreadsheet
