/*
 * Decides whether to warn before a generation. isOtherSpreadsheetRunning walks the lister's
 * processes, keeping only this user's other live ones, and tests each with isSpreadsheetProcess.
 * warnIfSpreadsheetRunning then asks the question through ui and turns the answer into whether to
 * stop.
 */
#include "workbook/session_helpers.h"

#include <unistd.h>

#include <QLocale>
#include <cmath>

#include "shell/user_interaction.h"

namespace kelvaron::workbook {

bool isSpreadsheetProcess(const ProcessInfo& process) {
    const std::string& name = process.name;
    const std::string& command = process.command;
    // "--headless" anywhere in the command line rules a process out even when its name matches.
    if (command.find("--headless") != std::string::npos) return false;
    if (name == "gnumeric" || name == "localc") return true;
    if (name == "soffice.bin" || name == "soffice" || name == "libreoffice") {
        // An office suite window: Calc, or the start centre from which a
        // spreadsheet may be open.
        return true;
    }
    return false;
}

bool isOtherSpreadsheetRunning(const shell::ProcessLister& processes) {
    try {
        const unsigned me = ::getuid();
        // The list is read once, and the first match ends the walk.
        for (const ProcessInfo& process : processes())
            if (process.uid == me && process.pid != ::getpid() && !process.ended &&
                isSpreadsheetProcess(process))
                return true;
    } catch (...) {
        // Failures mean no running instance was found.
    }
    return false;
}

QString spreadsheetRunningQuestion() {
    return QStringLiteral(
        "Excel may be open. It is recommended that you close Excel first.\r"
        "Use Ctrl+Alt+Del > Task Manager > EXCEL.EXE if necessary.\r\n\r\n"
        "Would you like to proceed anyway?");
}

bool warnIfSpreadsheetRunning(const shell::ProcessLister& processes, shell::UserInteraction& ui) {
    if (!isOtherSpreadsheetRunning(processes)) return false;
    const int answer = ui.messageBox(spreadsheetRunningQuestion(), shell::kYesNo);
    // Any answer other than kResultYes stops the generation.
    return answer != shell::kResultYes;
}

}  // namespace kelvaron::workbook
