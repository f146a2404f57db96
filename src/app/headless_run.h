#pragma once
// What the headless commands share around a generation: the application
// object, one roster generated in a private scratch folder and its outputs
// written, and the text of what went wrong.

#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "app/headless_outputs.h"
#include "roster/roster.h"
#include "roster/roster_files.h"
#include "shell/context.h"
#include "shell/error_trap.h"
#include "workbook/generation.h"

class QCoreApplication;

namespace kelvaron::app {

// True when `outputs` need Qt Gui and its fonts: a picture or a PDF.
bool needsDrawing(const HeadlessOutputs& outputs);

// For the life of a headless command, on the main thread before any other
// thread starts: the application object (a QGuiApplication on the
// offscreen platform, unless one is named, when the command draws; else a
// QCoreApplication), Qt's notes to stderr (less the one about
// XDG_RUNTIME_DIR).
class HeadlessSession {
  public:
    explicit HeadlessSession(bool drawing);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// What a headless command talks to, made once at its start: the user's
// settings store, notices and questions answered on stderr (nothing of a
// headless run asks or shows anything; should a notice still come, it goes
// to stderr and a question takes its default answer), no printer, the
// machine's processes and clock, the built-in template.
class HeadlessContext {
  public:
    HeadlessContext() : context_{settings_, interaction_, printDialog_} {}
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;
    const shell::Context& get() const { return context_; }

  private:
    shell::FileSettingsStore settings_;
    shell::StderrUserInteraction interaction_;
    shell::NoPrintDialog printDialog_;
    shell::Context context_;
};

// "description (in <label> at line N)", as a headless command prints a failed step.
QString trapReportText(const shell::TrapReport& report);

// The description of a failure for the user; for running out of memory,
// that it did.
QString failureText(const std::exception& e);

// Prints `line` on stderr as a message of the program: its own line breaks
// kept, any other control character escaped, a sane length.
void printLine(const QString& line);

// What was read from a roster file: its first line, the columns indented below it.
QString importSummaryText(const roster::ImportSummary& summary);

struct HeadlessFailure {
    QString file;    // the file the failure is about
    QString reason;  // what went wrong, for the user
    // The failed steps when the generation itself failed, in order.
    std::vector<shell::TrapReport> steps;
};

// One roster through the stages: the workbook filled in memory, the picture
// laid out when one is wanted, the outputs written straight from them (each
// whole or not at all); nothing goes through the temporary folder. Returns
// what went wrong, if anything. Runs on several threads at once are safe
// once the session exists.
std::optional<HeadlessFailure> generateAndWrite(const roster::Roster& roster,
                                                const HeadlessOutputs& outputs,
                                                const workbook::GenerationOptions& options);

}  // namespace kelvaron::app
