#include "app/headless_run.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/gui_module.h"
#include "shell/user_interaction.h"
#include "workbook/scratch_files.h"

namespace kelvaron::app {

namespace {

// Qt's note that XDG_RUNTIME_DIR is unset says nothing about the run; every
// other message passes through.
void quietMessageHandler(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

bool needsDrawing(const HeadlessOutputs& outputs) {
    return !outputs.picture.isEmpty() || !outputs.pdf.isEmpty();
}

struct HeadlessSession::State {
    bool drawing = false;
    // Nothing of a headless run asks or shows anything; should a notice
    // still come, it goes to stderr and a question takes its default answer.
    shell::StderrUserInteraction interaction;
    std::unique_ptr<QCoreApplication> app;
};

HeadlessSession::HeadlessSession(bool drawing, bool startNow) : state_(std::make_unique<State>()) {
    state_->drawing = drawing;
    // The picture and the PDF are drawn with Qt Gui, on no display.
    if (drawing && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessageHandler);
    shell::setUserInteraction(&state_->interaction);
    if (startNow) startApplication();
}

void HeadlessSession::startApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "kelvaron";
    static char* argv[] = {name, nullptr};
    if (state_->drawing)
        state_->app = guiModule().makeGuiApplication(argc, argv);
    else
        state_->app = std::make_unique<QCoreApplication>(argc, argv);
}

HeadlessSession::~HeadlessSession() {
    shell::setUserInteraction(nullptr);
    qInstallMessageHandler(nullptr);
}

QString trapReportText(const shell::TrapReport& report) {
    return QStringLiteral("%1 (%2at line %3)")
        .arg(report.description, report.label)
        .arg(report.line);
}

QString importSummaryText(const roster::ImportSummary& summary) {
    QString text = summary.text();
    text.replace(QLatin1Char('\n'), QLatin1String("\n  "));
    return text;
}

struct HeadlessRun::State {
    const roster::Roster& roster;
    HeadlessOutputs outputs;
    std::optional<QTemporaryDir> folder;
    workbook::Generation generation;
    std::optional<HeadlessFailure> failure;

    // The failure of the generation's steps, named after the first output.
    HeadlessFailure generationFailure() {
        const QString& named = !outputs.workbook.isEmpty() ? outputs.workbook
                               : !outputs.pdf.isEmpty()    ? outputs.pdf
                                                           : outputs.picture;
        return HeadlessFailure{
            named,
            QStringLiteral("the generation failed: ") + generation.failures.front().description,
            std::move(generation.failures)};
    }
};

HeadlessRun::HeadlessRun(const roster::Roster& roster, const HeadlessOutputs& outputs,
                         const workbook::GenerationOptions& options)
    : state_(new State{roster, outputs, std::nullopt, {}, std::nullopt}) {
    state_->folder.emplace(workbook::temporaryFolder() + QStringLiteral("/kelvaron-XXXXXX"));
    if (!state_->folder->isValid()) {
        state_->failure =
            HeadlessFailure{workbook::temporaryFolder(), state_->folder->errorString(), {}};
        return;
    }
    workbook::GenerationOptions twoStages = options;
    twoStages.layOutLater = true;
    state_->generation = workbook::generateWorkbook(roster, state_->folder->path(), twoStages);
    if (!state_->generation.succeeded()) state_->failure = state_->generationFailure();
}

HeadlessRun::~HeadlessRun() = default;

std::optional<HeadlessFailure> HeadlessRun::finish() {
    State& s = *state_;
    if (!s.failure) {
        if (s.generation.savedWorkbook) guiModule().layOutPictureStrips(s.generation);
        if (!s.generation.succeeded())
            s.failure = s.generationFailure();
        else if (auto error = writeHeadlessOutputs(s.generation, s.roster, s.outputs))
            s.failure = HeadlessFailure{error->file, error->reason, {}};
    }
    s.folder.reset();
    return std::move(s.failure);
}

std::optional<HeadlessFailure> generateAndWrite(const roster::Roster& roster,
                                                const HeadlessOutputs& outputs,
                                                const workbook::GenerationOptions& options) {
    return HeadlessRun(roster, outputs, options).finish();
}

namespace {
std::atomic<bool> commandEndsProcess{false};
}

void setCommandEndsProcess(bool ends) { commandEndsProcess = ends; }

int endOfCommand(int code) {
#if defined(__SANITIZE_ADDRESS__)
    return code;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return code;
#endif
#endif
    if (!commandEndsProcess) return code;
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace kelvaron::app
