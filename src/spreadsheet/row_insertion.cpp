/*
 * Inserts blank rows into one sheet of a workbook and keeps the workbook consistent with the
 * shift. The new rows take the row-level info and cell styles of the row above them. Then every
 * formula on every sheet, and every defined name, is rewritten through
 * formula::shiftForInsertedRows.
 */
#include "spreadsheet/row_insertion.h"

#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/formula.h"

namespace kelvaron::spreadsheet {

// Copying a row onto itself would change nothing, so it returns early.
void copyRowFormat(Sheet& sheet, int from, int to) {
    if (from == to) return;
    // The target's row info is reset only if it had one, so a row without info does not gain an
    // empty entry.
    if (const RowInfo* info = sheet.findRowInfo(from))
        sheet.rowInfo(to) = *info;
    else if (sheet.findRowInfo(to) != nullptr)
        sheet.rowInfo(to) = RowInfo{};
    // The source's styles are gathered first. Then every existing target cell is set to style 0,
    // and the source styles are written back. Target columns unstyled in the source end with style
    // 0, and cell contents are untouched.
    std::vector<std::pair<int, StyleId>> styles;
    if (const Sheet::RowCells* cells = sheet.rowCells(from))
        for (const Sheet::ColumnCell& entry : cells->cells)
            styles.emplace_back(entry.col, entry.cell.style);
    if (const Sheet::RowCells* cells = sheet.rowCells(to))
        for (const Sheet::ColumnCell& entry : cells->cells) sheet.find(to, entry.col)->style = 0;
    for (const auto& [col, style] : styles) sheet.at(to, col).style = style;
}

void insertRowsAfter(Workbook& workbook, int sheetIndex, int afterRow, int count) {
    const int sheetCount = static_cast<int>(workbook.sheets().size());
    if (sheetIndex < 0 || sheetIndex >= sheetCount)
        throw Error("There is no sheet " + std::to_string(sheetIndex + 1) + " (" +
                    std::to_string(sheetCount) + " in the workbook)");
    // afterRow -1 inserts above the first row. The last row is refused because nothing can follow
    // it.
    if (afterRow < -1 || afterRow >= kMaxRows - 1)
        throw Error("Cannot insert rows after row " + std::to_string(afterRow + 1) +
                    ": it is not on the sheet");
    // A zero or negative count changes nothing, but only after the arguments have been checked.
    if (count <= 0) return;
    Sheet& sheet = workbook.sheets()[static_cast<std::size_t>(sheetIndex)];
    const int before = afterRow + 1;
    sheet.insertRows(before, count);  // throws before anything changes

    // Inserting at the top has no row above, so no format is copied.
    if (afterRow >= 0)
        for (int row = before; row < before + count; ++row) copyRowFormat(sheet, afterRow, row);

    const formula::RowInsertion insertion{sheet.name(), before, count};
    // Every sheet is scanned, since formulas elsewhere can point at this sheet. Each formula is
    // passed its own sheet's name for references without a sheet.
    for (Sheet& each : workbook.sheets()) {
        const std::string& own = each.name();
        for (int row = 0; row < each.rowSlotCount(); ++row) {
            const Sheet::RowCells* cells = each.rowCells(row);
            for (const Sheet::ColumnCell& entry : cells->cells) {
                if (!entry.cell.isFormula()) continue;
                Cell& cell = *each.find(row, entry.col);
                // The formula is replaced only when a shifted one comes back.
                if (auto shifted = formula::shiftForInsertedRows(cell.formula, own, insertion))
                    cell.formula = std::move(*shifted);
            }
        }
    }
    for (DefinedName& name : workbook.names) {
        // A name scoped to a valid sheet uses that sheet's name. Workbook-level names, and those
        // with an index out of range, get an empty string.
        const std::string own =
            name.sheetIndex >= 0 && name.sheetIndex < sheetCount
                ? workbook.sheets()[static_cast<std::size_t>(name.sheetIndex)].name()
                : std::string();
        if (auto shifted = formula::shiftForInsertedRows(name.formula, own, insertion))
            name.formula = std::move(*shifted);
    }
}

}  // namespace kelvaron::spreadsheet
