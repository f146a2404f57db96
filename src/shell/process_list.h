#pragma once
// The processes of the machine, as /proc lists them.

#include <functional>
#include <string>
#include <vector>

namespace kelvaron::shell {

// One process of the process list.
struct ProcessInfo {
    int pid = 0;
    unsigned uid = 0;
    std::string name;     // the executable's short name (comm)
    std::string command;  // the command line, arguments separated by blanks
    bool ended = false;   // the process has ended and waits for its parent (a zombie)
};

// Where a caller gets the process list from: systemProcesses, or a list of
// the caller's own.
using ProcessLister = std::function<std::vector<ProcessInfo>()>;

// The processes running now; a process that cannot be read is left out.
std::vector<ProcessInfo> systemProcesses();

}  // namespace kelvaron::shell
