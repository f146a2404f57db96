#pragma once
// The warning before a generation when another spreadsheet program is
// running.

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace kelvaron::workbook {

// One process of the process list.
struct ProcessInfo {
    int pid = 0;
    unsigned uid = 0;
    std::string name;     // the executable's short name (comm)
    std::string command;  // the command line, arguments separated by blanks
    bool ended = false;   // the process has ended and waits for its parent (a zombie)
};

// The processes of the machine; tests install their own list.
using ProcessLister = std::function<std::vector<ProcessInfo>()>;
std::vector<ProcessInfo> listProcesses();
void setProcessLister(ProcessLister lister);  // empty restores the real list

// True when the process is a spreadsheet program a person may have open
// (Calc of an office suite, Gnumeric ...); headless converters do not count.
bool isSpreadsheetProcess(const ProcessInfo& process);

// True when another spreadsheet program of this user is running. Any failure
// reading the process list counts as "not running".
bool isOtherSpreadsheetRunning();

// Asks whether to proceed when a spreadsheet program is running. Returns
// true when the generation must not start (the user answered No).
bool warnIfSpreadsheetRunning();

// The text of that question.
QString spreadsheetRunningQuestion();

}  // namespace kelvaron::workbook
