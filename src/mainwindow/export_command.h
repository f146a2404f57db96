#pragma once
// Export Players…: the players of the grid written to a CSV file of our five
// headings (UTF-8), which Import Players… and spreadsheets read back.

#include <QString>

#include "mainwindow/roster_window.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

// Asks for the file name (".csv" is added when it has no extension), writes
// the file whole or not at all and says how many players went out.
void exportPlayers(RosterWindow& window, shell::UserInteraction& ui);

}  // namespace kelvaron::mainwindow
