#include "app/headless_run.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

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

// Nothing of a headless run asks or shows anything; should a notice still
// come, it goes to stderr and a question takes its default answer.
class StderrInteraction : public shell::UserInteraction {
  public:
    int messageBox(const QString& text, int style, const QString&) override {
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "kelvaron: %s\n", shown.toLocal8Bit().constData());
        if ((style & 0x0F) == shell::kYesNo)
            return (style & shell::kDefaultButton2) ? shell::kResultNo : shell::kResultYes;
        return shell::kResultOk;
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    void processEvents() override {}
};

}  // namespace

bool needsDrawing(const HeadlessOutputs& outputs) {
    return !outputs.picture.isEmpty() || !outputs.pdf.isEmpty();
}

struct HeadlessSession::State {
    StderrInteraction interaction;
    std::unique_ptr<QCoreApplication> app;
};

HeadlessSession::HeadlessSession(bool drawing) : state_(std::make_unique<State>()) {
    // The picture and the PDF are drawn with Qt Gui, on no display.
    if (drawing && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessageHandler);
    shell::setUserInteraction(&state_->interaction);
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "kelvaron";
        static char* argv[] = {name, nullptr};
        if (drawing)
            state_->app = std::make_unique<QGuiApplication>(argc, argv);
        else
            state_->app = std::make_unique<QCoreApplication>(argc, argv);
    }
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

std::optional<HeadlessFailure> generateAndWrite(const roster::Roster& roster,
                                                const HeadlessOutputs& outputs,
                                                const workbook::GenerationOptions& options) {
    QTemporaryDir runFolder(workbook::temporaryFolder() + QStringLiteral("/kelvaron-XXXXXX"));
    if (!runFolder.isValid())
        return HeadlessFailure{workbook::temporaryFolder(), runFolder.errorString(), {}};
    workbook::Generation generation = workbook::generateRoster(roster, runFolder.path(), options);
    if (!generation.succeeded()) {
        const QString& named = !outputs.workbook.isEmpty() ? outputs.workbook
                               : !outputs.pdf.isEmpty()    ? outputs.pdf
                                                           : outputs.picture;
        return HeadlessFailure{
            named,
            QStringLiteral("the generation failed: ") + generation.failures.front().description,
            std::move(generation.failures)};
    }
    if (auto error = writeHeadlessOutputs(generation, roster, outputs))
        return HeadlessFailure{error->file, error->reason, {}};
    return std::nullopt;
}

}  // namespace kelvaron::app
