#include "mainwindow/example_command.h"

#include <algorithm>

#include "mainwindow/form1_reports.h"
#include "roster/example_roster.h"
#include "roster/roster_persistence.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

using reports::Procedure;
using reports::Step;

void loadExampleRoster(RosterWindow& window, shell::UserInteraction& ui, int year) {
    reports::Trap<Procedure::ExampleButton> trap(ui);
    PlayerTable& table = window.playerTable();
    const roster::Roster example = roster::exampleRoster(year);
    // Every row is stored and read back at the next start: the list grows
    // no longer than that.
    const qsizetype rows =
        std::ranges::count_if(roster::playersOf(table),
                              [](const roster::Player& p) { return !roster::isBlankPlayer(p); }) +
        static_cast<qsizetype>(example.players.size());
    if (rows > roster::kMaxPlayerRows) {
        ui.messageBox(roster::tooManyRowsMessage(rows), shell::kIconWarning | shell::kOkOnly);
        return;
    }

    for (int b = 0; b < static_cast<int>(roster::kRosterBoxes.size()); ++b) {
        const roster::RosterBoxInfo& box = roster::kRosterBoxes[static_cast<std::size_t>(b)];
        trap(Step::SetExampleBox, b, [&] { window.setBoxText(box.box, example.*box.member); });
    }

    // The blank-row sweep: every row is examined once, in order; a blank row
    // is deleted, and the next move leaves the deleted row for the one after.
    trap(Step::MoveToFirstRowToSweep, [&] { table.moveFirst(); });
    const int rowCount = table.recordCount();
    for (int r = 0; r < rowCount; ++r) {
        bool blank = true;
        trap(Step::CheckRowBlank, [&] {
            for (int f = 0; f < table.fieldCount() && blank && table.hasCurrentRow(); ++f)
                if (!roster::isBlankCell(table.value(f))) blank = false;
        });
        if (blank && table.hasCurrentRow())
            trap(Step::DeleteBlankRow, [&] { table.deleteCurrent(); });
        if (!table.isEOF()) trap(Step::MoveToNextRowToSweep, [&] { table.moveNext(); });
    }
    if (!table.isEOF() && !table.isBOF())
        trap(Step::MoveBackToFirstRow, [&] { table.moveFirst(); });

    for (int p = 0; p < static_cast<int>(example.players.size()); ++p) {
        const roster::Player& player = example.players[static_cast<std::size_t>(p)];
        trap(Step::AddExamplePlayer, p, 0, [&] { table.addNew(); });
        for (int f = 0; f < roster::Player::kFieldCount; ++f)
            trap(Step::SetExampleField, p, f, [&] { table.setValue(f, player.field(f)); });
    }
    trap(Step::ShowExampleRoster, [&] { window.bindGrid(); });
}

}  // namespace kelvaron::mainwindow
