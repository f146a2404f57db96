#pragma once
// Helpers around the spreadsheet engine that are not filling: the warning
// before a generation when another spreadsheet program is running, the save
// format, the locale's decimal separator, and the sheet picture export.

#include <functional>
#include <string>
#include <vector>

#include <QString>

namespace kelvaron::workbook {

// One process of the process list.
struct ProcessInfo {
    int pid = 0;
    unsigned uid = 0;
    std::string name;     // the executable's short name (comm)
    std::string command;  // the command line, arguments separated by blanks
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
bool IsExcelRunning();

// Asks whether to proceed when a spreadsheet program is running. Returns
// true when the generation must not start (the user answered No).
bool WarnIfExcelRunning();

// The text of that question.
QString spreadsheetRunningQuestion();

// The user locale's decimal separator: the second character of 0.5 formatted
// by the locale.
QChar GetDecimalSeparator();
// The text with every "." and every "," replaced by the locale's separator.
QString ConvertDecimal(const QString& text);
// The save format for an engine version text: 56 for 12 and later, -4143 below.
int fileFormatForVersion(const QString& version);

}  // namespace kelvaron::workbook
