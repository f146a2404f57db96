#pragma once
// The seam where a person stands: message boxes, the save dialog, letting
// pending events run. The desktop uses the Qt implementation; tests install a
// double that answers questions and records what was shown.

#include <QString>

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
};

// The interaction in use; the Qt one unless a test or a headless command
// installed another. setUserInteraction(nullptr) restores the default.
UserInteraction& userInteraction();
void setUserInteraction(UserInteraction* interaction);

// The application title: the caption of message boxes that name no title.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// Message boxes and dialogs with Qt widgets.
class QtUserInteraction : public UserInteraction {
public:
    int messageBox(const QString& text, int style, const QString& title = {}) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& fileName) override;
    void processEvents() override;
};

}  // namespace kelvaron::shell
