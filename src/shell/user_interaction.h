#pragma once
// The seam where a person stands: message boxes, the save dialog, letting
// pending events run. The desktop passes the Qt implementation, a headless
// command the stderr one, and tests a double that answers questions and
// records what was shown.

#include <QString>
#include <QStringList>

namespace kelvaron::shell {

// Message-box styles, as the platform numbers them; combine with |.
enum MessageStyle : int {
    kOkOnly = 0,
    kYesNo = 4,
    kIconWarning = 48,
    kDefaultButton2 = 256,
};

// What a message box answers.
enum MessageResult : int { kResultOk = 1, kResultYes = 6, kResultNo = 7 };

class UserInteraction {
  public:
    virtual ~UserInteraction() = default;
    // A modal message box; an empty title shows the application title.
    // Returns a MessageResult.
    virtual int messageBox(const QString& text, int style, const QString& title = {}) = 0;
    // The modal save-as dialog. It asks nothing about overwriting and adds no
    // extension; returns the chosen name exactly, or "" when cancelled.
    virtual QString saveFileName(const QString& title, const QString& filter,
                                 const QString& fileName) = 0;
    // Lets pending window events run.
    virtual void processEvents() = 0;
    // The modal open dialog for an existing file; returns its name, or ""
    // when cancelled (what an interaction without dialogs answers).
    virtual QString openFileName(const QString& title, const QString& filter);
    // A modal question with the buttons `buttons`, left to right, Enter
    // pressing `defaultButton` and Escape (or closing the box)
    // `cancelButton`; returns the index of the button pressed. An
    // interaction without dialogs answers `cancelButton`.
    virtual int choose(const QString& text, const QStringList& buttons, int defaultButton,
                       int cancelButton, const QString& title = {});
};

// Asks `interaction` for the name of a file to save (a save dialog titled
// `title` with `filter`, proposing `proposed`), adds ".<extension>" when the
// name has no extension of that kind, and asks before replacing an existing
// file. "" when the person cancelled either question.
QString askSaveTarget(UserInteraction& interaction, const QString& title, const QString& filter,
                      const QString& proposed, const QString& extension);

// The application title: the caption of message boxes that name no title
// (applicationTitleFor the product name).
QString applicationTitle();

// What a run with no one to ask answers: a notice goes to stderr and a
// question takes its default answer.
class StderrUserInteraction : public UserInteraction {
  public:
    int messageBox(const QString& text, int style, const QString& title = {}) override;
    QString saveFileName(const QString& title, const QString& filter,
                         const QString& fileName) override;
    void processEvents() override;
};

}  // namespace kelvaron::shell
