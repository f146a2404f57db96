/*
 * Sets up and takes down what a headless command shares, then runs one roster through filling,
 * layout and writing. HeadlessSession's constructor installs a message handler and a stderr user
 * interaction, then makes the application object unless one already exists; its destructor
 * unregisters both. generateAndWrite fills the workbook, lays out the picture only when one is
 * asked for, and hands both to writeHeadlessOutputs. The remaining functions turn reports,
 * exceptions and import summaries into lines for stderr.
 */
#include "app/headless_run.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <new>

#include "shell/display_text.h"
#include "shell/user_interaction.h"
#include "workbook/picture_generation.h"

namespace kelvaron::app {

namespace {

// Qt's note that XDG_RUNTIME_DIR is unset says nothing about the run; every
// other message passes through.
void quietMessageHandler(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    // A plain substring match: any message containing that text is dropped, whatever its type.
    if (message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
    // The rest are formatted as Qt would and passed through terminalMessage before they reach
    // stderr.
    std::fprintf(stderr, "%s\n",
                 shell::terminalMessage(qFormatLogMessage(type, context, message))
                     .toLocal8Bit()
                     .constData());
}

}  // namespace

// A workbook alone gives false, so a QCoreApplication is enough and Qt Gui is not started.
bool needsDrawing(const HeadlessOutputs& outputs) {
    return !outputs.picture.isEmpty() || !outputs.pdf.isEmpty();
}

// The destructor's body runs before these members are destroyed, so the interaction is
// unregistered while it still exists.
struct HeadlessSession::State {
    // Nothing of a headless run asks or shows anything; should a notice
    // still come, it goes to stderr and a question takes its default answer.
    shell::StderrUserInteraction interaction;
    std::unique_ptr<QCoreApplication> app;
};

// The handler is installed first, so messages raised while the application object is being made
// are already filtered.
HeadlessSession::HeadlessSession(bool drawing) : state_(std::make_unique<State>()) {
    qInstallMessageHandler(quietMessageHandler);
    shell::setUserInteraction(&state_->interaction);
    // An application made beforehand is left as it is and `app` stays null; the handler and the
    // interaction are still installed.
    if (QCoreApplication::instance()) return;  // a test's application
    // Static, because Qt's application object keeps argc and argv and uses them for its whole
    // life.
    static int argc = 1;
    static char name[] = "kelvaron";
    static char* argv[] = {name, nullptr};
    if (drawing) {
        // The picture and the PDF are drawn with Qt Gui, on no display.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        state_->app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        state_->app = std::make_unique<QCoreApplication>(argc, argv);
    }
}

// Qt's default handler comes back and the interaction is cleared; the application object goes with
// `state_` afterwards.
HeadlessSession::~HeadlessSession() {
    shell::setUserInteraction(nullptr);
    qInstallMessageHandler(nullptr);
}

QString trapReportText(const shell::TrapReport& report) {
    return QStringLiteral("%1 (%2at line %3)")
        .arg(report.description, report.label)
        .arg(report.line);
}

// std::bad_alloc is singled out because its what() text says nothing useful to a user.
QString failureText(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr)
        return QStringLiteral(
            "Out of memory: the roster is too large for the memory of this "
            "machine");
    return QString::fromUtf8(e.what());
}

void printLine(const QString& line) {
    std::fprintf(stderr, "%s\n", shell::terminalMessage(line).toLocal8Bit().constData());
}

// A summary "Read 3 rows\nName: A" becomes "Read 3 rows\n  Name: A": every line after the first is
// indented two spaces.
QString importSummaryText(const roster::ImportSummary& summary) {
    QString text = summary.text();
    text.replace(QLatin1Char('\n'), QLatin1String("\n  "));
    return text;
}

std::optional<HeadlessFailure> generateAndWrite(const roster::Roster& roster,
                                                const HeadlessOutputs& outputs,
                                                const workbook::GenerationOptions& options) {
    workbook::Generation generation = workbook::fillWorkbook(roster, options);
    workbook::SheetPicture picture;
    // Layout is skipped after a failed generation and when no picture is asked for, leaving
    // `picture` empty.
    if (generation.succeeded() && !outputs.picture.isEmpty())
        picture = workbook::layOutPicture(generation);
    if (!generation.succeeded()) {
        // Named after the first output.
        const QString& named = !outputs.workbook.isEmpty() ? outputs.workbook
                               : !outputs.pdf.isEmpty()    ? outputs.pdf
                                                           : outputs.picture;
        return HeadlessFailure{
            named,
            QStringLiteral("the generation failed: ") + generation.failures.front().description,
            std::move(generation.failures)};
    }
    // A failure while writing carries no steps, since the generation itself succeeded.
    if (auto error = writeHeadlessOutputs(generation, picture, roster, outputs))
        return HeadlessFailure{error->file, error->reason, {}};
    return std::nullopt;
}

}  // namespace kelvaron::app
