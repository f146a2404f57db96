#include "mainwindow/row_commands.h"

#include <algorithm>
#include <vector>

#include "mainwindow/form1_reports.h"
#include "roster/roster_persistence.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

namespace {

namespace Procedure = reports::Procedure;
namespace Step = reports::Step;

// Style of the row commands' questions: Yes/No with No as the default button.
constexpr int kQuestionStyle = shell::kYesNo | shell::kDefaultButton2;
const QString kQuestionTitle = QStringLiteral("Question");

// Runs step `at` under the trap; true when it did not fail.
template <const shell::Procedure& P, class Statement>
bool step(shell::StepTrap<P>& trap, const shell::Step<P>& at, Statement&& statement) {
    const int before = trap.failures();
    trap(at, std::forward<Statement>(statement));
    return trap.failures() == before;
}

}  // namespace

// Delete Selected Row. Without a current row (empty grid, no row selected)
// nothing is asked and nothing deleted: the user is told there is no selected
// row. The row asked about is the row deleted; "Row deleted." is shown only
// when it really was. Afterwards the row that took the deleted one's place
// (the last row when the deleted one was last) is the current row.
void deleteSelectedRow(RosterWindow& window, shell::UserInteraction& ui) {
    reports::Trap<Procedure::DeleteRowButton> trap(ui);
    PlayerGridModel& players = window.playerModel();

    const int row = window.currentRow();
    bool confirmed = false;
    trap(Step::ConfirmDelete, [&] {
        if (row < 0) {
            ui.messageBox(QStringLiteral("There is no selected row to delete."), shell::kOkOnly);
            return;
        }
        const QString name = players.field(row, 0).value_or(QString());
        confirmed = ui.messageBox(QStringLiteral("Do you really want delete this row ?\r\n(") +
                                      name + QStringLiteral(")"),
                                  kQuestionStyle, kQuestionTitle) == shell::kResultYes;
    });
    if (!confirmed) return;

    trap(Step::FreezeRedrawForDelete, [&] { window.freezeRedraw(); });
    const bool deleted = step(trap, Step::DeleteRow, [&] {
        players.removePlayers(row, 1);
        // The row the grid highlights is the one the next Delete or Insert acts on.
        window.setCurrentRow(std::min(row, players.playerCount() - 1));
    });
    trap(Step::ResumeRedrawAfterDelete, [&] { window.resumeRedraw(); });
    if (deleted)
        trap(Step::SayRowDeleted,
             [&] { ui.messageBox(QStringLiteral("Row deleted."), shell::kOkOnly); });
}

// Insert Below Selected Row: a row with an empty name and the birth date "0"
// below the current row, or at the end when there is no current row. Either
// way the new row becomes the current row.
void insertRowBelowSelection(RosterWindow& window, shell::UserInteraction& ui) {
    reports::Trap<Procedure::InsertRowButton> trap(ui);
    PlayerGridModel& players = window.playerModel();
    // Every row is stored and read back at the next start: the list grows
    // no longer than that.
    if (players.playerCount() >= roster::kMaxPlayerRows) {
        ui.messageBox(roster::tooManyRowsMessage(players.playerCount() + 1),
                      shell::kIconWarning | shell::kOkOnly);
        return;
    }

    const int current = window.currentRow();
    const int row = current >= 0 ? current + 1 : players.playerCount();
    roster::Player inserted;
    inserted.name = QString();
    inserted.birthdate = QStringLiteral("0");
    trap(Step::AddRowForInsert, [&] { players.insertPlayers(row, {inserted}); });
    trap(Step::MoveToInsertedRow, [&] { window.setCurrentRow(row); });
}

// Delete All: 16 rows of empty text in place of every row, the first one
// current; the boxes keep their texts.
void deleteAllRows(RosterWindow& window, shell::UserInteraction& ui) {
    reports::Trap<Procedure::DeleteAllButton> trap(ui);

    bool confirmed = false;
    trap(Step::ConfirmClear, [&] {
        confirmed = ui.messageBox(QStringLiteral("Do you really want clear ?"), kQuestionStyle,
                                  kQuestionTitle) == shell::kResultYes;
    });
    if (!confirmed) return;

    const roster::Player empty{QString(), QString(), QString(), QString(), QString()};
    trap(Step::PutClearedRows, [&] {
        window.playerModel().setPlayers(std::vector<roster::Player>(16, empty));
        window.setCurrentRow(0);
    });
    for (int c = 0; c < 5; ++c)
        trap(Step::SetClearedColumnWidth, c,
             [&] { window.setColumnWidth(c, kColumnWidthsTwips[c]); });
}

}  // namespace kelvaron::mainwindow
