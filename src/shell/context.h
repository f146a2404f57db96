#pragma once
// What the running program talks to outside itself, built once where the
// program starts (the desktop, each headless command) and passed to the
// windows, the commands and the helpers that need it. Tests build one of
// doubles.

#include <QDate>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "shell/print_dialog.h"
#include "shell/process_list.h"
#include "shell/settings_store.h"
#include "shell/user_interaction.h"

namespace kelvaron::shell {

struct Context {
    // The template and today's date are the built-in template and the
    // system's date until set.
    Context(SettingsStore& settingsStore, UserInteraction& userInteraction,
            PrintDialog& printDialogToUse, ProcessLister processList = systemProcesses)
        : settings(settingsStore),
          interaction(userInteraction),
          printDialog(printDialogToUse),
          processes(std::move(processList)) {}

    // Where the roster and the program's other values are kept.
    SettingsStore& settings;
    // Message boxes, questions and file dialogs.
    UserInteraction& interaction;
    // The print dialog of Print….
    PrintDialog& printDialog;
    // The processes of the machine (the warning before a generation).
    ProcessLister processes;
    // The template workbook's bytes; empty: the template built into the
    // program. They must outlive the context's use.
    std::span<const std::uint8_t> templateBytes;
    // Today's date (birth dates in the future, two-digit years, the example
    // team's birth dates).
    std::function<QDate()> today = [] { return QDate::currentDate(); };
};

}  // namespace kelvaron::shell
