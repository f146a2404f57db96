#include <cstdio>

#include "shell/command_line.h"
#include "workbook/commands.h"

namespace kelvaron::workbook {

int runTemplateCommand(const std::vector<std::string>&) {
    std::fputs("kelvaron: template is not built yet\n", stderr);
    return shell::kExitFailure;
}

}  // namespace kelvaron::workbook
