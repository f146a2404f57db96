#include "mainwindow/example_command.h"

#include <algorithm>

#include "roster/example_roster.h"
#include "roster/roster_persistence.h"
#include "shell/error_trap.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

void loadExampleRoster(RosterWindow& window) { loadExampleRoster(window, roster::currentYear()); }

void loadExampleRoster(RosterWindow& window, int year) {
    shell::Trap trap(shell::locationLabel("Form1", "PushButton7_Click"));
    PlayerGridModel& players = window.playerModel();
    const roster::Roster example = roster::exampleRoster(year);
    // Every row is stored and read back at the next start: the list grows
    // no longer than that.
    const qsizetype rows =
        std::ranges::count_if(players.players(),
                              [](const roster::Player& p) { return !roster::isBlankPlayer(p); }) +
        static_cast<qsizetype>(example.players.size());
    if (rows > roster::kMaxPlayerRows) {
        shell::userInteraction().messageBox(roster::tooManyRowsMessage(rows),
                                            shell::kIconWarning | shell::kOkOnly);
        return;
    }

    int line = 100;
    for (const roster::RosterBoxInfo& box : roster::kRosterBoxes) {
        trap(line, [&] { window.setBoxText(box.box, example.*box.member); });
        line += 2;
    }

    // The blank rows go, each run of them at once; the filled rows keep their order.
    for (int r = players.playerCount() - 1; r >= 0;) {
        if (!roster::isBlankPlayer(players.players()[static_cast<std::size_t>(r)])) {
            --r;
            continue;
        }
        int first = r;
        while (first > 0 &&
               roster::isBlankPlayer(players.players()[static_cast<std::size_t>(first - 1)]))
            --first;
        trap(126, [&] { players.removePlayers(first, r - first + 1); });
        r = first - 1;
    }

    // The example players follow; the last one appended is the current row.
    line = 136;
    for (const roster::Player& player : example.players) {
        trap(line, [&] {
            players.insertPlayers(players.playerCount(), {player});
            window.setCurrentRow(players.playerCount() - 1);
        });
        line += 12;
    }
}

}  // namespace kelvaron::mainwindow
