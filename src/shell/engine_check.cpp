/*
 * Checks at start-up that the spreadsheet engine can be started and, when it cannot, shows a fixed
 * help message.
 */
#include "shell/engine_check.h"

#include "shell/user_interaction.h"

namespace kelvaron::shell {

QString engineUnavailableMessage() {
    // Paragraphs are separated by a blank line written as CR LF CR LF.
    const QString gap = QStringLiteral("\r\n\r\n");
    return QStringLiteral("Error 842001. A normal instance of Excel could not be created.") + gap +
           QStringLiteral("1. Please make sure Excel is installed on this computer.") + gap +
           QStringLiteral(
               "2. Please open Excel normally and make sure a blank spreadsheet opens "
               "immediately without any interrupting window (such as an Excel file "
               "recovery window).") +
           gap +
           QStringLiteral(
               "3. Please make sure that when you double-click on a XLS or XLSX file that "
               "Excel opens normally without any interrupting messages.") +
           gap +
           QStringLiteral(
               "4. All versions of Excel are supported by this software except for the rare "
               "Excel Starter and Student editions.");
}

bool verifyEngineStarts(const std::function<void()>& startEngine, UserInteraction& ui) {
    bool started = false;
    try {
        startEngine();
        // This is set only once startEngine has returned, so any throw leaves it false.
        started = true;
    } catch (...) {
        // Any failure means no instance could be created.
    }
    if (started) return true;
    // The box is shown outside the try block, so a failure of the box itself is not swallowed.
    ui.messageBox(engineUnavailableMessage(), kOkOnly);
    return false;
}

}  // namespace kelvaron::shell
