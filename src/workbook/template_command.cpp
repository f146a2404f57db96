// kelvaron template --output FILE.xls: writes the built-in template workbook
// unchanged, so a designer can restyle it in a spreadsheet program.

#include <QString>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "shell/command_line.h"
#include "shell/file_helpers.h"
#include "workbook/commands.h"
#include "workbook/template_resource.h"

namespace kelvaron::workbook {

namespace {

const char* const kTemplateUsage = "Usage: kelvaron template --output FILE.xls\n";

int usageError(const std::string& reason) {
    std::fprintf(stderr, "kelvaron template: %s\n%s", reason.c_str(), kTemplateUsage);
    return shell::kExitUsage;
}

}  // namespace

int runTemplateCommand(const std::vector<std::string>& args) {
    std::optional<std::string> output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string> value;
        if (arg == "--output" || arg == "-o") {
            if (i + 1 >= args.size()) return usageError("--output needs a file name");
            value = args[++i];
        } else if (arg.rfind("--output=", 0) == 0) {
            value = arg.substr(9);
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kTemplateUsage, stdout);
            return shell::kExitOk;
        } else if (!arg.empty() && arg[0] == '-') {
            return usageError("unknown option " + arg);
        } else {
            return usageError("unexpected argument " + arg);
        }
        if (output) return usageError("--output given twice");
        if (value->empty()) return usageError("--output needs a file name");
        output = value;
    }
    if (!output) return usageError("missing --output FILE.xls");

    try {
        // Written beside the target and renamed over it: the file is either
        // the whole template or left as it was.
        shell::WriteBytesToFile(templateBytes(), QString::fromStdString(*output), /*syncToDisk=*/true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvaron template: %s\n", e.what());
        return shell::kExitFailure;
    }
    return shell::kExitOk;
}

}  // namespace kelvaron::workbook
