/*
 * Default answers for interactions without dialogs, a stderr interaction for runs with no one to
 * ask, and the save-target question built on top of any interaction.
 */
#include "shell/user_interaction.h"

#include <QFileInfo>
#include <cstdio>

#include "shell/file_helpers.h"

namespace kelvaron::shell {

QString applicationTitle() { return applicationTitleFor(QString::fromLatin1(kProductName)); }

QString UserInteraction::openFileName(const QString&, const QString&) { return {}; }

int UserInteraction::choose(const QString&, const QStringList&, int, int cancelButton,
                            const QString&) {
    return cancelButton;
}

// The title is not used. Turning CRLF and lone CR into LF keeps each line of the notice on its own
// stderr line.
int StderrUserInteraction::messageBox(const QString& text, int style, const QString&) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "kelvaron: %s\n", shown.toLocal8Bit().constData());
    // The low four bits select the button set. For example, kYesNo|kDefaultButton2 is 260, and 260
    // & 0x0F is 4, so the answer is No. Without that flag it is Yes, and any other style answers
    // Ok.
    if ((style & 0x0F) == kYesNo) return (style & kDefaultButton2) ? kResultNo : kResultYes;
    return kResultOk;
}

QString StderrUserInteraction::saveFileName(const QString&, const QString&, const QString&) {
    return {};
}

void StderrUserInteraction::processEvents() {}

QString askSaveTarget(UserInteraction& interaction, const QString& title, const QString& filter,
                      const QString& proposed, const QString& extension) {
    // With the stderr interaction this is always empty, so the whole question yields "".
    QString target = interaction.saveFileName(title, filter, proposed);
    if (target.isEmpty()) return {};
    // The comparison ignores case. "report.XLS" with "xls" stays as it is, while "report" and
    // "report.txt" become "report.xls" and "report.txt.xls".
    if (QFileInfo(target).suffix().compare(extension, Qt::CaseInsensitive) != 0)
        target += QLatin1Char('.') + extension;
    // Only an existing file prompts the question, and any answer other than Yes cancels.
    if (FileExists(target) &&
        interaction.messageBox(
            QStringLiteral("Are you sure you wish to overwrite ") + target + QStringLiteral(" ?"),
            kYesNo) != kResultYes)
        return {};
    return target;
}

}  // namespace kelvaron::shell
