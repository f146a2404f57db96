#pragma once
// The seam where a person stands, with Qt widgets: message boxes and the
// file dialogs of the desktop program.

#include "shell/user_interaction.h"

namespace kelvaron::shell {

// Message boxes and dialogs with Qt widgets.
class QtUserInteraction : public UserInteraction {
  public:
    int messageBox(const QString& text, int style, const QString& title = {}) override;
    QString saveFileName(const QString& title, const QString& filter,
                         const QString& fileName) override;
    void processEvents() override;
    QString openFileName(const QString& title, const QString& filter) override;
    int choose(const QString& text, const QStringList& buttons, int defaultButton, int cancelButton,
               const QString& title = {}) override;
};

// A filter of the platform's form ("Roster files (*.csv;*.txt)|*.csv;*.txt|")
// in Qt's form ("Roster files (*.csv *.txt)").
QString qtFileDialogFilter(const QString& filter);

}  // namespace kelvaron::shell
