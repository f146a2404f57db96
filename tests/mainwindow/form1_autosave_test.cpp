// The main window writes the roster to the settings store a moment after each
// change (short delays here; the program uses roster::Autosave's).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "fake_user_interaction.h"
#include "mainwindow/form1.h"
#include "recording_settings_store.h"
#include "test_context.h"
#include "workbook/session_helpers.h"

using namespace kelvaron;
using mainwindow::Form1;

namespace {

constexpr int kQuietMs = 40;
constexpr int kLimitMs = 80;

class Form1AutosaveTest : public testing::Test {
  protected:
    void SetUp() override {
        store.values["0 Team Name"] = "Old Team";
        form = std::make_unique<Form1>(context);
        form->setEndProgram([] {});
        form->setAutosaveDelays(kQuietMs, kLimitMs);
        ASSERT_TRUE(form->Form_Load());
        form->showCentred();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override { form.reset(); }
    // Waits long enough for any write the changes so far ask for.
    void settle() { QTest::qWait(kLimitMs * 4); }

    test::FakeUserInteraction ui;
    test::RecordingSettingsStore store;
    test::ContextOver context{store, ui};  // no other program runs unless a test says so
    std::unique_ptr<Form1> form;
};

TEST_F(Form1AutosaveTest, TypingIsWrittenAMomentLaterAndNeverOnTheKey) {
    settle();
    EXPECT_TRUE(store.writes.isEmpty()) << "nothing changed, nothing is written";

    form->Text1[0]->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(form->Text1[0], "Flying Bears");
    EXPECT_EQ(store.commits, 0) << "a key writes nothing";
    EXPECT_TRUE(store.writes.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(store.commits, 1, 2000);
    EXPECT_EQ(store.values["0 Team Name"], "Flying Bears");
    EXPECT_EQ(store.values["RowCount"], "16");
    EXPECT_EQ(store.writes.first(), "0 Team Name");  // the close's keys, in the close's order

    settle();
    EXPECT_EQ(store.commits, 1) << "nothing more is written while nothing changes";
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Form1AutosaveTest, ACellBeingEditedIsWrittenAndAnEditDroppedWithEscapeIsNot) {
    const QModelIndex cell = form->playerModel().index(2, 0);
    form->DataGrid1->setCurrentIndex(cell);
    form->DataGrid1->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Half typed");
    QTRY_COMPARE_WITH_TIMEOUT(store.values["RowSource 3"], QString("Half typed"), 2000);
    EXPECT_EQ(form->playerModel().field(2, 0), QString(""));  // the table waits for Enter

    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(store.values["RowSource 3"], QString(""), 2000);
}

TEST_F(Form1AutosaveTest, RowCommandsAreWrittenToo) {
    form->PushButton7->click();  // the example team
    QTRY_COMPARE_WITH_TIMEOUT(store.values["RowCount"], QString("3"), 2000);
    EXPECT_EQ(store.values["0 Team Name"], "Flying Bears");
    EXPECT_EQ(store.values["RowSource 1"], "Tavish Orlund");

    ui.answers = {shell::kResultYes};
    form->PushButton3->click();  // Delete All
    QTRY_COMPARE_WITH_TIMEOUT(store.values["RowCount"], QString("16"), 2000);
    EXPECT_EQ(store.values["RowSource 1"], "");
}

TEST_F(Form1AutosaveTest, ImportedPlayersAreWrittenLikeTypedRows) {
    ui.openNames = {
        QStringLiteral(KELVARON_SOURCE_DIR "/tests/fixtures/roster/service_export.csv")};
    ui.choices = {0};  // Replace
    form->mnuImportPlayers->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(store.values["RowCount"], QString("3"), 2000);
    EXPECT_EQ(store.values["RowSource 1"], "Ada Quill");
    EXPECT_EQ(store.values["RowSource 3"], "Cy O'Neil");
    EXPECT_EQ(store.values["0 Team Name"], "Old Team");
}

TEST_F(Form1AutosaveTest, StartCreatingTemplateWritesTheRosterBeforeGenerating) {
    // A moment that never comes in this test: only the generation writes.
    form = std::make_unique<Form1>(context);
    form->setEndProgram([] {});
    form->setAutosaveDelays(3'600'000, 3'600'000);
    ASSERT_TRUE(form->Form_Load());
    QString storedWhileGenerating;
    form->setGenerate([&] { storedWhileGenerating = store.values["2 Organization"]; });

    form->Text1[2]->setText("Northside League");
    form->PushButton22->click();
    EXPECT_EQ(storedWhileGenerating, "Northside League");
    EXPECT_EQ(store.commits, 1);
    form->PushButton22->click();  // unchanged: not written again
    EXPECT_EQ(store.commits, 1);
}

TEST_F(Form1AutosaveTest, AStoreThatCannotBeWrittenIsReportedOnce) {
    store.commitFailure = "Cannot save the settings file /x/Kelvaron.conf: the disk is full";
    QTest::keyClicks(form->Text1[0], "A");
    QTRY_COMPARE_WITH_TIMEOUT(ui.errorReports().size(), std::size_t{1}, 2000);
    QTest::keyClicks(form->Text1[0], "B");
    settle();
    ASSERT_EQ(ui.errorReports().size(), 1u);
    EXPECT_TRUE(ui.errorReports()[0].text.contains("the disk is full"));
    EXPECT_TRUE(ui.errorReports()[0].text.contains("Form1.Autosave"));

    // The close still writes, and reports its own failure as always.
    store.commitFailure.clear();
    form->close();
    EXPECT_EQ(store.values["0 Team Name"], "ABOld Team");  // typed before the old text
}

}  // namespace
