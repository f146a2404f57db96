/*
 * Builds the process list by walking /proc, where each entry named only by digits is one process.
 * Its owner is the uid from stat() on that entry, its name the text of "comm", its ended state the
 * letter after the last ")" in "stat", and its command line the text of "cmdline" with the NUL
 * separators turned into blanks. An entry that stat() cannot read is skipped.
 */
#include "shell/process_list.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace kelvaron::shell {

namespace {

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::vector<ProcessInfo> systemProcesses() {
    std::vector<ProcessInfo> processes;
    std::error_code ec;
    // An error opening /proc or stepping through it ends the loop, and the processes gathered so
    // far are returned; no exception is thrown.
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
        // comm ends in a line feed, which is cut off here.
        while (!info.name.empty() && (info.name.back() == '\n' || info.name.back() == '\0'))
            info.name.pop_back();
        // The state follows the name in parentheses: Z (zombie) or X (dead)
        // is a process that has ended and is only waiting for its parent.
        const std::string stat = readWhole(it->path() / "stat");
        // The name inside the parentheses may itself contain ")", so the last one is searched: in
        // "42 (a) b) Z 1" the letter two places after it is 'Z'.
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

}  // namespace kelvaron::shell
