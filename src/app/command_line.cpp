#include "app/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/desktop.h"

namespace kelvaron::app {

namespace {

const char* const kUsage =
    "Usage:\n"
    "  kelvaron                      start the desktop program\n"
    "  kelvaron generate [--roster FILE.json | --roster FILE.csv | --sample | --saved]\n"
    "                    --output FILE.xls [--picture FILE.png|FILE.bmp]\n"
    "                                fill the roster workbook without a window\n"
    "  kelvaron template --output FILE.xls\n"
    "                                write the built-in template workbook unchanged\n"
    "  kelvaron --help | --version\n";

}  // namespace

int runCommandLine(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        const std::string& first = args.front();
        if (first == "--help" || first == "-h") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        }
        if (first == "--version") {
            std::printf("kelvaron %s\n", KELVARON_VERSION);
            return kExitOk;
        }
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (first == "generate") return runGenerateCommand(rest);
        if (first == "template") return runTemplateCommand(rest);
        if (!first.empty() && first[0] == '-') {
            std::fprintf(stderr, "kelvaron: unknown option %s\n%s", first.c_str(), kUsage);
            return kExitUsage;
        }
        std::fprintf(stderr, "kelvaron: unknown command %s\n%s", first.c_str(), kUsage);
        return kExitUsage;
    }
    return runDesktop(argc, argv);
}

}  // namespace kelvaron::app
