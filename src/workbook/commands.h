#pragma once
// The headless commands.

#include <string>
#include <vector>

namespace kelvaron::workbook {

// kelvaron generate ...: fills the roster workbook without a window.
int runGenerateCommand(const std::vector<std::string>& args);
// kelvaron template --output FILE.xls: writes the built-in template unchanged.
int runTemplateCommand(const std::vector<std::string>& args);

}  // namespace kelvaron::workbook
