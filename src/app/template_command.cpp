// kelvaron template --output FILE.xls: writes the built-in template workbook
// unchanged, so a designer can restyle it in a spreadsheet program.

#include <QString>
#include <cstdio>
#include <exception>

#include "app/arguments.h"
#include "app/commands.h"
#include "shell/file_helpers.h"
#include "workbook/template_resource.h"

namespace kelvaron::app {

namespace {

const char* const kTemplateUsage = "Usage: kelvaron template --output FILE.xls\n";

int usageError(const std::string& reason) {
    std::fprintf(stderr, "kelvaron template: %s\n%s", reason.c_str(), kTemplateUsage);
    return kExitUsage;
}

}  // namespace

int runTemplateCommand(const std::vector<std::string>& args) {
    std::string output;
    try {
        const Arguments arguments(args, {{"--output", true, "-o"}});
        if (arguments.helpRequested()) {
            std::fputs(kTemplateUsage, stdout);
            return kExitOk;
        }
        if (!arguments.has("--output")) return usageError("missing --output FILE.xls");
        output = *arguments.value("--output");
        if (!hasExtension(output, "xls"))
            return usageError("--output takes a .xls file (an Excel 97-2003 workbook), not " +
                              output);
    } catch (const UsageError& e) {
        return usageError(e.what());
    }

    try {
        // Written beside the target and renamed over it: the file is either
        // the whole template or left as it was.
        shell::WriteBytesToFile(workbook::builtInTemplateBytes(), QString::fromStdString(output),
                                /*syncToDisk=*/true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvaron template: %s\n", e.what());
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace kelvaron::app
