// Save as Excel Workbook (.xlsx)… of the preview window, through the save
// dialog's double: what is proposed, what gets written, and failures that
// say why and leave nothing.

#include "preview/xlsx_save.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>

#include "generated_workbook_fixture.h"

namespace kelvaron {
namespace {

using test::readAll;

// Every test here starts from a workbook generated from a roster with a team name and one player,
// with the save action already found by its object name; the save is driven only by queued save
// names and answers, and checked through the recorded dialogs and messages.
class SaveAsXlsx : public test::GeneratedWorkbookTest {
  protected:
    void SetUp() override {
        roster::Roster roster;
        roster.team = QStringLiteral("Flying Bears");
        roster.players.push_back(roster::Player{QStringLiteral("Flo Griffin"), {}, {}, {}, {}});
        // ASSERT_NO_FATAL_FAILURE stops SetUp when generate failed, because a fatal assertion
        // inside a helper only returns from that helper.
        ASSERT_NO_FATAL_FAILURE(generate(roster));
        action = form.findChild<QAction*>(QStringLiteral("mnuSaveAsXlsx"));
        // A missing action would crash every test body at its first use, so the fixture fails here
        // instead.
        ASSERT_NE(action, nullptr);
    }

    QAction* action = nullptr;
};

TEST_F(SaveAsXlsx, ProposesTheTeamNameAndWritesTheWorkbook) {
    EXPECT_EQ(action->text(), QString::fromUtf8("Save as Excel Workbook (.xlsx)\u2026"));
    EXPECT_TRUE(form.PictureMenu->actions().contains(action));
    ui.saveNames = {path("bears")};  // no extension: ".xlsx" is added
    action->trigger();
    ASSERT_EQ(ui.dialogs.size(), 1u);
    // The proposed name comes from the team name, not from the name later typed into the dialog.
    EXPECT_EQ(ui.dialogs[0].fileName, "Flying Bears.xlsx");
    EXPECT_EQ(ui.dialogs[0].filter, "Excel Workbook (*.xlsx)|*.xlsx|");
    const QByteArray xlsx = readAll(path("bears.xlsx"));
    EXPECT_TRUE(xlsx.startsWith("PK\x03\x04"));  // a zip of the workbook's parts
    EXPECT_TRUE(xlsx.contains("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(ui.messages.empty());

    // Replacing asks first; No keeps the file.
    ASSERT_NO_FATAL_FAILURE(putFile("bears.xlsx", "old"));
    ui.saveNames = {path("bears.xlsx")};
    // Answering No to the overwrite question must leave the earlier "old" contents as they were,
    // and exactly one question is asked.
    ui.answers = {shell::kResultNo};
    action->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Are you sure you wish to overwrite"));
    EXPECT_EQ(readAll(path("bears.xlsx")), "old");

    // Cancelled: nothing.
    const QStringList before = files();
    // No save name is queued here, which the test treats as a cancelled dialog: the folder's file
    // list must not change.
    action->trigger();
    EXPECT_EQ(files(), before);
}

TEST_F(SaveAsXlsx, AFailureSaysWhyAndLeavesNothing) {
    const QStringList before = files();
    // A target under a folder that does not exist makes the write fail; the error must say so and
    // name the handler, and no file may appear.
    ui.saveNames = {path("no-such-folder/bears.xlsx")};
    action->trigger();
    EXPECT_TRUE(lastError().contains("Cannot save")) << lastError().toStdString();
    EXPECT_TRUE(lastError().contains("mnuSaveAsXlsx_Click")) << lastError().toStdString();
    EXPECT_EQ(files(), before);

    // With the form's Excel file removed, the save must report File not found and create nothing
    // at the target.
    QFile::remove(form.mExcelFile);
    ui.saveNames = {path("bears.xlsx")};
    action->trigger();
    EXPECT_TRUE(lastError().contains("File not found")) << lastError().toStdString();
    EXPECT_FALSE(QFile::exists(path("bears.xlsx")));
}

// Leading and trailing blanks are trimmed and each of /, : and ? becomes an underscore, so " U12 /
// Girls: A? " gives "U12 _ Girls_ A_.xlsx"; an empty team name falls back to a default name.
TEST(ProposedXlsxName, TheTeamNameMadeSafeForAFile) {
    EXPECT_EQ(preview::proposedXlsxName("Flying Bears"), "Flying Bears.xlsx");
    EXPECT_EQ(preview::proposedXlsxName(" U12 / Girls: A? "), "U12 _ Girls_ A_.xlsx");
    EXPECT_EQ(preview::proposedXlsxName(""), "Team roster.xlsx");
}

}  // namespace
}  // namespace kelvaron
