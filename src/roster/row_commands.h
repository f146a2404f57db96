#pragma once
// The player grid's row commands: Delete Selected Row, Insert Below Selected
// Row and Delete All. Each asks first (title "Question", Yes/No with No as the
// default) and reports its failures through the error trap.

#include "roster/roster_window.h"

namespace kelvaron::roster {

// Delete Selected Row.
void PushButton1_Click(RosterWindow& window);
// Insert Below Selected Row.
void PushButton2_Click(RosterWindow& window);
// Delete All.
void PushButton3_Click(RosterWindow& window);

}  // namespace kelvaron::roster
