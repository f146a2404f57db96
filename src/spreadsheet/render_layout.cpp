#include "spreadsheet/render_layout.h"

#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>

#include "spreadsheet/number_format.h"

namespace kelvaron::spreadsheet::detail {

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

QColor mix(Rgb a, Rgb b, double share) {
    auto m = [share](int x, int y) {
        return static_cast<int>(std::lround(x * share + y * (1 - share)));
    };
    return QColor(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b));
}

// Pixel edges of the rows or columns of a range: edges[i] is where the i-th
// one starts, and the last edge is where the last one ends.
template <class SizeOf>
std::vector<int> edgesOf(int first, int last, SizeOf sizeOf) {
    std::vector<int> edges{0};
    edges.reserve(static_cast<std::size_t>(last - first + 2));
    for (int i = first; i <= last; ++i) edges.push_back(edges.back() + sizeOf(i));
    return edges;
}

}  // namespace

// QFont and QFontMetrics per model font and thread, built once: font
// database look-ups are far slower than drawing a cell. Copies of a QFont
// share its font engines, which Qt swaps for those of the thread using the
// font; so each thread that draws gets entries of its own, and threads
// drawing side by side never touch each other's fonts. A thread reaches its
// entries without the lock once it has found them.
const FontEntry& fontEntry(const Font& f) {
    thread_local std::vector<const FontEntry*> found;
    for (const FontEntry* e : found)
        if (e->key == f) return *e;

    struct ThreadFont {
        std::thread::id thread;
        FontEntry entry;
    };
    static std::mutex mutex;
    // Never destroyed: fonts must not outlive the application object. An
    // entry is never removed either, so a reference to it stays valid; a
    // thread that takes the id of one that has ended uses that one's fonts.
    static auto& cache = *new std::vector<std::unique_ptr<ThreadFont>>;
    const std::thread::id thread = std::this_thread::get_id();
    const std::lock_guard lock(mutex);
    for (const auto& e : cache)
        if (e->thread == thread && e->entry.key == f) {
            found.push_back(&e->entry);
            return e->entry;
        }
    ensureFontSubstitutions();
    QFont font(QString::fromStdString(f.name));
    font.setPointSizeF(std::max(1.0, f.heightTwips / 20.0));
    font.setWeight(f.bold() ? QFont::Bold : QFont::Normal);
    font.setItalic(f.italic);
    font.setUnderline(f.underline != Underline::None);
    font.setStrikeOut(f.strikeout);
    QFontMetrics metrics(font);
    const int hashWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('#')));
    cache.push_back(std::unique_ptr<ThreadFont>(
        new ThreadFont{thread, FontEntry{f, font, metrics, hashWidth}}));
    found.push_back(&cache.back()->entry);
    return cache.back()->entry;
}

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

void drawTextJob(QPainter& painter, const TextJob& job, const QFont& font) {
    painter.save();
    painter.setClipRect(job.clip);
    painter.setFont(font);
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

// Patterned fills are drawn as the blend of their two colours in the share
// of foreground the pattern has.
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

RangeLayout::RangeLayout(const Workbook& workbook, const Sheet& s, const Range& r)
    : wb(workbook), sheet(s), range(r), metrics(sheetMetrics(workbook)) {
    colX = edgesOf(range.firstCol, range.lastCol,
                   [&](int c) { return metrics.columnWidthPixels(sheet, c); });
    rowY = edgesOf(range.firstRow, range.lastRow,
                   [&](int row) { return metrics.rowHeightPixels(sheet, row); });
    width = colX.back();
    height = rowY.back();
    nc = static_cast<int>(colX.size()) - 1;
    nr = static_cast<int>(rowY.size()) - 1;

    // Merged blocks in view, top to bottom, and for each cell the block it
    // belongs to.
    std::vector<Range> merges = sheet.merges;
    std::stable_sort(merges.begin(), merges.end(),
                     [](const Range& a, const Range& b) { return a.firstRow < b.firstRow; });
    blockOf_.assign(static_cast<std::size_t>(nr) * nc, -1);
    for (const Range& m : merges) {
        int i0 = std::max(m.firstRow, range.firstRow) - range.firstRow;
        int j0 = std::max(m.firstCol, range.firstCol) - range.firstCol;
        int i1 = std::min(m.lastRow - range.firstRow, nr - 1);
        int j1 = std::min(m.lastCol - range.firstCol, nc - 1);
        if (i0 > i1 || j0 > j1) continue;
        blocks.push_back(
            {i0, j0, i1, j1, m.firstRow - range.firstRow, m.firstCol - range.firstCol});
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j)
                blockOf_[static_cast<std::size_t>(i) * nc + j] =
                    static_cast<int>(blocks.size()) - 1;
    }
    coveredRight.assign(static_cast<std::size_t>(nr) * nc, 0);
    layOutText();
    // A strip finds what reaches it by a search from its top instead of a
    // walk over the whole sheet.
    std::stable_sort(jobs.begin(), jobs.end(), [](const TextJob& a, const TextJob& b) {
        return a.clip.top() < b.clip.top();
    });
    for (const TextJob& job : jobs) tallestJob = std::max(tallestJob, job.clip.height());
    for (const Block& bl : blocks) tallestBlock = std::max(tallestBlock, bl.i1 - bl.i0 + 1);
}

const Cell* RangeLayout::cellAt(int i, int j) const {
    return sheet.find(range.firstRow + i, range.firstCol + j);
}

StyleId RangeLayout::styleIdAt(int i, int j) const {
    if (const Cell* cell = cellAt(i, j)) return cell->style;
    if (const RowInfo* info = sheet.findRowInfo(range.firstRow + i); info && info->style)
        return *info->style;
    if (auto s = sheet.column(range.firstCol + j).style) return *s;
    return 0;
}

const Style& RangeLayout::displayStyle(int i, int j) const {
    int b = block(i, j);
    if (b < 0) return wb.style(styleIdAt(i, j));
    const Block& bl = blocks[static_cast<std::size_t>(b)];
    const Cell* anchor = sheet.find(range.firstRow + bl.anchorI, range.firstCol + bl.anchorJ);
    return wb.style(anchor ? anchor->style : 0);
}

QRect RangeLayout::cellRect(int i0, int j0, int i1, int j1) const {
    return QRect(QPoint(colX[static_cast<std::size_t>(j0)], rowY[static_cast<std::size_t>(i0)]),
                 QPoint(colX[static_cast<std::size_t>(j1) + 1] - 1,
                        rowY[static_cast<std::size_t>(i1) + 1] - 1));
}

bool RangeLayout::isBlank(int i, int j) const {
    if (block(i, j) >= 0) return false;
    const Cell* cell = cellAt(i, j);
    return !cell || (cell->value.isEmpty() && !cell->isFormula());
}

// Text first, so that overflow knows which gridlines it hides.
void RangeLayout::layOutText() {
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
}

}  // namespace kelvaron::spreadsheet::detail
