#pragma once
// Load Sample/Example Data: the example team in the roster boxes, blank
// player rows swept away and the three example players appended.

#include "mainwindow/roster_window.h"
#include "shell/user_interaction.h"

namespace kelvaron::mainwindow {

// The birth dates count back from `currentYear`; `ui` shows what is refused
// and the error reports.
void loadExampleRoster(RosterWindow& window, shell::UserInteraction& ui, int currentYear);

}  // namespace kelvaron::mainwindow
