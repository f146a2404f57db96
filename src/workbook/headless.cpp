#include "workbook/headless.h"

#include <cstdio>

namespace kelvaron::workbook {

HeadlessSession::HeadlessSession() { shell::setUserInteraction(this); }

HeadlessSession::~HeadlessSession() { shell::setUserInteraction(nullptr); }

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

std::optional<QString> loadSavedRoster(roster::RosterData&) {
    return QStringLiteral("reading the saved roster is not built yet");
}

}  // namespace kelvaron::workbook
