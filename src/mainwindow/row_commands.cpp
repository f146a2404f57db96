#include "mainwindow/row_commands.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "mainwindow/form1_reports.h"
#include "roster/roster_persistence.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

namespace {

using reports::Procedure;
using reports::Step;
using roster::FieldValue;

// Style of the row commands' questions: Yes/No with No as the default button.
constexpr int kQuestionStyle = shell::kYesNo | shell::kDefaultButton2;
const QString kQuestionTitle = QStringLiteral("Question");

// Runs step `at` under the trap; true when it did not fail.
template <class StepTrap, class Statement>
bool step(StepTrap& trap, typename StepTrap::At at, Statement&& statement) {
    const int before = trap.failures();
    trap(at, std::forward<Statement>(statement));
    return trap.failures() == before;
}

// One row of the insert buffer: five cells, each a text or nothing (null).
// A number 0 is kept as the text "0" it becomes in the table.
using BufferRow = std::array<FieldValue, PlayerTable::kStandardFieldCount>;

int copiedFieldCount(const PlayerTable& table) {
    return std::min(table.fieldCount(), PlayerTable::kStandardFieldCount);
}

}  // namespace

// Delete Selected Row. Without a current row (empty table, position past the
// last row or before the first, a row just deleted) nothing is asked and
// nothing deleted: the user is told there is no selected row. "Row deleted."
// is shown only when the row was really deleted. Afterwards the row that took
// the deleted one's place is the current row.
void deleteSelectedRow(RosterWindow& window, shell::UserInteraction& ui) {
    reports::Trap<Procedure::DeleteRowButton> trap(ui);
    PlayerTable& table = window.playerTable();

    bool confirmed = false;
    trap(Step::ConfirmDelete, [&] {
        if (!table.hasCurrentRow()) {
            ui.messageBox(QStringLiteral("There is no selected row to delete."), shell::kOkOnly);
            return;
        }
        const QString name = table.value(0).value_or(QString());
        confirmed = ui.messageBox(QStringLiteral("Do you really want delete this row ?\r\n(") +
                                      name + QStringLiteral(")"),
                                  kQuestionStyle, kQuestionTitle) == shell::kResultYes;
    });
    if (!confirmed) return;

    trap(Step::FreezeRedrawForDelete, [&] { window.freezeRedraw(); });
    const bool deleted = step(trap, Step::DeleteRow, [&] {
        table.deleteCurrent();
        // The row below the deleted one (the last row when the deleted one was
        // last) becomes the current row: the one the grid highlights is the
        // one the next Delete or Insert acts on.
        if (table.recordCount() > 0)
            table.setPosition(std::min(table.position(), table.recordCount() - 1));
    });
    trap(Step::ResumeRedrawAfterDelete, [&] { window.resumeRedraw(); });
    if (deleted)
        trap(Step::SayRowDeleted,
             [&] { ui.messageBox(QStringLiteral("Row deleted."), shell::kOkOnly); });
}

// Insert Below Selected Row. The table appends rows only at its end, so the
// whole table is rewritten through a buffer with the new row below the
// selected one. The buffer grows with the table, so tables of any length are
// handled. Without a current row (empty table, position past the last row or
// before the first, a row just deleted) the new row is appended at the end.
// Either way the new row becomes the current row.
void insertRowBelowSelection(RosterWindow& window, shell::UserInteraction& ui) {
    reports::Trap<Procedure::InsertRowButton> trap(ui);
    PlayerTable& table = window.playerTable();
    const int fields = copiedFieldCount(table);
    // Every row is stored and read back at the next start: the list grows
    // no longer than that.
    if (table.recordCount() >= roster::kMaxPlayerRows) {
        ui.messageBox(roster::tooManyRowsMessage(table.recordCount() + 1),
                      shell::kIconWarning | shell::kOkOnly);
        return;
    }

    std::vector<BufferRow> buffer;
    using InsertTrap = decltype(trap);
    auto copyCurrentRow = [&](InsertTrap::At copyField) {
        buffer.emplace_back();
        for (int f = 0; f < fields; ++f)
            trap(copyField, f, [&] { buffer.back()[f] = table.value(f); });
    };
    // Moves on in a copy loop; false ends the loop when the move failed, so a
    // failing table can never keep the loop going.
    auto moveOn = [&](InsertTrap::At move) { return step(trap, move, [&] { table.moveNext(); }); };

    std::optional<PlayerTable::Bookmark> selected;
    trap(Step::RememberSelectedRow, [&] {
        if (table.hasCurrentRow()) selected = table.bookmark();
    });
    trap(Step::MoveToFirstRowToCopy, [&] { table.moveFirst(); });

    // The rows above the selected one (all rows when none is selected).
    while (table.hasCurrentRow() && (!selected || table.bookmark() != *selected)) {
        copyCurrentRow(Step::CopyFieldAbove);
        if (!moveOn(Step::MoveToNextRowAbove)) break;
    }
    // The selected row, then the new row below it.
    const bool onSelected = selected && table.hasCurrentRow() && table.bookmark() == *selected;
    if (onSelected) copyCurrentRow(Step::CopySelectedField);
    const int p = static_cast<int>(buffer.size());
    if (onSelected) trap(Step::MovePastSelectedRow, [&] { table.moveNext(); });
    BufferRow newRow;
    newRow[0] = QString();
    newRow[1] = QStringLiteral("0");
    buffer.push_back(newRow);
    // The rows below the selected one.
    while (onSelected && table.hasCurrentRow()) {
        copyCurrentRow(Step::CopyFieldBelow);
        if (!moveOn(Step::MoveToNextRowBelow)) break;
    }

    trap(Step::AddRowForInsert, [&] { table.addNew(); });
    trap(Step::MoveToFirstRowToWriteBack, [&] { table.moveFirst(); });
    for (const BufferRow& row : buffer) {
        if (!table.hasCurrentRow()) break;
        for (int f = 0; f < fields; ++f)
            trap(Step::WriteBackField, f, [&] { table.setValue(f, row[f]); });
        if (!moveOn(Step::MoveToNextRowToWriteBack)) break;
    }
    trap(Step::MoveToFirstRowAfterInsert, [&] { table.moveFirst(); });
    trap(Step::MoveToInsertedRow, [&] { table.move(p); });
}

// Delete All: a fresh standard table of 16 rows of empty text in place of the
// current one; the boxes keep their texts.
void deleteAllRows(RosterWindow& window, shell::UserInteraction& ui) {
    reports::Trap<Procedure::DeleteAllButton> trap(ui);

    bool confirmed = false;
    trap(Step::ConfirmClear, [&] {
        confirmed = ui.messageBox(QStringLiteral("Do you really want clear ?"), kQuestionStyle,
                                  kQuestionTitle) == shell::kResultYes;
    });
    if (!confirmed) return;

    PlayerTable table;
    const QStringList& names = PlayerTable::standardFieldNames();
    for (int f = 0; f < names.size(); ++f)
        trap(Step::AddStandardField, f, [&] { table.appendField(names[f]); });
    trap(Step::OpenClearedTable, [&] { table.open(); });
    for (int r = 0; r < 16; ++r) {
        trap(Step::AddEmptyRow, [&] { table.addNew(); });
        for (int f = 0; f < names.size(); ++f)
            trap(Step::ClearField, f, [&] { table.setValue(f, QString()); });
    }
    trap(Step::MoveToFirstClearedRow, [&] { table.moveFirst(); });
    // The new table takes the old one's place once it is built, so the grid
    // never sees a half-built table.
    trap(Step::ShowClearedTable, [&] {
        window.replacePlayerTable(std::move(table));
        window.bindGrid();
    });
    for (int c = 0; c < 5; ++c)
        trap(Step::SetClearedColumnWidth, c,
             [&] { window.setColumnWidth(c, kColumnWidthsTwips[c]); });
}

}  // namespace kelvaron::mainwindow
