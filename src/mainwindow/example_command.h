#pragma once
// Load Sample/Example Data: the example team in the roster boxes, blank
// player rows swept away and the three example players appended.

#include "mainwindow/roster_window.h"

namespace kelvaron::mainwindow {

// With the current year of the clock.
void loadExampleRoster(RosterWindow& window);
// With an explicit current year.
void loadExampleRoster(RosterWindow& window, int currentYear);

}  // namespace kelvaron::mainwindow
