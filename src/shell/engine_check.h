#pragma once
// The start-up check that the spreadsheet engine can be started.

#include <QString>
#include <functional>

namespace kelvaron::shell {

class UserInteraction;

// The message shown when the engine cannot be started.
QString engineUnavailableMessage();

// Starts and releases an engine instance with `startEngine`, with all its
// failures suppressed. Returns true when it started; otherwise shows the
// message in `ui` (OK only, application title) and returns false: the caller then
// ends the program at once, saving nothing.
bool verifyEngineStarts(const std::function<void()>& startEngine, UserInteraction& ui);

}  // namespace kelvaron::shell
