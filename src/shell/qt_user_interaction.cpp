#include "shell/qt_user_interaction.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace kelvaron::shell {

namespace {

// Converts a filter such as "Excel Files (*.xls)|*.xls|" into Qt's form
// "Excel Files (*.xls)".
QString qtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        QString description = parts[i];
        const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!description.contains(QLatin1Char('(')))
            description += QStringLiteral(" (%1)").arg(pattern);
        entries << description;
    }
    return entries.join(QStringLiteral(";;"));
}
}  // namespace

// The Qt interaction as the default, and the display name kept to the title.
void useQtUserInteraction() {
    static QtUserInteraction qtInteraction;
    setDefaultUserInteraction(&qtInteraction);
    setApplicationTitleListener([](const QString& title) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setApplicationDisplayName(title);
    });
}

int QtUserInteraction::messageBox(const QString& text, int style, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box.setText(QString(text)
                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                    .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if ((style & 0x70) == kIconWarning) box.setIcon(QMessageBox::Warning);
    if ((style & 0x0F) == kYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton((style & kDefaultButton2) ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? kResultYes : kResultNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return kResultOk;
}

QString QtUserInteraction::saveFileName(const QString& title, const QString& filter,
                                        const QString& fileName) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, fileName,
                                        qtFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void QtUserInteraction::processEvents() { QCoreApplication::processEvents(); }

QString QtUserInteraction::openFileName(const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(),
                                        qtFilter(filter));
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
    return cancelButton;
}

}  // namespace kelvaron::shell
