// Kelvaron: the desktop program, or a headless command when one is named.
//
//   kelvaron                     the desktop program
//   kelvaron template --output FILE.xls
//   kelvaron generate ...        see `kelvaron --help`

#include "app/command_line.h"
#include "app/headless_run.h"

int main(int argc, char** argv) {
    // A headless command may end the process as soon as its files are written.
    kelvaron::app::setCommandEndsProcess(true);
    return kelvaron::app::runCommandLine(argc, argv);
}
