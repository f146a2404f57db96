#pragma once
// Contexts of test doubles, for the windows, commands and helpers that take
// a shell::Context: the interaction and the print dialog record what
// happened, the settings stay in memory, the process list is what
// `processes` gives (no program by default; a window built with the context
// sees a later change too), the template is the built-in one and today is
// the system's date unless a test sets `context.templateBytes` or
// `context.today` before handing the context over.

#include <vector>

#include "fake_print_dialog.h"
#include "fake_user_interaction.h"
#include "recording_settings_store.h"
#include "shell/context.h"

namespace kelvaron::test {

// A process list of no program.
inline std::vector<shell::ProcessInfo> noProcesses() { return {}; }

// A context over a store and an interaction the test owns.
struct ContextOver {
    ContextOver(shell::SettingsStore& store, shell::UserInteraction& ui)
        : context{store, ui, printer, [this] { return processes(); }} {}
    ContextOver(const ContextOver&) = delete;
    ContextOver& operator=(const ContextOver&) = delete;
    operator const shell::Context&() const { return context; }

    FakePrintDialog printer;
    shell::ProcessLister processes = noProcesses;
    shell::Context context;
};

class TestContext {
  public:
    TestContext() = default;
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;
    operator const shell::Context&() const { return context; }

    FakeUserInteraction ui;
    RecordingSettingsStore store;
    FakePrintDialog printer;
    shell::ProcessLister processes = noProcesses;
    shell::Context context{store, ui, printer, [this] { return processes(); }};
};

}  // namespace kelvaron::test
