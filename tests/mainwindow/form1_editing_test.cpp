// The main window as a person uses it: the menu bar, typing a list row after
// row with Enter, the selection after a delete, and Undo / Redo of every
// change of the roster.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "fake_user_interaction.h"
#include "mainwindow/form1.h"
#include "recording_settings_store.h"
#include "roster/roster_persistence.h"
#include "test_context.h"
#include "workbook/session_helpers.h"

using namespace kelvaron;
using mainwindow::Form1;

namespace {

class Form1EditingTest : public testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<Form1>(context);
        form->setEndProgram([this] { ++ended; });
        form->setAutosaveDelays(3'600'000, 3'600'000);
        ASSERT_TRUE(form->Form_Load());
        form->showCentred();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override { form.reset(); }
    // Keys as the keyboard sends them: each to the widget that has the focus then.
    static void keys(const QString& text) {
        for (QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    static void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        QCoreApplication::processEvents();  // the grid stores an edit right after the key
    }
    void clickCell(int row, int column) {
        const QRect cell = form->DataGrid1->visualRect(form->playerModel().index(row, column));
        QTest::mouseClick(form->DataGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QString cell(int row, int column) {
        return form->playerModel().field(row, column).value_or(QStringLiteral("(null)"));
    }
    int rows() { return form->playerModel().rowCount(); }
    QStringList menuTexts(const char* menu) {
        QStringList texts;
        for (QAction* action : form->MenuBar->findChild<QMenu*>(QLatin1String(menu))->actions())
            texts << (action->isSeparator() ? QStringLiteral("--") : action->text());
        return texts;
    }

    test::FakeUserInteraction ui;
    test::RecordingSettingsStore store;
    test::ContextOver context{store, ui};  // no other program runs unless a test says so
    std::unique_ptr<Form1> form;
    int ended = 0;
};

TEST_F(Form1EditingTest, TheMenuBarHoldsEveryCommandAboveTheDesignedClientArea) {
    EXPECT_EQ(menuTexts("mnuFile"), (QStringList{"Import Players…", "Export Players…", "--",
                                                 "Start Creating Template", "--", "Quit"}));
    EXPECT_EQ(menuTexts("mnuEdit"),
              (QStringList{"Undo", "Redo", "--", "Insert Below Selected Row", "Delete Selected Row",
                           "Delete All", "--", "Load Sample/Example Data"}));
    EXPECT_EQ(menuTexts("mnuHelpMenu"),
              (QStringList{"Help", "Keyboard Shortcuts", "--", "About Kelvaron"}));
    EXPECT_EQ(form->mnuRedo->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    EXPECT_EQ(form->mnuQuit->shortcut(), QKeySequence("Ctrl+Q"));

    // The client area keeps its size; the window is taller by the menu bar.
    const int bar = form->MenuBar->height();
    EXPECT_GT(bar, 0);
    EXPECT_EQ(form->ClientArea->geometry(), QRect(0, bar, 536, 512));
    EXPECT_EQ(form->size(), QSize(536, 512 + bar));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());

    // Help's entries.
    form->mnuHelp->trigger();
    form->mnuAbout->trigger();
    form->mnuKeyboardShortcuts->trigger();
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Questions? Please contact Team Marrowfen"));
    EXPECT_EQ(ui.messages[1].title, "About Kelvaron");
    EXPECT_TRUE(
        QRegularExpression("^Kelvaron \\d+\\.\\d+\\.\\d+\n").match(ui.messages[1].text).hasMatch())
        << ui.messages[1].text.toStdString();
    EXPECT_TRUE(ui.messages[1].text.contains("Licence: proprietary"));
    EXPECT_EQ(ui.messages[2].title, "Keyboard Shortcuts");
    for (const char* keys : {"Ctrl+Z", "Ctrl+Y", "Ctrl+G", "Ctrl+I", "Ctrl+P", "Ctrl+Shift+S"})
        EXPECT_TRUE(ui.messages[2].text.contains(QLatin1String(keys))) << keys;

    // Quit closes the window as the close button does: saved, then the end.
    form->mnuQuit->trigger();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(store.commits, 1);
}

TEST_F(Form1EditingTest, EnterGoesToTheNextRowWhereTheRowsTypingBegan) {
    clickCell(0, 0);
    keys("Ann");
    key(Qt::Key_Return);
    keys("Bob");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(0, 0), "Ann");
    EXPECT_EQ(cell(1, 0), "Bob");
    EXPECT_EQ(form->DataGrid1->currentIndex(), form->playerModel().index(2, 0));

    // Across a row with Tab, then Enter: the next row's first cell.
    keys("Cy");
    key(Qt::Key_Tab);
    keys("5/6/2012");
    key(Qt::Key_Return);
    keys("Dee");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(2, 0), "Cy");
    EXPECT_EQ(cell(2, 1), "5/6/2012");
    EXPECT_EQ(cell(3, 0), "Dee");

    // Down a column: Enter stays in it; on the last row Enter stores and stays.
    clickCell(13, 2);
    for (const char* phone : {"555 13", "555 14", "555 15"}) {
        keys(QString::fromLatin1(phone));
        key(Qt::Key_Return);
    }
    EXPECT_EQ(cell(13, 2), "555 13");
    EXPECT_EQ(cell(15, 2), "555 15");
    EXPECT_EQ(form->DataGrid1->currentIndex(), form->playerModel().index(15, 2));
    EXPECT_EQ(rows(), 16);
}

TEST_F(Form1EditingTest, AfterADeleteTheHighlightedRowIsTheOneTheNextCommandsActOn) {
    for (int r = 0; r < 4; ++r) form->playerModel().setField(r, 0, QStringLiteral("P%1").arg(r));
    clickCell(1, 0);
    ui.answers = {shell::kResultYes, shell::kResultYes};
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 0), "P2");
    EXPECT_TRUE(form->DataGrid1->selectionModel()->isRowSelected(1, {}));

    // Clicking the highlighted row changes nothing; Delete asks about it.
    clickCell(1, 0);
    key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(ui.messages.size(), 4u);
    EXPECT_EQ(ui.messages[2].text, "Do you really want delete this row ?\r\n(P2)");
    EXPECT_EQ(cell(1, 0), "P3");

    // Insert goes below the highlighted row, not to the end.
    form->PushButton2->click();
    EXPECT_EQ(cell(2, 0), "");
    EXPECT_EQ(cell(2, 1), "0");
    EXPECT_EQ(form->DataGrid1->currentIndex().row(), 2);
}

// The window's state that Undo must bring back exactly.
struct Shown {
    std::vector<roster::Player> players;
    QString team;
    QString coach;
    bool operator==(const Shown&) const = default;
};

TEST_F(Form1EditingTest, UndoAndRedoTakeEachChangeBackAndForth) {
    QTemporaryDir folder;
    const QString csv = folder.filePath("players.csv");
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Player Name,Birthdate\nZed Import,1/2/2012\nYan Import,3/4/2012\n");
    }
    const auto shown = [this] {
        const roster::Roster r = form->roster();
        return Shown{r.players, r.team, r.coachName};
    };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"typing in a box",
         [&] {
             QTest::mouseClick(form->Text1[0], Qt::LeftButton);
             keys("Lions");
         }},
        {"typing in a cell",
         [&] {
             clickCell(2, 0);
             keys("Kim");
             key(Qt::Key_Return);
         }},
        {"a cell still being edited",
         [&] {
             clickCell(3, 3);
             keys("kim@example.org");
         }},
        {"Insert", [&] { key(Qt::Key_Insert, Qt::ControlModifier); }},
        {"Delete",
         [&] {
             clickCell(1, 0);
             ui.answers = {shell::kResultYes};
             key(Qt::Key_Delete, Qt::ControlModifier);
         }},
        {"Delete All",
         [&] {
             ui.answers = {shell::kResultYes};
             form->PushButton3->click();
         }},
        {"Load Sample", [&] { form->PushButton7->click(); }},
        {"Import Replace",
         [&] {
             ui.openNames = {csv};
             ui.choices = {0};
             form->mnuImportPlayers->trigger();
         }},
        {"Import Append",
         [&] {
             ui.openNames = {csv};
             ui.choices = {1};
             form->mnuImportPlayers->trigger();
         }},
    };
    // Something in the roster first, so each change has something to lose.
    form->setBoxText(roster::RosterBox::CoachName, "Rhea");
    for (int r = 0; r < 3; ++r)
        form->playerModel().setField(r, 0, QStringLiteral("Kept %1").arg(r));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown before = shown();
        c.change();
        form->DataGrid1->commitPendingEdit();
        const Shown after = shown();
        ASSERT_NE(after, before);

        form->DataGrid1->setFocus();
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(shown(), before);
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(shown(), after);
        form->mnuUndo->trigger();
        EXPECT_EQ(shown(), before);
        key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(shown(), after);
        // Undone for the next case, which starts from the same roster.
        form->mnuUndo->trigger();
        ASSERT_EQ(shown(), before);
    }
    // Ctrl+Z in a box is the window's Undo too, and the menu names the step.
    QTest::mouseClick(form->Text1[0], Qt::LeftButton);
    keys("Bears");
    EXPECT_EQ(form->mnuUndo->text(), "Undo Typing in Team Name");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->Text1[0]->text(), "");
    // Undo reaches the store like any other change.
    form->autosaveNow();
    EXPECT_EQ(store.values["0 Team Name"], "");
}

TEST_F(Form1EditingTest, AnImportPastTheRowLimitIsRefusedBeforeAnythingChanges) {
    QTemporaryDir folder;
    // A file of more players than the sheet holds is refused by the reader;
    // one that fits alone but not after the rows there are, by the window.
    struct Case {
        const char* file;
        int players;
        int choice;  // 0 Replace, 1 Append
        QString message;
    } cases[] = {
        {"many.csv", 70'000, 0,
         QStringLiteral("more than 65,516 players; the sheet holds at most 65,516")},
        {"full.csv", roster::kMaxPlayerRows, 1,
         QStringLiteral("The player list can hold at most 65,516 rows; this would make it "
                        "65,517 rows. Nothing was changed.")},
    };
    form->playerModel().setField(0, 0, QStringLiteral("Typed"));
    const roster::Roster before = form->roster();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString csv = folder.filePath(c.file);
        {
            QFile file(csv);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            QByteArray bytes = "Player Name\n";
            for (int r = 1; r <= c.players; ++r) bytes += "Player " + QByteArray::number(r) + "\n";
            file.write(bytes);
        }
        ui.messages.clear();
        ui.openNames = {csv};
        ui.choices = {c.choice};
        form->mnuImportPlayers->trigger();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.contains(c.message)) << ui.messages[0].text.toStdString();
        EXPECT_EQ(form->roster(), before);
    }
    EXPECT_FALSE(form->mnuUndo->isEnabled());  // nothing happened to take back
}

TEST_F(Form1EditingTest, EveryRowUpToTheLimitIsKeptAcrossARestart) {
    QTemporaryDir folder;
    const QString csv = folder.filePath("limit.csv");
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes = "Player Name\n";
        for (int r = 1; r <= roster::kMaxPlayerRows - 1; ++r)
            bytes += "Player " + QByteArray::number(r) + "\n";
        file.write(bytes);
    }
    form->playerModel().setField(0, 0, QStringLiteral("Typed"));
    ui.openNames = {csv};
    ui.choices = {1};  // Append
    form->mnuImportPlayers->trigger();
    ASSERT_EQ(rows(), roster::kMaxPlayerRows);
    // At the limit, Insert says so and changes nothing.
    form->PushButton2->click();
    EXPECT_EQ(rows(), roster::kMaxPlayerRows);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("The player list can hold at most 65,516 rows"));
    form->close();
    EXPECT_EQ(store.values["RowCount"], "65516");

    Form1 next(context);
    next.setAutosaveDelays(3'600'000, 3'600'000);
    ASSERT_TRUE(next.Form_Load());
    EXPECT_EQ(next.playerModel().rowCount(), roster::kMaxPlayerRows);
    EXPECT_EQ(next.playerModel().field(roster::kMaxPlayerRows - 1, 0), QString("Player 65515"));
}

}  // namespace
