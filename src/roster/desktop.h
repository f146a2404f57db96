#pragma once
// The desktop program: start-up of the main window and the event loop.

namespace kelvaron::roster {

// Runs the desktop program; returns the process exit code. Without a display
// it says so on stderr and returns non-zero.
int runDesktop(int argc, char** argv);

}  // namespace kelvaron::roster
