#include "mainwindow/example_command.h"

#include <algorithm>

#include "mainwindow/form1_reports.h"
#include "roster/example_roster.h"
#include "roster/roster_persistence.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

namespace Procedure = reports::Procedure;
namespace Step = reports::Step;

void loadExampleRoster(RosterWindow& window, shell::UserInteraction& ui, int year) {
    reports::Trap<Procedure::ExampleButton> trap(ui);
    PlayerGridModel& players = window.playerModel();
    const roster::Roster example = roster::exampleRoster(year);
    // Every row is stored and read back at the next start: the list grows
    // no longer than that.
    const qsizetype rows =
        std::ranges::count_if(players.players(),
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
        trap(Step::RemoveBlankRows, [&] { players.removePlayers(first, r - first + 1); });
        r = first - 1;
    }

    // The example players follow; the last one appended is the current row.
    for (int p = 0; p < static_cast<int>(example.players.size()); ++p) {
        const roster::Player& player = example.players[static_cast<std::size_t>(p)];
        trap(Step::AddExamplePlayer, p, [&] {
            players.insertPlayers(players.playerCount(), {player});
            window.setCurrentRow(players.playerCount() - 1);
        });
    }
}

}  // namespace kelvaron::mainwindow
