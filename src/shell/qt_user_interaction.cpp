/*
 * Answers the UserInteraction calls with modal Qt dialogs parented to the active window. Message
 * boxes turn the style bits into an icon and a button set, and the pressed button into a kResult
 * code. choose() returns the index of the clicked button. The file dialogs get their filter
 * converted from "description|patterns|" pairs into Qt's ";;"-joined form.
 */
#include "shell/qt_user_interaction.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace kelvaron::shell {

// Converts a filter such as "Roster files (*.csv;*.txt)|*.csv;*.txt|" into
// Qt's form "Roster files (*.csv *.txt)". Qt reads the patterns from the
// parentheses and separates them with blanks, so the parentheses always get
// the entry's own patterns, blank-separated; a semicolon there would make one
// pattern that matches no file.
QString qtFileDialogFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts go in pairs. "Roster files (*.csv;*.txt)|*.csv;*.txt|" splits into three parts, and
    // only the pair at 0 and 1 is used. A last description without patterns is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        QString description = parts[i].trimmed();
        const QString pattern =
            QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // A trailing "(...)" on the description is cut off so the patterns are not shown twice:
        // "Roster files (*.csv;*.txt)" becomes "Roster files", and the entry becomes "Roster files
        // (*.csv *.txt)".
        if (open >= 0 && description.endsWith(QLatin1Char(')'))) description.truncate(open);
        description = description.trimmed();
        entries << QStringLiteral("%1 (%2)").arg(description, pattern);
    }
    return entries.join(QStringLiteral(";;"));
}

int QtUserInteraction::messageBox(const QString& text, int style, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    // CR LF pairs and lone CRs both become LF, so each line break shows once.
    box.setText(QString(text)
                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                    .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Bits 0x70 choose the icon and bits 0x0F the button set. Only the warning icon is mapped; any
    // other value shows no icon.
    if ((style & 0x70) == kIconWarning) box.setIcon(QMessageBox::Warning);
    if ((style & 0x0F) == kYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes is the default unless kDefaultButton2 is set. Escape always answers No.
        box.setDefaultButton((style & kDefaultButton2) ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? kResultYes : kResultNo;
    }
    // Every button set other than yes/no shows only OK, and kResultOk comes back however the box
    // is closed.
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return kResultOk;
}

QString QtUserInteraction::saveFileName(const QString& title, const QString& filter,
                                        const QString& fileName) {
    // Qt asks nothing before an existing file is overwritten; a cancelled dialog gives an empty
    // name.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, fileName,
                                        qtFileDialogFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void QtUserInteraction::processEvents() { QCoreApplication::processEvents(); }

QString QtUserInteraction::openFileName(const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(),
                                        qtFileDialogFilter(filter));
}

int QtUserInteraction::choose(const QString& text, const QStringList& buttons, int defaultButton,
                              int cancelButton, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    std::vector<QPushButton*> pushed;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        pushed.push_back(box.addButton(
            buttons[i], i == cancelButton ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    if (defaultButton >= 0 && defaultButton < static_cast<int>(pushed.size()))
        box.setDefaultButton(pushed[defaultButton]);
    if (cancelButton >= 0 && cancelButton < static_cast<int>(pushed.size()))
        box.setEscapeButton(pushed[cancelButton]);
    box.exec();
    for (std::size_t i = 0; i < pushed.size(); ++i)
        if (box.clickedButton() == pushed[i]) return static_cast<int>(i);
    // When no button was clicked, the cancel index is returned as given, even when it is -1 or out
    // of range.
    return cancelButton;
}

}  // namespace kelvaron::shell
