#pragma once
// The desktop program: the main window, the preview window, and the wiring
// of Start Creating Template between them.

namespace kelvaron::app {

// Runs the desktop program; returns the process exit code. Without a display
// it says so on stderr and returns non-zero.
int runDesktop(int argc, char** argv);

}  // namespace kelvaron::app
