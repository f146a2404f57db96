#pragma once
// The headless commands. Each returns the process exit code (kExitOk,
// kExitFailure, kExitUsage) and says what went wrong on stderr.

#include <string>
#include <vector>

#include "shell/context.h"

namespace kelvaron::app {

// kelvaron generate ...: fills the roster workbook without a window.
int runGenerateCommand(const std::vector<std::string>& args);
// The same talking to `context` (its settings store, clock and template)
// instead of the user's store, the system's clock and the built-in template.
int runGenerateCommand(const std::vector<std::string>& args, const shell::Context& context);
// kelvaron batch --output-dir DIR ... ROSTER...: one workbook per roster file.
int runBatchCommand(const std::vector<std::string>& args);
// kelvaron template --output FILE.xls: writes the built-in template unchanged.
int runTemplateCommand(const std::vector<std::string>& args);

}  // namespace kelvaron::app
