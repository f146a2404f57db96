#pragma once
// What the headless commands share around a generation: the process set up
// for drawing without a display, one roster generated in a private scratch
// folder and its outputs written, and the text of what went wrong.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "app/headless_outputs.h"
#include "roster/roster.h"
#include "roster/roster_files.h"
#include "shell/error_trap.h"
#include "workbook/generation.h"

namespace kelvaron::app {

// True when `outputs` need Qt Gui and its fonts: a picture or a PDF.
bool needsDrawing(const HeadlessOutputs& outputs);

// For the life of a headless command: Qt's notes to stderr (less the one
// about XDG_RUNTIME_DIR), notices and questions answered on stderr, and an
// application object on this thread when there is none yet. With `drawing`
// it is a QGuiApplication on the offscreen platform (unless one is named),
// made here on the main thread before any worker draws; without, a
// QCoreApplication, which starts several times faster.
class HeadlessSession {
  public:
    // Without `startNow` the application object waits for startApplication:
    // a roster can then be generated on another thread meanwhile.
    explicit HeadlessSession(bool drawing, bool startNow = true);
    ~HeadlessSession();
    // Makes the application object, when there is none yet.
    void startApplication();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// "description (in <label> at line N)", as a headless command prints a failed step.
QString trapReportText(const shell::TrapReport& report);

// What was read from a roster file: its first line, the columns indented below it.
QString importSummaryText(const roster::ImportSummary& summary);

struct HeadlessFailure {
    QString file;    // the file the failure is about
    QString reason;  // what went wrong, for the user
    // The failed steps when the generation itself failed, in order.
    std::vector<shell::TrapReport> steps;
};

// One roster generated in a private folder inside the temporary folder and
// its outputs written, in two stages: the workbook, which needs no
// application object and draws nothing (any thread, also while the main
// thread starts Qt Gui), then the picture's layout and the files (a thread
// that may draw). The folder goes with everything in it at the end of
// finish, or with the run, so runs side by side never read each other's
// files. Runs on several threads at once are safe.
class HeadlessRun {
  public:
    // Generates the workbook of `roster`, which must outlive the run.
    // `options` come from generationOptionsFor(outputs), made once where
    // many rosters share them.
    HeadlessRun(const roster::Roster& roster, const HeadlessOutputs& outputs,
                const workbook::GenerationOptions& options);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Lays out the picture when one is wanted and writes the outputs, each
    // whole or not at all; what went wrong otherwise.
    std::optional<HeadlessFailure> finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Both stages of a HeadlessRun on this thread.
std::optional<HeadlessFailure> generateAndWrite(const roster::Roster& roster,
                                                const HeadlessOutputs& outputs,
                                                const workbook::GenerationOptions& options);

// Says that a headless command's end is the process's end (main sets it).
void setCommandEndsProcess(bool ends);

// The exit code of a command whose files are all written and closed. When
// the command ends the process, the process ends here with `code`, without
// freeing what the command built: for a long roster, freeing the model
// takes longer than the workbook's writing. Otherwise, and in the
// sanitizer builds (whose leak check wants everything freed), returns `code`.
int endOfCommand(int code);

}  // namespace kelvaron::app
