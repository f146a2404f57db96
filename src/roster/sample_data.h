#pragma once
// Load Sample/Example Data: fills the roster boxes with an example team,
// sweeps blank player rows away and appends three example players.

#include <QDate>
#include <QString>
#include <functional>

#include "roster/roster_window.h"

namespace kelvaron::roster {

// This system's short date format; the spreadsheet engine's typed input
// recognises the same format.
QString shortDateText(const QDate& date);

// The clock that gives the current year; tests replace it. An empty function
// restores the system clock.
void setCurrentYearClock(std::function<int()> clock);
int currentYear();

// Load Sample/Example Data with the current year of the clock.
void PushButton7_Click(RosterWindow& window);
// The same with an explicit current year.
void PushButton7_Click(RosterWindow& window, int currentYear);

}  // namespace kelvaron::roster
