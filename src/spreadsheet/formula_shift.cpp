// Formula references kept pointing at the same cells when rows are inserted.

#include <algorithm>

#include "spreadsheet/formula.h"
#include "spreadsheet/formula_ast.h"

namespace kelvaron::spreadsheet::formula {

using detail::Node;

namespace {

// Walks a parsed formula tree and moves references on the sheet that received new rows. It records
// whether any reference moved, so the caller can skip reprinting an unchanged formula.
class RowShifter {
  public:
    RowShifter(const std::string& ownSheet, const RowInsertion& insertion)
        : ownSheet_(ownSheet), insertion_(insertion) {}

    bool changed() const { return changed_; }

    // Shifts the references under `n`; a reference pushed off the sheet
    // turns its node into #REF!.
    void walk(Node& n) {
        // Children go first, so references nested under any operator or function call are reached.
        // Only Ref and Area nodes are rewritten.
        for (auto& kid : n.kids) walk(*kid);
        if (n.type != Node::Type::Ref && n.type != Node::Type::Area) return;
        if (!intoInsertedSheet(n)) return;
        const int before = insertion_.before, count = insertion_.count;
        if (n.type == Node::Type::Ref) {
            // A single reference at or below the insertion moves down. For example, with before=4
            // and count=2, row 4 becomes 6 and row 3 stays.
            if (n.a.row < before) return;
            changed_ = true;
            if (n.a.row + count >= kMaxRows) return toRefError(n);
            n.a.row += count;
            return;
        }
        // An area ending above the insertion is untouched. If its start is at or below the
        // insertion, both ends move. If only its end is, the area grows: rows 2..5 with before=4
        // and count=2 become 2..7.
        if (n.b.row < before) return;
        if (n.a.row >= before) {
            changed_ = true;
            if (n.a.row + count >= kMaxRows) return toRefError(n);
            n.a.row += count;
        }
        // The end is clamped to the last row instead of becoming #REF!. An end already on the last
        // row stays there and is not counted as a change.
        const int last = std::min(n.b.row + count, kMaxRows - 1);
        changed_ = changed_ || last != n.b.row;
        n.b.row = last;
    }

  private:
    const std::string& ownSheet_;
    const RowInsertion& insertion_;
    bool changed_ = false;

    bool intoInsertedSheet(const Node& n) const {
        const std::string& sheet = n.hasSheet ? n.sheet : ownSheet_;
        // An unqualified reference belongs to the formula's own sheet. An empty name never
        // matches.
        return !sheet.empty() && detail::sameSheetName(sheet, insertion_.sheet);
    }

    static void toRefError(Node& n) {
        n.type = Node::Type::Error;
        n.error = ErrorCode::Ref;
        n.hasSheet = false;
    }
};

}  // namespace

std::optional<std::string> shiftForInsertedRows(const std::string& text,
                                                const std::string& ownSheet,
                                                const RowInsertion& insertion) {
    // A count of zero or less shifts nothing. nullopt means the text stays as it is.
    if (insertion.count <= 0) return std::nullopt;
    try {
        detail::NodePtr tree = detail::parse(text);
        RowShifter shifter(ownSheet, insertion);
        shifter.walk(*tree);
        if (!shifter.changed()) return std::nullopt;
        std::string shifted = detail::print(*tree);
        // A range operator whose end became #REF! is #REF! as a whole.
        try {
            // The printed text is parsed again because a #REF! node under a range operator may not
            // print as a valid formula.
            detail::parse(shifted);
        } catch (const Error&) {
            return errorText(ErrorCode::Ref);
        }
        return shifted;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace kelvaron::spreadsheet::formula
