#include "workbook/headless.h"

#include <cstdio>

#include <QtGlobal>

#include "roster/roster_persistence.h"
#include "shell/error_trap.h"
#include "shell/settings_store.h"

namespace kelvaron::workbook {

namespace {

// Qt's note that XDG_RUNTIME_DIR is unset says nothing about the run; every
// other message passes through.
void quietMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

HeadlessSession::HeadlessSession() {
    shell::setUserInteraction(this);
    qInstallMessageHandler(quietMessageHandler);
}

HeadlessSession::~HeadlessSession() {
    qInstallMessageHandler(nullptr);
    shell::setUserInteraction(nullptr);
}

int HeadlessSession::messageBox(const QString& text, int style, const QString& title) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "kelvaron: %s\n", shown.toLocal8Bit().constData());
    if (title == QStringLiteral("Application Error")) {
        if (reports_++ == 0) firstReport_ = shown.section(QLatin1Char('\n'), 0, 0);
    }
    if ((style & 0x0F) == shell::kYesNo)
        return (style & shell::kDefaultButton2) ? shell::kResultNo : shell::kResultYes;
    return shell::kResultOk;
}

}  // namespace kelvaron::workbook

namespace kelvaron::workbook {

std::optional<QString> loadSavedRoster(roster::RosterData& data) {
    // The same steps as the main window's load, reported through this run's
    // interaction: a failing step fails the run.
    shell::Trap trap(shell::locationLabel("Form1", "Form_Load"));
    roster::LoadRoster(data, shell::settingsStore(), trap);
    if (trap.failures() > 0) return QStringLiteral("the saved roster could not be read");
    return std::nullopt;
}

}  // namespace kelvaron::workbook
