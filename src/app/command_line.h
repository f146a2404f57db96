#pragma once
// Picks the desktop program or a headless command from the command line.

namespace kelvaron::app {

int runCommandLine(int argc, char** argv);

}  // namespace kelvaron::app
