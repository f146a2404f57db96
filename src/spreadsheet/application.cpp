/*
 * Drives workbooks the way an automation client would. An Application owns the list of open
 * WorkbookDocuments, and the last one opened counts as active. A document holds its Workbook and
 * recalculates formulas lazily: editableWorkbook marks it dirty, and the next workbook() call
 * recalculates. Worksheet and UsedRange are views that hold a shared document and a sheet index.
 * Selection and formatting calls act on the active document's active sheet. They reach its Sheet
 * through activeSheetModel and change styles by interning changed copies in the workbook, so every
 * call on a document or application throws once it is closed or has quit.
 */
#include "spreadsheet/application.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_map>

#include "spreadsheet/biff8.h"
#include "spreadsheet/clipboard.h"
#include "spreadsheet/formula.h"
#include "spreadsheet/render.h"

namespace kelvaron::spreadsheet {

namespace {

// Selections larger than this are refused rather than formatted cell by
// cell (whole rows, columns and the sheet are handled without cells).
constexpr long long kMaxFormattedCells = 1'000'000;

// Rows and columns are zero-based here, so the whole sheet runs from 0 to the limit minus one.
// restyleSelection recognises whole rows and columns by these bounds.
const Range kWholeSheet{0, 0, kMaxRows - 1, kMaxColumns - 1};

QString qPath(const std::string& path) { return QString::fromStdString(path); }

// True when a format code shows dates or times: it holds d, m, y, h or s
// outside quoted literals, escapes, brackets and padding.
bool isDateFormat(const std::string& code) {
    // Examples: "d/m/yyyy" and "hh:mm" are true. "[Red]0.00" is false because the bracket is
    // skipped, and "\"days\" 0" is false because the quoted text is skipped.
    if (code.empty() || code == "General") return false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const std::size_t end = code.find('"', i + 1);
            // An unclosed quote or bracket ends the scan as "not a date".
            if (end == std::string::npos) return false;
            i = end;
        } else if (c == '[') {
            const std::size_t end = code.find(']', i + 1);
            if (end == std::string::npos) return false;
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            // Escapes, padding and fill each take the next character literally, so in "_m" the m
            // is not counted.
            ++i;
        } else {
            const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's') return true;
        }
    }
    return false;
}

// The style a cell shows: its own, else its row's, else its column's.
StyleId effectiveStyle(const Sheet& sheet, int row, int col) {
    // An existing cell always wins, even when its own style is 0. A row default comes before a
    // column default, and 0 is used when none is set.
    if (const Cell* cell = sheet.find(row, col)) return cell->style;
    if (const RowInfo* info = sheet.findRowInfo(row); info != nullptr && info->style)
        return *info->style;
    if (const auto& style = sheet.column(col).style) return *style;
    return 0;
}

// The cell at (row, col), created with the style it shows when missing.
Cell& cellForWriting(Sheet& sheet, int row, int col) {
    if (Cell* cell = sheet.find(row, col)) return *cell;
    // The style is looked up before the cell is made. A new cell hides the row and column
    // defaults, so without this it would lose the style it showed.
    const StyleId style = effectiveStyle(sheet, row, col);
    Cell& cell = sheet.at(row, col);
    cell.style = style;
    return cell;
}

bool overlaps(const Range& a, const Range& b) {
    return a.firstRow <= b.lastRow && b.firstRow <= a.lastRow && a.firstCol <= b.lastCol &&
           b.firstCol <= a.lastCol;
}

// Runs once per process: it writes a one-cell workbook, reads it back and compares A1. The failure
// text is kept, so every later Application constructor throws the same error.
void selfCheck() {
    static std::once_flag once;
    static std::string failure;
    std::call_once(once, [] {
        try {
            Workbook probe;
            probe.addSheet("Sheet1").at(0, 0).value = Value::fromNumber(1);
            const Workbook back = biff8::readWorkbook(biff8::writeWorkbook(probe));
            const Cell* cell = back.sheets().empty() ? nullptr : back.sheets()[0].find(0, 0);
            if (cell == nullptr || !(cell->value == Value::fromNumber(1)))
                failure = "a workbook does not read back as written";
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    if (!failure.empty()) throw Error("The spreadsheet engine cannot start: " + failure);
}

}  // namespace

// ---------------------------------------------------------------- UsedRange

UsedRange::UsedRange(std::shared_ptr<WorkbookDocument> document, int sheetIndex)
    : document_(std::move(document)), sheetIndex_(sheetIndex) {
    const Workbook& book = document_->workbook();
    // A sheet with no used cells gets the single cell at row 0, column 0.
    const std::optional<Range> used = book.sheets().at(sheetIndex_).usedRange();
    range_ = used.value_or(Range{0, 0, 0, 0});
}

int UsedRange::row(int index) const {
    // index is one-based. On a range whose firstRow is 4, index 1 gives 5.
    if (index < 1 || index > rowsCount())
        throw Error("Row " + std::to_string(index) + " is outside the range " + address());
    return range_.firstRow + index;
}

int UsedRange::column(int index) const {
    if (index < 1 || index > columnsCount())
        throw Error("Column " + std::to_string(index) + " is outside the range " + address());
    return range_.firstCol + index;
}

void UsedRange::copyPicture() const {
    const Workbook& book = document_->workbook();
    const Sheet& sheet = book.sheets().at(sheetIndex_);
    // The picture starts at A1, where the sheet's design starts, and ends
    // with the used range.
    const std::optional<Range> area = pictureRange(sheet);
    // An empty picture range or an empty image ends with an error instead of clearing the
    // clipboard.
    const QImage picture = area ? renderRange(book, sheet, *area) : QImage();
    if (picture.isNull())
        throw Error("Cannot copy a picture of " + address() + ": there is nothing to draw");
    clipboard().setImage(picture);
}

// ---------------------------------------------------------------- Worksheet

Worksheet::Worksheet(std::shared_ptr<WorkbookDocument> document, int sheetIndex)
    : document_(std::move(document)), sheetIndex_(sheetIndex) {}

std::string Worksheet::name() const {
    return document_->workbook().sheets().at(sheetIndex_).name();
}

UsedRange Worksheet::usedRange() const { return UsedRange(document_, sheetIndex_); }

// ---------------------------------------------------------------- WorkbookDocument

WorkbookDocument::WorkbookDocument(Application* application, Workbook workbook,
                                   std::string fullName)
    : application_(application), workbook_(std::move(workbook)), fullName_(std::move(fullName)) {}

void WorkbookDocument::checkOpen() const {
    if (closed_) throw Error("The workbook " + fullName_ + " is closed");
}

// Reading recalculates only when an edit was signalled since the last read. Callers that change
// workbook_ directly do not trigger this.
const Workbook& WorkbookDocument::workbook() {
    checkOpen();
    if (needsRecalculation_) {
        formula::recalculate(workbook_);
        needsRecalculation_ = false;
    }
    return workbook_;
}

// Marks the workbook dirty before handing it out, so the change the caller is about to make is
// recalculated on the next read.
Workbook& WorkbookDocument::editableWorkbook() {
    checkOpen();
    needsRecalculation_ = true;
    return workbook_;
}

Worksheet WorkbookDocument::activeSheet() {
    checkOpen();
    // An out-of-range activeSheet is clamped to the first or last sheet.
    const int index =
        std::clamp(workbook_.activeSheet, 0, static_cast<int>(workbook_.sheets().size()) - 1);
    return Worksheet(shared_from_this(), index);
}

void WorkbookDocument::saveAs(const std::string& path, int fileFormat) {
    checkOpen();
    // The format is checked before the path, so an unsupported format with an empty path reports
    // the format.
    if (fileFormat != kFileFormatExcel8 && fileFormat != kFileFormatWorkbookNormal)
        throw Error("Cannot save " + path + ": file format " + std::to_string(fileFormat) +
                    " is not supported");
    if (path.empty()) throw Error("Cannot save: no file name given");
    // workbook() recalculates first, so formula results are written current.
    const std::vector<std::uint8_t> bytes = biff8::writeWorkbook(workbook());
    QSaveFile file(qPath(path));
    if (!file.open(QIODevice::WriteOnly))
        throw Error("Cannot save " + path + ": " + file.errorString().toStdString());
    const auto size = static_cast<qint64>(bytes.size());
    // Flush before commit: QSaveFile::commit() in Qt 6.4 misses a failed flush of buffered
    // data (a full disk) and would put an empty file in place of the target.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush() ||
        !file.commit())
        throw Error("Cannot save " + path + ": " + file.errorString().toStdString());
    // The full name follows the file only after the commit succeeded, and it becomes absolute.
    fullName_ = QFileInfo(qPath(path)).absoluteFilePath().toStdString();
}

void WorkbookDocument::close() {
    // Closing twice does nothing. The workbook is dropped and the document leaves its
    // application's list, after which every checkOpen caller throws.
    if (closed_) return;
    closed_ = true;
    workbook_ = Workbook();
    if (application_ != nullptr) application_->forget(this);
    application_ = nullptr;
}

// ---------------------------------------------------------------- Application

Application::Application() : inputLocale_(inputLocaleFor(QLocale::system())) { selfCheck(); }

Application::~Application() { quit(); }

void Application::verifyAvailable() {
    Application instance;
    instance.quit();
}

// The C locale keeps InputLocale's defaults. Otherwise separators come from the locale when they
// are single ASCII characters.
InputLocale Application::inputLocaleFor(const QLocale& locale) {
    InputLocale input;
    if (locale.language() == QLocale::C) return input;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (decimal.size() == 1 && decimal[0].unicode() < 0x80)
        input.decimalSeparator = decimal[0].toLatin1();
    // A group separator outside ASCII (a narrow no-break space) is typed as a
    // plain space.
    input.thousandsSeparator =
        group.size() == 1 && group[0].unicode() < 0x80 ? group[0].toLatin1() : ' ';
    // The separators must differ. If both are ',' the group separator becomes a space, and any
    // other clash makes it ','.
    if (input.thousandsSeparator == input.decimalSeparator)
        input.thousandsSeparator = input.decimalSeparator == ',' ? ' ' : ',';
    // The short date's order and separator, from a pattern such as "M/d/yy".
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    std::string order;
    char separator = 0;
    // Each of d, M and y is recorded once, in first-seen order. The first other character after a
    // part, other than a quote or non-ASCII, is the separator. For example, "M/d/yy" gives order
    // "MDY" with '/', and "dd.MM.yyyy" gives "DMY" with '.'.
    for (const QChar ch : pattern) {
        const char c = ch.unicode() < 0x80 ? ch.toLatin1() : '?';
        const char part = c == 'd' ? 'D' : c == 'M' ? 'M' : c == 'y' ? 'Y' : 0;
        if (part != 0) {
            if (order.find(part) == std::string::npos) order += part;
        } else if (separator == 0 && !order.empty() && c != '?' && c != '\'') {
            separator = c;
        }
    }
    // A space separator or an incomplete order keeps the default date settings.
    if ((order == "MDY" || order == "DMY" || order == "YMD") && separator != 0 &&
        separator != ' ') {
        input.dateOrder = order;
        input.dateSeparator = separator;
        std::string format;
        for (char part : order) {
            // Only '/' and '-' go in unescaped. So "DMY" with '.' builds "d\.m\.yyyy", while "MDY"
            // with '/' builds "m/d/yyyy".
            if (!format.empty())
                format += separator == '/' || separator == '-' ? std::string(1, separator)
                                                               : "\\" + std::string(1, separator);
            format += part == 'D' ? "d" : part == 'M' ? "m" : "yyyy";
        }
        input.shortDateFormat = format;
    }
    return input;
}

void Application::checkRunning() const {
    if (quit_) throw Error("The spreadsheet application has quit");
}

std::shared_ptr<WorkbookDocument> Application::workbooksOpen(const std::string& path) {
    checkRunning();
    const QFileInfo info(qPath(path));
    // An empty path or a missing file is "not found", and a folder gets its own reason.
    if (path.empty() || !info.exists()) throw Error("File not found: " + path);
    if (info.isDir()) throw Error("Not a workbook: " + path + " (it is a folder)");
    QFile file(qPath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Cannot open " + path + ": " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error("Cannot open " + path + ": " + file.errorString().toStdString());
    Workbook book;
    try {
        book = biff8::readWorkbook(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception& e) {
        std::string reason = e.what();
        const std::string prefix = "Not a workbook: ";
        // This strips the reader's own "Not a workbook: " prefix so it is not repeated. A reason
        // such as "Not a workbook: bad header" becomes "Not a workbook: <path> (bad header)".
        if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
        throw Error("Not a workbook: " + path + " (" + reason + ")");
    }
    if (book.sheets().empty()) throw Error("Not a workbook: " + path + " (it has no sheets)");
    // A stored active sheet outside the sheet list falls back to the first sheet.
    if (book.activeSheet < 0 || book.activeSheet >= static_cast<int>(book.sheets().size()))
        book.activeSheet = 0;
    auto document = std::make_shared<WorkbookDocument>(this, std::move(book),
                                                       info.absoluteFilePath().toStdString());
    // Appending makes the opened workbook the active one, because activeWorkbook returns the back
    // of the list.
    documents_.push_back(document);
    return document;
}

int Application::workbooksCount() const {
    checkRunning();
    return static_cast<int>(documents_.size());
}

std::shared_ptr<WorkbookDocument> Application::workbooks(int index) const {
    checkRunning();
    // Indexes are one-based: 1 is the first workbook opened that is still open.
    if (index < 1 || index > static_cast<int>(documents_.size()))
        throw Error("There is no workbook " + std::to_string(index) + " (" +
                    std::to_string(documents_.size()) + " open)");
    return documents_[index - 1];
}

std::shared_ptr<WorkbookDocument> Application::activeWorkbook() const {
    checkRunning();
    if (documents_.empty()) throw Error("No workbook is open");
    return documents_.back();
}

WorkbookDocument& Application::activeDocument() const { return *activeWorkbook(); }

Worksheet Application::activeSheet() const { return activeWorkbook()->activeSheet(); }

Sheet& Application::activeSheetModel() const {
    // This reaches workbook_ directly, without checkOpen or a dirty mark. Documents in the list
    // are open, because close removes them, and editing callers call editableWorkbook themselves.
    Workbook& book = activeDocument().workbook_;
    return book.sheets().at(
        std::clamp(book.activeSheet, 0, static_cast<int>(book.sheets().size()) - 1));
}

void Application::forget(const WorkbookDocument* document) {
    std::erase_if(documents_, [document](const auto& d) { return d.get() == document; });
}

void Application::selectSheet(int index) {
    Workbook& book = activeDocument().workbook_;
    const int count = static_cast<int>(book.sheets().size());
    if (index < 1 || index > count)
        throw Error("There is no sheet " + std::to_string(index) + " (" + std::to_string(count) +
                    " in the workbook)");
    // Exactly one sheet ends up with selected set, the one at index - 1.
    book.activeSheet = index - 1;
    for (int i = 0; i < count; ++i) book.sheets()[i].selected = i == index - 1;
}

void Application::rangeSelect(const std::string& address) {
    Sheet& sheet = activeSheetModel();
    const Range range = parseRangeAddress(address);
    // Replaces the whole selection with one range, and the active cell moves to its top-left
    // corner.
    sheet.selection = {range};
    sheet.activeCell = CellRef{range.firstRow, range.firstCol};
}

void Application::cellsSelect() {
    Sheet& sheet = activeSheetModel();
    // The active cell stays where it was.
    sheet.selection = {kWholeSheet};
}

std::string Application::activeCellAddress() const {
    return cellAddress(activeSheetModel().activeCell);
}

std::string Application::selectionAddress() const {
    std::string out;
    for (const Range& r : activeSheetModel().selection) {
        if (!out.empty()) out += ',';
        out += rangeAddress(r);
    }
    return out;
}

void Application::setActiveCellFormulaR1C1(const std::string& text) {
    WorkbookDocument& document = activeDocument();
    // Marked dirty before any check, so a refused text still leads to a recalculation.
    Workbook& book = document.editableWorkbook();
    Sheet& sheet = activeSheetModel();
    const CellRef at = sheet.activeCell;
    if (text.size() > kMaxCellTextLength)
        throw Error("Cannot set " + cellAddress(at) +
                    ": the text is longer than 32,767 characters");

    // A value typed under a merged block would not show: unmerge it.
    std::erase_if(sheet.merges, [&](const Range& m) {
        // A merge whose top-left is the typed cell stays, because that cell is the one a merged
        // block shows.
        return m.contains(at.row, at.col) && !(m.firstRow == at.row && m.firstCol == at.col);
    });

    Cell& cell = cellForWriting(sheet, at.row, at.col);
    const Style& current = book.style(cell.style);
    // Under the text format "@", the input is stored as typed text with no number, date or formula
    // reading. Empty text clears the cell.
    if (current.numberFormat == "@") {
        cell.formula.clear();
        cell.value = text.empty() ? Value::empty() : Value::fromText(text);
        return;
    }
    const TypedInput input = interpretTypedInput(text, inputLocale_);
    cell.formula = input.formula;
    cell.value = input.formula.empty() ? input.value : Value::empty();
    if (!input.numberFormat.empty() && input.numberFormat != current.numberFormat) {
        // When the cell already shows a date format and the input is a date, the cell's own date
        // format is kept. For example, "d/m/yyyy" is not replaced by the locale's short date.
        const bool keepOwnDate =
            isDateFormat(current.numberFormat) && isDateFormat(input.numberFormat);
        if (!keepOwnDate) {
            Style changed = current;
            changed.numberFormat = input.numberFormat;
            cell.style = book.intern(changed);
        }
    }
}

void Application::selectionMerge() {
    WorkbookDocument& document = activeDocument();
    Sheet& sheet = activeSheetModel();
    for (const Range& selected : std::vector<Range>(sheet.selection)) {
        if (selected.isSingleCell()) continue;
        // Grow the block over the merged blocks it overlaps, until none is cut.
        Range block = selected;
        // Repeats until a pass changes nothing, because growing over one merge can make the block
        // overlap another. For example, A1:B1 with merges B1:B3 and A3:C3 becomes A1:B3 and then
        // A1:C3.
        for (bool grown = true; grown;) {
            grown = false;
            for (const Range& m : sheet.merges) {
                if (!overlaps(m, block)) continue;
                const Range united{
                    std::min(block.firstRow, m.firstRow), std::min(block.firstCol, m.firstCol),
                    std::max(block.lastRow, m.lastRow), std::max(block.lastCol, m.lastCol)};
                if (!(united == block)) {
                    block = united;
                    grown = true;
                }
            }
        }
        // After growing, every overlapping merge lies inside the block, so removing them loses
        // nothing.
        std::erase_if(sheet.merges, [&](const Range& m) { return overlaps(m, block); });
        sheet.merges.push_back(block);
        // Only the top-left value survives.
        document.editableWorkbook();
        // The loops are bounded by the stored rows and cells, so a block of whole columns visits
        // only cells that exist.
        for (int row = block.firstRow; row <= std::min(block.lastRow, sheet.rowSlotCount() - 1);
             ++row) {
            const Sheet::RowCells* cells = sheet.rowCells(row);
            if (cells == nullptr) continue;
            const int last = std::min(block.lastCol, static_cast<int>(cells->cells.size()) - 1);
            for (int col = block.firstCol; col <= last; ++col) {
                if (row == block.firstRow && col == block.firstCol) continue;
                if (Cell* cell = sheet.find(row, col)) {
                    cell->value = Value::empty();
                    cell->formula.clear();
                }
            }
        }
    }
}

template <class Change>
void Application::restyleSelection(Change&& change) {
    Workbook& book = activeDocument().editableWorkbook();
    Sheet& sheet = activeSheetModel();
    // The memo maps each old style id to its changed id, so a style shared by many cells is
    // changed and interned once. For example, 10,000 cells of style 3 call change once.
    std::unordered_map<StyleId, StyleId> changed;
    auto restyled = [&](StyleId id) {
        auto it = changed.find(id);
        if (it != changed.end()) return it->second;
        Style style = book.style(id);
        change(style);
        const StyleId result = book.intern(style);
        changed.emplace(id, result);
        return result;
    };

    for (const Range& range : sheet.selection) {
        const bool wholeColumns = range.firstRow == 0 && range.lastRow == kMaxRows - 1;
        const bool wholeRows = range.firstCol == 0 && range.lastCol == kMaxColumns - 1;
        // Whole rows or columns are restyled through existing cells and row and column defaults,
        // not by creating a cell at every position.
        if (wholeColumns || wholeRows) {
            // Existing cells of the block.
            const int lastRow = std::min(range.lastRow, sheet.rowSlotCount() - 1);
            for (int row = range.firstRow; row <= lastRow; ++row) {
                const Sheet::RowCells* cells = sheet.rowCells(row);
                if (cells == nullptr) continue;
                const int lastCol =
                    std::min(range.lastCol, static_cast<int>(cells->cells.size()) - 1);
                for (int col = range.firstCol; col <= lastCol; ++col)
                    if (cells->present[col]) {
                        Cell* cell = sheet.find(row, col);
                        cell->style = restyled(cell->style);
                    }
            }
            if (wholeColumns) {
                // Where a row default meets the columns (without the whole
                // rows changing too), the cells take the row's style changed.
                if (!wholeRows) {
                    for (const auto& [row, info] : sheet.rowInfos()) {
                        if (!info.style) continue;
                        for (int col = range.firstCol; col <= range.lastCol; ++col)
                            if (sheet.find(row, col) == nullptr)
                                sheet.at(row, col).style = restyled(*info.style);
                    }
                }
                for (int col = range.firstCol; col <= range.lastCol; ++col) {
                    ColumnInfo& info = sheet.column(col);
                    // A column without a style is given style 0 changed.
                    info.style = restyled(info.style.value_or(0));
                }
            }
            if (wholeRows) {
                // For the whole sheet, existing cells and all columns are done above, and only
                // rows that already carry a style are changed.
                if (wholeColumns) {
                    std::vector<int> styledRows;
                    for (const auto& [row, info] : sheet.rowInfos())
                        if (info.style) styledRows.push_back(row);
                    for (int row : styledRows)
                        sheet.rowInfo(row).style = restyled(*sheet.rowInfo(row).style);
                } else {
                    for (int row = range.firstRow; row <= range.lastRow; ++row) {
                        // Cells shown by a column default take it changed.
                        for (int col = 0; col < kMaxColumns; ++col)
                            if (sheet.column(col).style && sheet.find(row, col) == nullptr &&
                                !(sheet.findRowInfo(row) && sheet.findRowInfo(row)->style))
                                sheet.at(row, col).style = restyled(*sheet.column(col).style);
                        RowInfo& info = sheet.rowInfo(row);
                        info.style = restyled(info.style.value_or(0));
                    }
                }
            }
            continue;
        }
        const long long cellCount = static_cast<long long>(range.lastRow - range.firstRow + 1) *
                                    (range.lastCol - range.firstCol + 1);
        // For example, A1:J100000 is exactly 1,000,000 cells and is allowed, while one more row is
        // refused. Ranges earlier in the selection keep their change.
        if (cellCount > kMaxFormattedCells)
            throw Error("Cannot format " + rangeAddress(range) + ": the selection is too large");
        for (int row = range.firstRow; row <= range.lastRow; ++row)
            for (int col = range.firstCol; col <= range.lastCol; ++col) {
                Cell& cell = cellForWriting(sheet, row, col);
                cell.style = restyled(cell.style);
            }
    }
}

void Application::setSelectionInteriorColorIndex(int colorIndex) {
    if (colorIndex == kColorIndexNone) {
        restyleSelection([](Style& style) { style.fill = Fill{}; });
        return;
    }
    if (colorIndex < 1 || colorIndex > 56)
        throw Error("Cannot set the fill colour: " + std::to_string(colorIndex) +
                    " is not a colour index from 1 to 56");
    // Indexes 1 to 56 are stored shifted by 7, so 1 becomes 8 and 56 becomes 63.
    const auto index = static_cast<ColorIndex>(colorIndex + 7);
    restyleSelection([index](Style& style) {
        style.fill.pattern = 1;
        style.fill.foreground = index;
        style.fill.background = kColorSystemText;
    });
}

void Application::setSelectionFormulaHidden(bool hidden) {
    restyleSelection([hidden](Style& style) { style.hidden = hidden; });
}

void Application::setSelectionLocked(bool locked) {
    restyleSelection([locked](Style& style) { style.locked = locked; });
}

void Application::quit() {
    if (quit_) return;
    // The list is copied because close calls forget, which erases from documents_ during the loop.
    // The copy also keeps each document alive while it closes.
    const auto open = documents_;
    for (const auto& document : open) document->close();
    documents_.clear();
    // quit_ is set last, and a second quit, including the one in the destructor, returns at once.
    quit_ = true;
}

}  // namespace kelvaron::spreadsheet
