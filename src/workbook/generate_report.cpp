#include "workbook/generate_report.h"

#include <stdexcept>

#include "shell/error_trap.h"

namespace kelvaron::workbook {

void GenerateReport0(roster::RosterWindow&, PreviewTarget&) {
    shell::Trap trap(shell::locationLabel("Invoice", "GenerateReport0"));
    trap(104, [] { throw std::runtime_error("The generation is not built yet"); });
}

void PushButton22_Click(roster::RosterWindow& mainWindow, PreviewTarget& preview) {
    GenerateReport0(mainWindow, preview);
}

}  // namespace kelvaron::workbook
