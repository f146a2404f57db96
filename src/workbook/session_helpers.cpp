#include "workbook/session_helpers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QLocale>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "shell/user_interaction.h"

namespace kelvaron::workbook {

namespace {

ProcessLister g_lister;

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::vector<ProcessInfo> listProcesses() {
    if (g_lister) return g_lister();
    std::vector<ProcessInfo> processes;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string pidText = it->path().filename().string();
        if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos)
            continue;
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0) continue;
        ProcessInfo info;
        info.pid = std::stoi(pidText);
        info.uid = st.st_uid;
        info.name = readWhole(it->path() / "comm");
        while (!info.name.empty() && (info.name.back() == '\n' || info.name.back() == '\0'))
            info.name.pop_back();
        // The state follows the name in parentheses: Z (zombie) or X (dead)
        // is a process that has ended and is only waiting for its parent.
        const std::string stat = readWhole(it->path() / "stat");
        const std::size_t close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size())
            info.ended = stat[close + 2] == 'Z' || stat[close + 2] == 'X';
        info.command = readWhole(it->path() / "cmdline");
        for (char& ch : info.command)
            if (ch == '\0') ch = ' ';
        processes.push_back(std::move(info));
    }
    return processes;
}

void setProcessLister(ProcessLister lister) { g_lister = std::move(lister); }

bool isSpreadsheetProcess(const ProcessInfo& process) {
    const std::string& name = process.name;
    const std::string& command = process.command;
    if (command.find("--headless") != std::string::npos) return false;
    if (name == "gnumeric" || name == "localc") return true;
    if (name == "soffice.bin" || name == "soffice" || name == "libreoffice") {
        // An office suite window: Calc, or the start centre from which a
        // spreadsheet may be open.
        return true;
    }
    return false;
}

bool isOtherSpreadsheetRunning() {
    try {
        const unsigned me = ::getuid();
        for (const ProcessInfo& process : listProcesses())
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

bool warnIfSpreadsheetRunning() {
    if (!isOtherSpreadsheetRunning()) return false;
    const int answer =
        shell::userInteraction().messageBox(spreadsheetRunningQuestion(), shell::kYesNo);
    return answer != shell::kResultYes;
}

}  // namespace kelvaron::workbook
