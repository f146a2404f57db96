#include "mainwindow/roster_window.h"

namespace kelvaron::mainwindow {

roster::Roster rosterOf(RosterWindow& window) {
    roster::Roster roster;
    for (const roster::RosterBoxInfo& box : roster::kRosterBoxes)
        roster.*box.member = window.boxText(box.box);
    roster.players = roster::playersOf(window.playerTable());
    return roster;
}

void showRoster(RosterWindow& window, const roster::Roster& roster) {
    for (const roster::RosterBoxInfo& box : roster::kRosterBoxes)
        window.setBoxText(box.box, roster.*box.member);
    window.replacePlayerTable(roster::tableOf(roster.players));
    window.bindGrid();
}

}  // namespace kelvaron::mainwindow
