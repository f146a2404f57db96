/*
 * Carries out the keyboard-style edits on the workbook model by changing styles copy-on-write: a
 * cell's Style is copied from the book, changed, then interned to get a StyleId, so cells that
 * shared a style still share the result. restyleRange is the common path for fill and protection.
 * For whole rows or columns it changes the row and column defaults and creates cells where a
 * default of the other kind would otherwise hide the change. Other blocks are capped at
 * kMaxFormattedCells. New cells come from cellForWriting so they keep the style they showed.
 */
#include "spreadsheet/editing.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_map>

#include "spreadsheet/biff8.h"

namespace kelvaron::spreadsheet {

namespace {

// The cap applies only to blocks that are neither whole rows nor whole columns; for example, 1,000
// rows by 1,001 columns (1,001,000 cells) is refused.
constexpr long long kMaxFormattedCells = 1'000'000;

// True when a format code shows dates or times: it holds d, m, y, h or s
// outside quoted literals, escapes, brackets and padding.
bool isDateFormat(const std::string& code) {
    // Neither an empty code nor "General" ever counts as a date.
    if (code.empty() || code == "General") return false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const std::size_t end = code.find('"', i + 1);
            // An unclosed quote ends the scan, so letters after it are never looked at.
            if (end == std::string::npos) return false;
            i = end;
        } else if (c == '[') {
            const std::size_t end = code.find(']', i + 1);
            if (end == std::string::npos) return false;
            // Bracketed parts such as [Red] or [h] are skipped whole: "[Red]0.00" is false, and
            // "[h]:mm" is true only through its "mm".
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            // Skips the character after an escape, padding or fill mark, so "0\d" and "0_d" stay
            // false.
            ++i;
        } else {
            const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The test ignores case, and "m" counts whether it is a month or minutes; "0.00E+00"
            // is false because e is not in the set.
            if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's') return true;
        }
    }
    return false;
}

// The style a cell shows: its own, else its row's, else its column's.
StyleId effectiveStyle(const Sheet& sheet, int row, int col) {
    // An existing cell always wins, even when its style is 0; the row and column defaults are not
    // consulted.
    if (const Cell* cell = sheet.find(row, col)) return cell->style;
    if (const RowInfo* info = sheet.findRowInfo(row); info != nullptr && info->style)
        return *info->style;
    if (const auto& style = sheet.column(col).style) return *style;
    // 0 when neither the cell, its row nor its column sets a style.
    return 0;
}

// The cell at (row, col), created with the style it shows when missing.
Cell& cellForWriting(Sheet& sheet, int row, int col) {
    if (Cell* cell = sheet.find(row, col)) return *cell;
    // The style is read before at() creates the cell, because once the cell exists find() returns
    // it and its default style would hide the row or column style.
    const StyleId style = effectiveStyle(sheet, row, col);
    Cell& cell = sheet.at(row, col);
    cell.style = style;
    return cell;
}

// Passes the style of every cell of `range` through `change`; equal styles
// are changed once.
template <class Change>
void restyleRange(Workbook& book, Sheet& sheet, const Range& range, Change&& change) {
    // Maps each old id to its new id, so 10,000 cells sharing one style cost one change and one
    // intern.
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

    {
        // kWholeSheet is both whole columns and whole rows.
        const bool wholeColumns = range.firstRow == 0 && range.lastRow == kMaxRows - 1;
        const bool wholeRows = range.firstCol == 0 && range.lastCol == kMaxColumns - 1;
        if (wholeColumns || wholeRows) {
            // Existing cells of the block.
            const int lastRow = std::min(range.lastRow, sheet.rowSlotCount() - 1);
            for (int row = range.firstRow; row <= lastRow; ++row) {
                const Sheet::RowCells* cells = sheet.rowCells(row);
                if (cells == nullptr) continue;
                for (const Sheet::ColumnCell& entry : cells->cells)
                    if (entry.col >= range.firstCol && entry.col <= range.lastCol) {
                        Cell* cell = sheet.find(row, entry.col);
                        cell->style = restyled(cell->style);
                    }
            }
            if (wholeColumns) {
                // Where a row default meets the columns (without the whole
                // rows changing too), the cells take the row's style changed.
                if (!wholeRows) {
                    // A row default takes precedence over a column default in effectiveStyle, so
                    // the changed column default would not show in such a row; a cell is created
                    // there with the row's style changed.
                    for (const auto& [row, info] : sheet.rowInfos()) {
                        if (!info.style) continue;
                        for (int col = range.firstCol; col <= range.lastCol; ++col)
                            if (sheet.find(row, col) == nullptr)
                                sheet.at(row, col).style = restyled(*info.style);
                    }
                }
                for (int col = range.firstCol; col <= range.lastCol; ++col) {
                    ColumnInfo& info = sheet.column(col);
                    // A column without a default starts from style 0.
                    info.style = restyled(info.style.value_or(0));
                }
            }
            if (wholeRows) {
                if (wholeColumns) {
                    // Only rows that already have a default are restyled. Rows without one show
                    // the column defaults, which were changed just above.
                    std::vector<int> styledRows;
                    for (const auto& [row, info] : sheet.rowInfos())
                        if (info.style) styledRows.push_back(row);
                    for (int row : styledRows)
                        sheet.rowInfo(row).style = restyled(*sheet.rowInfo(row).style);
                } else {
                    // Each row scans all kMaxColumns columns. A column default shows only where
                    // there is no cell and no row default, so only those cells are created.
                    for (int row = range.firstRow; row <= range.lastRow; ++row) {
                        // Cells shown by a column default take it changed.
                        for (int col = 0; col < kMaxColumns; ++col)
                            if (sheet.column(col).style && sheet.find(row, col) == nullptr &&
                                !(sheet.findRowInfo(row) && sheet.findRowInfo(row)->style))
                                sheet.at(row, col).style = restyled(*sheet.column(col).style);
                        // A row without a default starts from style 0.
                        RowInfo& info = sheet.rowInfo(row);
                        info.style = restyled(info.style.value_or(0));
                    }
                }
            }
            // Whole rows and columns return here, so they never reach the cell-count cap.
            return;
        }
        // The product is computed in long long. It is checked before anything changes, so a
        // refused block leaves the sheet untouched; for example, 2,000 by 600 is 1,200,000 cells
        // and throws.
        const long long cellCount = static_cast<long long>(range.lastRow - range.firstRow + 1) *
                                    (range.lastCol - range.firstCol + 1);
        if (cellCount > kMaxFormattedCells)
            throw Error("Cannot format " + rangeAddress(range) + ": the selection is too large");
        for (int row = range.firstRow; row <= range.lastRow; ++row)
            for (int col = range.firstCol; col <= range.lastCol; ++col) {
                // Missing cells are created with the style they show, so the change starts from
                // what was visible.
                Cell& cell = cellForWriting(sheet, row, col);
                cell.style = restyled(cell.style);
            }
    }
}

}  // namespace

void verifyEngine() {
    // Both statics outlive the call, so later calls rethrow the first failure without running the
    // probe again.
    static std::once_flag once;
    static std::string failure;
    std::call_once(once, [] {
        try {
            Workbook probe;
            probe.addSheet("Sheet1").at(0, 0).value = Value::fromNumber(1);
            // The probe is a round trip in memory through the BIFF8 writer and reader.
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

void typeIntoCell(Workbook& book, Sheet& sheet, CellRef at, std::string_view text,
                  const InputLocale& locale) {
    // The limit is tested before anything changes, so a refused text leaves the merges and the
    // cell as they were.
    if (text.size() > kMaxCellTextLength)
        throw Error("Cannot set " + cellAddress(at) +
                    ": the text is longer than 32,767 characters");

    // A value typed under a merged block would not show: unmerge it.
    std::erase_if(sheet.merges, [&](const Range& m) {
        // The block whose top-left cell is `at` stays merged, because that cell already shows its
        // value.
        return m.contains(at.row, at.col) && !(m.firstRow == at.row && m.firstCol == at.col);
    });

    Cell& cell = cellForWriting(sheet, at.row, at.col);
    const Style& current = book.style(cell.style);
    // A text-formatted cell stores the typed text as it stands and drops any formula; empty text
    // clears the value.
    if (current.numberFormat == "@") {
        cell.formula.clear();
        cell.value = text.empty() ? Value::empty() : Value::fromText(std::string(text));
        return;
    }
    const TypedInput input = interpretTypedInput(std::string(text), locale);
    cell.formula = input.formula;
    // A formula cell is left with an empty value until the next recalculation.
    cell.value = input.formula.empty() ? input.value : Value::empty();
    if (!input.numberFormat.empty() && input.numberFormat != current.numberFormat) {
        // For example, a cell formatted "dd/mm/yyyy" keeps that format when a typed date brings
        // "m/d/yyyy", but "0%" typed into it replaces the date format.
        const bool keepOwnDate =
            isDateFormat(current.numberFormat) && isDateFormat(input.numberFormat);
        if (!keepOwnDate) {
            Style changed = current;
            changed.numberFormat = input.numberFormat;
            // The copy is interned, so other cells that share the old style are unchanged.
            cell.style = book.intern(changed);
        }
    }
}

void setFillColor(Workbook& book, Sheet& sheet, const Range& range, int colorIndex) {
    if (colorIndex == kColorIndexNone) {
        restyleRange(book, sheet, range, [](Style& style) { style.fill = Fill{}; });
        return;
    }
    if (colorIndex < 1 || colorIndex > 56)
        throw Error("Cannot set the fill colour: " + std::to_string(colorIndex) +
                    " is not a colour index from 1 to 56");
    // Maps the palette index to the file index: 1 becomes 8 and 56 becomes 63.
    const auto index = static_cast<ColorIndex>(colorIndex + 7);
    restyleRange(book, sheet, range, [index](Style& style) {
        style.fill.pattern = 1;
        style.fill.foreground = index;
        style.fill.background = kColorSystemText;
    });
}

void setProtection(Workbook& book, Sheet& sheet, const Range& range, bool locked, bool hidden) {
    restyleRange(book, sheet, range, [locked, hidden](Style& style) {
        style.locked = locked;
        style.hidden = hidden;
    });
}

void selectCell(Sheet& sheet, CellRef at) {
    // Any earlier multi-range selection is replaced by the single cell.
    sheet.selection = {Range{at.row, at.col, at.row, at.col}};
    sheet.activeCell = at;
}

void activateSheet(Workbook& workbook, int index) {
    const int count = static_cast<int>(workbook.sheets().size());
    if (index < 0 || index >= count)
        throw Error("There is no sheet " + std::to_string(index + 1) + " (" +
                    std::to_string(count) + " in the workbook)");
    workbook.activeSheet = index;
    // Every other sheet is deselected. The error message counts from 1, so index 3 of 3 sheets
    // reports "There is no sheet 4 (3 in the workbook)".
    for (int i = 0; i < count; ++i) workbook.sheets()[i].selected = i == index;
}

}  // namespace kelvaron::spreadsheet
