// The main window's keys and tooltips.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "fake_user_interaction.h"
#include "mainwindow/form1.h"
#include "recording_settings_store.h"
#include "test_context.h"
#include "workbook/session_helpers.h"

using namespace kelvaron;
using mainwindow::Form1;

namespace {

// The fixture builds a loaded window that is shown and active. Its generate hook counts its runs
// and records the first player's name as it is at that moment.
class Form1ShortcutsTest : public testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<Form1>(context);
        // The end-program callback is empty, so closing the window in a test does nothing beyond
        // the window itself.
        form->setEndProgram([] {});
        // Both autosave delays are one hour (3,600,000 ms), so no autosave fires during a test.
        form->setAutosaveDelays(3'600'000, 3'600'000);
        form->setGenerate([this] {
            ++generated;
            // value_or puts a visible marker in place of a missing name, so a missing name cannot
            // look like a stored empty one.
            firstNameWhenGenerated = form->roster().players.at(0).name.value_or("(null)");
        });
        ASSERT_TRUE(form->Form_Load());
        form->showCentred();
        form->activateWindow();
        // Shortcuts and focus only act in an active window, so setup fails unless the window
        // actually becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override { form.reset(); }
    // Opens the editor of the first cell and types `text` into it.
    QLineEdit* editFirstCell(const QString& text) {
        const QModelIndex cell = form->playerModel().index(0, 0);
        form->DataGrid1->setCurrentIndex(cell);
        form->DataGrid1->edit(cell);
        // Opening the editor gives it the focus, so the focus widget is the editor. qobject_cast
        // returns null when that widget is not a QLineEdit, and callers assert on the result.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (editor) QTest::keyClicks(editor, text);
        return editor;
    }
    // The row count is read from the model, not the view, so it reflects rows added or removed by
    // a key.
    int rows() { return form->playerModel().rowCount(); }

    test::FakeUserInteraction ui;
    test::RecordingSettingsStore store;
    test::ContextOver context{store, ui};  // no other program runs unless a test says so
    std::unique_ptr<Form1> form;
    // SetUp never resets this counter, so the loop in the table test sets it back to zero after
    // each case.
    int generated = 0;
    QString firstNameWhenGenerated;
};

// Each row of the shortcut table gives a key with its modifiers, the widget that holds the focus,
// and what must follow.
struct ShortcutCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Box focuses the first text box, Grid focuses the table with cell (0,0) current, and
    // CellEditor focuses an open editor on that cell.
    enum Focus { Box, Grid, CellEditor } focus;
    int generated;         // runs of Start Creating Template
    int rows;              // player rows afterwards (16 before)
    QString firstMessage;  // the first message shown, "" for none
};

// F1 and the help button must show this text.
const QString kHelp =
    "Questions? Please contact Team Marrowfen at https://www.marrowfen.example/contact/";
// The question names the row's player, which is why each case first sets the first name to Ann.
const QString kDeleteQuestion = "Do you really want delete this row ?\r\n(Ann)";

// Each case rebuilds the window and queues a No answer. Ctrl+Delete therefore asks but deletes
// nothing and 16 rows remain, while Ctrl+Insert from the grid adds one row to make 17. In a cell
// editor those keys stay with the editor, so no question appears and nothing happens.
TEST_F(Form1ShortcutsTest, EachKeyRunsItsCommandUnlessTheEditorUsesIt) {
    const ShortcutCase cases[] = {
        {"Ctrl+G from a box", Qt::Key_G, Qt::ControlModifier, ShortcutCase::Box, 1, 16, ""},
        {"Ctrl+G from the grid", Qt::Key_G, Qt::ControlModifier, ShortcutCase::Grid, 1, 16, ""},
        {"Ctrl+Insert from the grid", Qt::Key_Insert, Qt::ControlModifier, ShortcutCase::Grid, 0,
         17, ""},
        {"Ctrl+Delete from the grid", Qt::Key_Delete, Qt::ControlModifier, ShortcutCase::Grid, 0,
         16, kDeleteQuestion},
        {"F1 from a box", Qt::Key_F1, Qt::NoModifier, ShortcutCase::Box, 0, 16, kHelp},
        {"F1 from a cell editor", Qt::Key_F1, Qt::NoModifier, ShortcutCase::CellEditor, 0, 16,
         kHelp},
        // A line editor deletes a word with Ctrl+Delete and copies with Ctrl+Insert.
        {"Ctrl+Delete in a cell editor", Qt::Key_Delete, Qt::ControlModifier,
         ShortcutCase::CellEditor, 0, 16, ""},
        {"Ctrl+Insert in a cell editor", Qt::Key_Insert, Qt::ControlModifier,
         ShortcutCase::CellEditor, 0, 16, ""},
        {"Ctrl+Delete in a box", Qt::Key_Delete, Qt::ControlModifier, ShortcutCase::Box, 0, 16, ""},
    };
    for (const ShortcutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown followed by SetUp gives every case a fresh window, so rows added in one case do
        // not carry into the next.
        TearDown();
        SetUp();
        form->playerModel().setField(0, 0, QStringLiteral("Ann"));
        // The fake dialog hands out queued answers, so the delete question receives No.
        ui.answers = {shell::kResultNo};
        QWidget* target = nullptr;
        switch (c.focus) {
            case ShortcutCase::Box:
                target = form->Text1[0];
                target->setFocus(Qt::OtherFocusReason);
                break;
            case ShortcutCase::Grid:
                target = form->DataGrid1;
                form->DataGrid1->setCurrentIndex(form->playerModel().index(0, 0));
                target->setFocus(Qt::OtherFocusReason);
                break;
            case ShortcutCase::CellEditor:
                target = editFirstCell("");
                ASSERT_NE(target, nullptr);
                break;
        }
        // Messages shown while focusing are dropped, so the message checked below is the first one
        // the key itself caused.
        ui.messages.clear();
        QTest::keyClick(target, c.key, c.modifiers);
        EXPECT_EQ(generated, c.generated);
        EXPECT_EQ(rows(), c.rows);
        // With no message the actual value is a null QString, which compares equal to the empty
        // expected string.
        EXPECT_EQ(ui.messages.empty() ? QString() : ui.messages[0].text, c.firstMessage);
        // No key, in any focus, may produce an error report.
        EXPECT_TRUE(ui.errorReports().empty());
        generated = 0;
    }
}

// The caret sits after "Ann " (position 4), so Ctrl+Delete removes only "Lee" inside the editor.
// No delete question appears.
TEST_F(Form1ShortcutsTest, CtrlDeleteInACellEditorDeletesAWordThere) {
    QLineEdit* editor = editFirstCell("Ann Lee");
    ASSERT_NE(editor, nullptr);
    editor->setCursorPosition(4);
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "Ann ");
    EXPECT_TRUE(ui.messages.empty());
}

// The hook reads the model, so it sees "Half typed" only if Ctrl+G commits the open editor before
// generation runs.
TEST_F(Form1ShortcutsTest, CtrlGStoresTheCellBeingEditedBeforeGenerating) {
    QLineEdit* editor = editFirstCell("Half typed");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(generated, 1);
    EXPECT_EQ(firstNameWhenGenerated, "Half typed");
}

// Every tooltip must be longer than 20 characters. A tooltip ends with its key in parentheses when
// the button has a shortcut; an empty key means no shortcut.
TEST_F(Form1ShortcutsTest, EveryButtonSaysWhatItDoesAndNamesItsKey) {
    const std::vector<std::pair<QPushButton*, QString>> buttons = {
        {form->PushButton22, "(Ctrl+G)"}, {form->PushButton6, "(F1)"},
        {form->PushButton7, ""},          {form->PushButton2, "(Ctrl+Insert)"},
        {form->PushButton3, ""},          {form->PushButton1, "(Ctrl+Delete)"},
    };
    for (const auto& [button, key] : buttons) {
        const QString tip = button->toolTip();
        EXPECT_GT(tip.size(), 20) << button->objectName().toStdString();
        EXPECT_TRUE(tip.endsWith(key)) << tip.toStdString();
        // The tooltip contains an opening parenthesis exactly when a key is named, so a bare
        // parenthesis in a shortcut-less tooltip fails.
        EXPECT_EQ(tip.contains('('), !key.isEmpty()) << tip.toStdString();
    }
}

}  // namespace
