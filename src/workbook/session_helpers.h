#pragma once
// The warning before a generation when another spreadsheet program is
// running.

#include <QString>

#include "shell/process_list.h"
#include "shell/user_interaction.h"

namespace kelvaron::workbook {

using shell::ProcessInfo;

// True when the process is a spreadsheet program a person may have open
// (Calc of an office suite, Gnumeric ...); headless converters do not count.
bool isSpreadsheetProcess(const ProcessInfo& process);

// True when another spreadsheet program of this user is among `processes`.
// Any failure reading the process list counts as "not running".
bool isOtherSpreadsheetRunning(const shell::ProcessLister& processes);

// Asks `ui` whether to proceed when a spreadsheet program is running.
// Returns true when the generation must not start (the user answered No).
bool warnIfSpreadsheetRunning(const shell::ProcessLister& processes, shell::UserInteraction& ui);

// The text of that question.
QString spreadsheetRunningQuestion();

}  // namespace kelvaron::workbook
