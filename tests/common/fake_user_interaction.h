#pragma once
// A UserInteraction for tests: records every message box and answers
// questions and the save dialog from queues set up by the test.

#include <QString>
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
    // Installs itself as the global interaction; the destructor restores the default.
    FakeUserInteraction() { shell::setUserInteraction(this); }
    ~FakeUserInteraction() override { shell::setUserInteraction(nullptr); }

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
    std::vector<Dialog> dialogs;
    int processEventsCalls = 0;
};

}  // namespace kelvaron::test
