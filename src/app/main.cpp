// Kelvaron: the desktop program, or a headless command when one is named.
//
//   kelvaron                     the desktop program
//   kelvaron template --output FILE.xls
//   kelvaron generate ...        see `kelvaron --help`

#include "app/command_line.h"

int main(int argc, char** argv) { return kelvaron::app::runCommandLine(argc, argv); }
