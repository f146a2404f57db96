// Opens the template as a peer spreadsheet program re-saved it and saves it
// again with the engine, for the peer readers to check:
//   template_resave INPUT.xls OUTPUT.xls

#include <cstdio>
#include <exception>

#include "spreadsheet/biff8.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("Usage: template_resave INPUT.xls OUTPUT.xls\n", stderr);
        return 2;
    }
    try {
        namespace biff8 = kelvaron::spreadsheet::biff8;
        biff8::saveWorkbookFile(biff8::loadWorkbookFile(argv[1]), argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "template_resave: %s\n", e.what());
        return 1;
    }
    return 0;
}
