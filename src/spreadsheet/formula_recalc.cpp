// Recalculation of a workbook: every formula cell computed after the formula
// cells it reads.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "spreadsheet/formula.h"
#include "spreadsheet/formula_eval.h"

namespace kelvaron::spreadsheet::formula {

using detail::CellSource;
using detail::Node;
using detail::NodePtr;
using detail::Op;
using detail::resolveSheet;

namespace {

std::uint64_t cellKey(int sheet, int row, int col) {
    return (static_cast<std::uint64_t>(sheet) << 32) | (static_cast<std::uint64_t>(row) << 8) |
           static_cast<std::uint64_t>(col);
}

// Recalculation: every formula cell with its parsed form, the formula cells
// it reads, and where it stands.
struct FormulaCell {
    int sheet, row, col;
    Cell* cell;
    const Node* tree;  // nullptr when the text does not parse
    enum class State : std::uint8_t { Waiting, InProgress, Done } state = State::Waiting;
};

class RecalcSource : public CellSource {
  public:
    RecalcSource(const Workbook& wb, const std::vector<FormulaCell>& cells,
                 const std::unordered_map<std::uint64_t, int>& index)
        : CellSource(wb, 0, 0, 0), cells_(cells), index_(index) {}
    Value formulaValue(int s, int r, int c, const Cell& cell) const override {
        auto it = index_.find(cellKey(s, r, c));
        if (it == index_.end()) return cell.value;
        // A cell still being computed is read inside its own cycle: 0.
        if (cells_[it->second].state == FormulaCell::State::InProgress) return Value::fromNumber(0);
        return cell.value;
    }

  private:
    const std::vector<FormulaCell>& cells_;
    const std::unordered_map<std::uint64_t, int>& index_;
};

// The block a reference expression covers: a reference, an area, or the
// bounding box of a range operation on one sheet.
bool referenceBlock(const Node& n, const Workbook& wb, int sheet, int& s, Range& block) {
    if (n.type == Node::Type::Ref || n.type == Node::Type::Area) {
        s = resolveSheet(wb, n, sheet);
        const detail::RefEnd& b = n.type == Node::Type::Area ? n.b : n.a;
        block = Range{n.a.row, n.a.col, b.row, b.col};
        return s >= 0;
    }
    if (n.type == Node::Type::Paren) return referenceBlock(*n.kids[0], wb, sheet, s, block);
    if (n.type == Node::Type::Binary && n.op == Op::Range) {
        int s2;
        Range other;
        if (!referenceBlock(*n.kids[0], wb, sheet, s, block) ||
            !referenceBlock(*n.kids[1], wb, sheet, s2, other) || s != s2)
            return false;
        block = Range{
            std::min(block.firstRow, other.firstRow), std::min(block.firstCol, other.firstCol),
            std::max(block.lastRow, other.lastRow), std::max(block.lastCol, other.lastCol)};
        return true;
    }
    return false;
}

// Formula cells the tree reads (directly, through references and blocks).
void collectPrecedents(const Node& n, const Workbook& wb, int sheet,
                       const std::unordered_map<std::uint64_t, int>& index, std::vector<int>& out) {
    int s;
    Range block;
    if (referenceBlock(n, wb, sheet, s, block)) {
        const Sheet& sh = wb.sheets()[s];
        int lastRow = std::min(block.lastRow, sh.rowSlotCount() - 1);
        for (int r = block.firstRow; r <= lastRow; ++r) {
            const Sheet::RowCells* rc = sh.rowCells(r);
            if (!rc) continue;
            for (const Sheet::ColumnCell& entry : rc->cells) {
                const int c = entry.col;
                if (c < block.firstCol || c > block.lastCol || !entry.cell.isFormula()) continue;
                auto it = index.find(cellKey(s, r, c));
                if (it != index.end()) out.push_back(it->second);
            }
        }
        return;
    }
    for (const auto& k : n.kids) collectPrecedents(*k, wb, sheet, index, out);
}

}  // namespace

void recalculate(Workbook& workbook) {
    std::vector<FormulaCell> cells;
    std::unordered_map<std::uint64_t, int> index;
    // Each distinct formula text is parsed once.
    std::unordered_map<std::string, NodePtr> parsed;
    auto& sheets = workbook.sheets();
    for (int s = 0; s < static_cast<int>(sheets.size()); ++s) {
        Sheet& sheet = sheets[s];
        for (int r = 0; r < sheet.rowSlotCount(); ++r) {
            const Sheet::RowCells* rc = sheet.rowCells(r);
            if (!rc) continue;
            for (const Sheet::ColumnCell& entry : rc->cells) {
                const int c = entry.col;
                if (!entry.cell.isFormula()) continue;
                Cell* cell = sheet.find(r, c);
                auto [it, fresh] = parsed.try_emplace(cell->formula);
                if (fresh) {
                    try {
                        it->second = detail::parse(cell->formula);
                    } catch (const Error&) {
                        it->second = nullptr;
                    }
                }
                index.emplace(cellKey(s, r, c), static_cast<int>(cells.size()));
                cells.push_back(FormulaCell{s, r, c, cell, it->second.get()});
            }
        }
    }

    RecalcSource source(workbook, cells, index);
    auto compute = [&](FormulaCell& fc) {
        if (!fc.tree) {
            fc.cell->value = Value::fromError(ErrorCode::Name);
            return;
        }
        source.sheet = fc.sheet;
        source.row = fc.row;
        source.col = fc.col;
        fc.cell->value = detail::evaluateTree(*fc.tree, source);
    };

    // Depth-first over the precedents with an explicit stack, so that long
    // chains of formulas do not deepen the call stack; a precedent met while
    // it is still in progress closes a cycle and reads as 0.
    struct Frame {
        int cell;
        std::vector<int> precedents;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    for (int start = 0; start < static_cast<int>(cells.size()); ++start) {
        if (cells[start].state != FormulaCell::State::Waiting) continue;
        auto push = [&](int i) {
            Frame f{i, {}, 0};
            if (cells[i].tree)
                collectPrecedents(*cells[i].tree, workbook, cells[i].sheet, index, f.precedents);
            cells[i].state = FormulaCell::State::InProgress;
            stack.push_back(std::move(f));
        };
        push(start);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next < top.precedents.size()) {
                int p = top.precedents[top.next++];
                if (cells[p].state == FormulaCell::State::Waiting) push(p);
                continue;
            }
            FormulaCell& fc = cells[top.cell];
            compute(fc);
            fc.state = FormulaCell::State::Done;
            stack.pop_back();
        }
    }
}

}  // namespace kelvaron::spreadsheet::formula
