#pragma once
// Picks the desktop program or a headless command from the command line.

namespace kelvaron::shell {

// Exit codes of the headless commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

int runCommandLine(int argc, char** argv);

}  // namespace kelvaron::shell
