#include "mainwindow/example_command.h"

#include <algorithm>

#include "roster/example_roster.h"
#include "roster/roster_persistence.h"
#include "shell/error_trap.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

void loadExampleRoster(RosterWindow& window, shell::UserInteraction& ui, int year) {
    shell::Trap trap(shell::locationLabel("Form1", "PushButton7_Click"), ui);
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

    int line = 100;
    for (const roster::RosterBoxInfo& box : roster::kRosterBoxes) {
        trap(line, [&] { window.setBoxText(box.box, example.*box.member); });
        line += 2;
    }

    // The blank-row sweep: every row is examined once, in order; a blank row
    // is deleted, and the next move leaves the deleted row for the one after.
    trap(112, [&] { table.moveFirst(); });
    const int rowCount = table.recordCount();
    for (int r = 0; r < rowCount; ++r) {
        bool blank = true;
        trap(116, [&] {
            for (int f = 0; f < table.fieldCount() && blank && table.hasCurrentRow(); ++f)
                if (!roster::isBlankCell(table.value(f))) blank = false;
        });
        if (blank && table.hasCurrentRow()) trap(126, [&] { table.deleteCurrent(); });
        if (!table.isEOF()) trap(130, [&] { table.moveNext(); });
    }
    if (!table.isEOF() && !table.isBOF()) trap(134, [&] { table.moveFirst(); });

    line = 136;
    for (const roster::Player& player : example.players) {
        trap(line, [&] { table.addNew(); });
        for (int f = 0; f < roster::Player::kFieldCount; ++f)
            trap(line + 2 + 2 * f, [&] { table.setValue(f, player.field(f)); });
        line += 12;
    }
    trap(172, [&] { window.bindGrid(); });
}

}  // namespace kelvaron::mainwindow
