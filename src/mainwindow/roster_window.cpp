/*
 * Converts between a Roster and what a RosterWindow shows; both functions walk kRosterBoxes, whose
 * member pointers pair each box with its Roster field.
 */
#include "mainwindow/roster_window.h"

namespace kelvaron::mainwindow {

roster::Roster rosterOf(RosterWindow& window) {
    roster::Roster roster;
    for (const roster::RosterBoxInfo& box : roster::kRosterBoxes)
        roster.*box.member = window.boxText(box.box);
    roster.players = window.players();
    return roster;
}

void showRoster(RosterWindow& window, const roster::Roster& roster) {
    for (const roster::RosterBoxInfo& box : roster::kRosterBoxes)
        window.setBoxText(box.box, roster.*box.member);
    window.playerModel().setPlayers(roster.players);
    // An empty player list leaves no row current; otherwise row 0 is.
    window.setCurrentRow(roster.players.empty() ? -1 : 0);
}

}  // namespace kelvaron::mainwindow
