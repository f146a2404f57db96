/*
 * Defines the three row-command click handlers, each taking the roster window.
 */
#include "roster/row_commands.h"

namespace kelvaron::roster {

void PushButton1_Click(RosterWindow&) {}
void PushButton2_Click(RosterWindow&) {}
void PushButton3_Click(RosterWindow&) {}

}  // namespace kelvaron::roster
