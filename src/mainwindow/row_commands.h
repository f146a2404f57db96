#pragma once
// The player grid's row commands: Delete Selected Row, Insert Below Selected
// Row and Delete All. Each asks first (title "Question", Yes/No with No as the
// default) and reports its failures through the error trap, both in `ui`.

#include "mainwindow/roster_window.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

// Delete Selected Row.
void deleteSelectedRow(RosterWindow& window, shell::UserInteraction& ui);
// Insert Below Selected Row.
void insertRowBelowSelection(RosterWindow& window, shell::UserInteraction& ui);
// Delete All.
void deleteAllRows(RosterWindow& window, shell::UserInteraction& ui);

}  // namespace kelvaron::mainwindow
