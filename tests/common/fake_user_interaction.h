#pragma once
// A UserInteraction for tests: records every message box and answers
// questions and the save dialog from queues set up by the test.

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "shell/user_interaction.h"

namespace kelvaron::test {

struct ShownMessage {
    QString text;
    int style = 0;
    QString title;
};

class FakeUserInteraction : public shell::UserInteraction {
  public:
    int messageBox(const QString& text, int style, const QString& title = {}) override {
        messages.push_back({text, style, title});
        if ((style & 0x0F) == shell::kYesNo) {
            if (answers.empty())
                return (style & shell::kDefaultButton2) ? shell::kResultNo : shell::kResultYes;
            int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return shell::kResultOk;
    }
    QString saveFileName(const QString& title, const QString& filter,
                         const QString& fileName) override {
        dialogs.push_back({title, filter, fileName});
        if (saveNames.empty()) return QString();
        QString name = saveNames.front();
        saveNames.pop_front();
        return name;
    }
    void processEvents() override { ++processEventsCalls; }
    QString openFileName(const QString& title, const QString& filter) override {
        dialogs.push_back({title, filter, QString()});
        if (openNames.empty()) return QString();
        QString name = openNames.front();
        openNames.pop_front();
        return name;
    }
    int choose(const QString& text, const QStringList& buttons, int defaultButton, int cancelButton,
               const QString& title = {}) override {
        questions.push_back({text, buttons, defaultButton, cancelButton, title});
        if (choices.empty()) return cancelButton;
        int choice = choices.front();
        choices.pop_front();
        return choice;
    }

    // The reports of the error trap among the messages.
    std::vector<ShownMessage> errorReports() const {
        std::vector<ShownMessage> out;
        for (const auto& m : messages)
            if (m.title == QStringLiteral("Application Error")) out.push_back(m);
        return out;
    }

    struct Dialog {
        QString title, filter, fileName;
    };
    std::vector<ShownMessage> messages;
    std::deque<int>
        answers;  // answers to Yes/No questions (kResultYes / kResultNo); default button when empty
    std::deque<QString> saveNames;  // names the save dialog returns; "" (cancel) when empty
    std::vector<Dialog> dialogs;    // save and open dialogs, in order
    std::deque<QString> openNames;  // names the open dialog returns; "" (cancel) when empty
    struct Question {
        QString text;
        QStringList buttons;
        int defaultButton = 0, cancelButton = 0;
        QString title;
    };
    std::vector<Question> questions;  // questions with buttons of their own
    std::deque<int> choices;          // buttons chosen (indexes); the cancel button when empty
    int processEventsCalls = 0;
};

}  // namespace kelvaron::test
