#pragma once
// Internal to the formula code: evaluating a parsed formula, shared by
// evaluate() and the recalculation of a workbook.

#include <algorithm>

#include "spreadsheet/formula_ast.h"
#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet::formula::detail {

// Where a formula reads cells from. The default reads the cached values of
// the workbook; recalculation reads the values it has just computed.
class CellSource {
  public:
    CellSource(const Workbook& wb, int sheet, int row, int col)
        : wb(wb), sheet(sheet), row(row), col(col) {}
    virtual ~CellSource() = default;
    // The value of a cell that exists; formula cells give their result.
    virtual Value formulaValue(int s, int r, int c, const Cell& cell) const {
        if (s == sheet && r == row && c == col) return Value::fromNumber(0);  // itself: circular
        return cell.value;
    }
    Value cellValue(int s, int r, int c) const {
        const Cell* cell = wb.sheets()[s].find(r, c);
        if (!cell) return {};
        return cell->isFormula() ? formulaValue(s, r, c, *cell) : cell->value;
    }
    // Calls f(value) for every cell of the block holding a value.
    template <class F>
    void forEachValue(int s, const Range& rg, F&& f) const {
        const Sheet& sh = wb.sheets()[s];
        int lastRow = std::min(rg.lastRow, sh.rowSlotCount() - 1);
        for (int r = rg.firstRow; r <= lastRow; ++r) {
            const Sheet::RowCells* rc = sh.rowCells(r);
            if (!rc) continue;
            for (const Sheet::ColumnCell& entry : rc->cells) {
                const int c = entry.col;
                if (c < rg.firstCol || c > rg.lastCol) continue;
                const Cell& cell = entry.cell;
                Value v = cell.isFormula() ? formulaValue(s, r, c, cell) : cell.value;
                if (!v.isEmpty()) f(v);
            }
        }
    }

    const Workbook& wb;
    int sheet, row, col;
};

// The sheet a reference node names: `current` when it names none, -1 when
// the workbook has no sheet of that name.
int resolveSheet(const Workbook& wb, const Node& n, int current);

// The value of a parsed formula in the cell `source` stands for, reading
// cells through `source`. Errors give error values, never exceptions; an
// empty result gives 0.
Value evaluateTree(const Node& root, const CellSource& source);

}  // namespace kelvaron::spreadsheet::formula::detail
