#include "mainwindow/row_commands.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "roster/roster_persistence.h"
#include "shell/error_trap.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

namespace {

using roster::FieldValue;
using shell::Trap;

// Style of the row commands' questions: Yes/No with No as the default button.
constexpr int kQuestionStyle = shell::kYesNo | shell::kDefaultButton2;
const QString kQuestionTitle = QStringLiteral("Question");

// Runs statement `line` under the trap; true when it did not fail.
template <class Statement>
bool step(Trap& trap, int line, Statement&& statement) {
    const int before = trap.failures();
    trap(line, std::forward<Statement>(statement));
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
    Trap trap(shell::locationLabel("Form1", "PushButton1_Click"), ui);
    PlayerTable& table = window.playerTable();

    bool confirmed = false;
    trap(100, [&] {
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

    trap(102, [&] { window.freezeRedraw(); });
    const bool deleted = step(trap, 104, [&] {
        table.deleteCurrent();
        // The row below the deleted one (the last row when the deleted one was
        // last) becomes the current row: the one the grid highlights is the
        // one the next Delete or Insert acts on.
        if (table.recordCount() > 0)
            table.setPosition(std::min(table.position(), table.recordCount() - 1));
    });
    trap(106, [&] { window.resumeRedraw(); });
    if (deleted) trap(108, [&] { ui.messageBox(QStringLiteral("Row deleted."), shell::kOkOnly); });
}

// Insert Below Selected Row. The table appends rows only at its end, so the
// whole table is rewritten through a buffer with the new row below the
// selected one. The buffer grows with the table, so tables of any length are
// handled. Without a current row (empty table, position past the last row or
// before the first, a row just deleted) the new row is appended at the end.
// Either way the new row becomes the current row.
void insertRowBelowSelection(RosterWindow& window, shell::UserInteraction& ui) {
    Trap trap(shell::locationLabel("Form1", "PushButton2_Click"), ui);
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
    auto copyCurrentRow = [&](int firstLine) {
        buffer.emplace_back();
        for (int f = 0; f < fields; ++f)
            trap(firstLine + 2 * f, [&] { buffer.back()[f] = table.value(f); });
    };
    // Moves on in a copy loop; false ends the loop when the move failed, so a
    // failing table can never keep the loop going.
    auto moveOn = [&](int line) { return step(trap, line, [&] { table.moveNext(); }); };

    std::optional<PlayerTable::Bookmark> selected;
    trap(100, [&] {
        if (table.hasCurrentRow()) selected = table.bookmark();
    });
    trap(102, [&] { table.moveFirst(); });

    // The rows above the selected one (all rows when none is selected).
    while (table.hasCurrentRow() && (!selected || table.bookmark() != *selected)) {
        copyCurrentRow(110);
        if (!moveOn(120)) break;
    }
    // The selected row, then the new row below it.
    const bool onSelected = selected && table.hasCurrentRow() && table.bookmark() == *selected;
    if (onSelected) copyCurrentRow(124);
    const int p = static_cast<int>(buffer.size());
    if (onSelected) trap(136, [&] { table.moveNext(); });
    BufferRow newRow;
    newRow[0] = QString();
    newRow[1] = QStringLiteral("0");
    buffer.push_back(newRow);
    // The rows below the selected one.
    while (onSelected && table.hasCurrentRow()) {
        copyCurrentRow(148);
        if (!moveOn(158)) break;
    }

    trap(160, [&] { table.addNew(); });
    trap(164, [&] { table.moveFirst(); });
    for (const BufferRow& row : buffer) {
        if (!table.hasCurrentRow()) break;
        for (int f = 0; f < fields; ++f) trap(172 + 2 * f, [&] { table.setValue(f, row[f]); });
        if (!moveOn(184)) break;
    }
    trap(186, [&] { table.moveFirst(); });
    trap(188, [&] { table.move(p); });
}

// Delete All: a fresh standard table of 16 rows of empty text in place of the
// current one; the boxes keep their texts.
void deleteAllRows(RosterWindow& window, shell::UserInteraction& ui) {
    Trap trap(shell::locationLabel("Form1", "PushButton3_Click"), ui);

    bool confirmed = false;
    trap(100, [&] {
        confirmed = ui.messageBox(QStringLiteral("Do you really want clear ?"), kQuestionStyle,
                                  kQuestionTitle) == shell::kResultYes;
    });
    if (!confirmed) return;

    PlayerTable table;
    const QStringList& names = PlayerTable::standardFieldNames();
    for (int f = 0; f < names.size(); ++f) trap(104 + 2 * f, [&] { table.appendField(names[f]); });
    trap(116, [&] { table.open(); });
    for (int r = 0; r < 16; ++r) {
        trap(120, [&] { table.addNew(); });
        for (int f = 0; f < names.size(); ++f)
            trap(122 + 2 * f, [&] { table.setValue(f, QString()); });
    }
    trap(132, [&] { table.moveFirst(); });
    // The new table takes the old one's place once it is built, so the grid
    // never sees a half-built table.
    trap(134, [&] {
        window.replacePlayerTable(std::move(table));
        window.bindGrid();
    });
    for (int c = 0; c < 5; ++c)
        trap(136 + 2 * c, [&] { window.setColumnWidth(c, kColumnWidthsTwips[c]); });
}

}  // namespace kelvaron::mainwindow
