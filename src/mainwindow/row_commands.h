#pragma once
// The player grid's row commands: Delete Selected Row, Insert Below Selected
// Row and Delete All. Each asks first (title "Question", Yes/No with No as the
// default) and reports its failures through the error trap.

#include "mainwindow/roster_window.h"

namespace kelvaron::mainwindow {

// Delete Selected Row.
void deleteSelectedRow(RosterWindow& window);
// Insert Below Selected Row.
void insertRowBelowSelection(RosterWindow& window);
// Delete All.
void deleteAllRows(RosterWindow& window);

}  // namespace kelvaron::mainwindow
