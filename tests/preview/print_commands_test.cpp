// Print… and Save as PDF… of the preview window, through the print dialog's
// double (a PDF printer) and the save dialog's: what gets written, what is
// asked, and failures that say why and leave nothing.

#include "preview/print_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include "generated_workbook_fixture.h"

namespace kelvaron {
namespace {

using test::readAll;

// Counts page objects by their "/Type /Page" entries. The "[^s]" keeps the "/Pages" tree node out
// of the count, and it also needs some character after "Page", which a page object's dictionary
// always has.
int pageCount(const QByteArray& pdf) {
    return static_cast<int>(
        QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Each test starts with a generated workbook of `players` numbered players for team "Flying
// Bears". The print dialog's double writes into the test's own folder. The page counts asserted
// below assume the default of 40 players.
class PrintCommands : public test::GeneratedWorkbookTest {
  protected:
    void SetUp() override {
        roster::Roster roster;
        roster.team = QStringLiteral("Flying Bears");
        for (int i = 1; i <= players; ++i)
            roster.players.push_back(
                roster::Player{QStringLiteral("Player %1").arg(i), {}, {}, {}, {}});
        // generate() asserts inside itself, so a failure there only returns from it.
        // ASSERT_NO_FATAL_FAILURE stops SetUp as well, so no test runs on a workbook that was
        // never made.
        ASSERT_NO_FATAL_FAILURE(generate(roster));
        printer.outputFile = path("printed.pdf");
    }

    int players = 40;
};

TEST_F(PrintCommands, PrintPrintsEveryPageOnTheChosenPrinter) {
    // Print goes through the dialog double exactly once and names the print job after the team.
    form.mnuPrint_Click();
    EXPECT_EQ(printer.opened, 1);
    EXPECT_EQ(printer.documentName, "Flying Bears");
    const QByteArray pdf = readAll(path("printed.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pageCount(pdf), 2);  // 40 players: two pages
    EXPECT_TRUE(ui.messages.empty());
}

// Each pass prints again over printed.pdf, so the file read back is always that pass's output.
// Sizes are in points, rounded because the numbers may be written with decimals.
TEST_F(PrintCommands, PrintLaysThePagesOutForThePaperPickedInTheDialog) {
    const std::pair<QPageSize::PageSizeId, QString> papers[] = {
        {QPageSize::A4, QStringLiteral("595 842")}, {QPageSize::Letter, QStringLiteral("612 792")}};
    for (const auto& [paper, points] : papers) {
        SCOPED_TRACE(points.toStdString());
        printer.paper = QPageSize(paper);
        form.mnuPrint_Click();
        const QString pdf = QString::fromLatin1(readAll(path("printed.pdf")));
        QStringList sizes;
        const QRegularExpression box(
            QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"));
        // Every page writes its own MediaBox, so the list holds one entry per page. Two equal
        // entries mean both pages took the paper picked in the dialog.
        for (auto it = box.globalMatch(pdf); it.hasNext();) {
            const auto m = it.next();
            sizes << QStringLiteral("%1 %2")
                         .arg(qRound(m.captured(1).toDouble()))
                         .arg(qRound(m.captured(2).toDouble()));
        }
        EXPECT_EQ(sizes, QStringList(2, points));  // 40 players: two pages, both of that paper
    }
}

TEST_F(PrintCommands, ACancelledPrintPrintsNothing) {
    // With the dialog refused, the dialog still opens once, but nothing is written and no message
    // appears.
    printer.accept = false;
    form.mnuPrint_Click();
    EXPECT_EQ(printer.opened, 1);
    EXPECT_FALSE(QFile::exists(path("printed.pdf")));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PrintCommands, AFailingPrintSaysWhy) {
    // A printer that cannot be written to.
    printer.outputFile = path("no-such-folder/printed.pdf");
    form.mnuPrint_Click();
    EXPECT_TRUE(lastError().contains("cannot be painted on")) << lastError().toStdString();
    EXPECT_FALSE(QFile::exists(printer.outputFile));

    // A workbook that is gone: no dialog opens.
    printer.outputFile = path("printed.pdf");
    // The first failure already opened the dialog, so this check compares against a snapshot
    // rather than an absolute count.
    const int opened = printer.opened;
    QFile::remove(form.mExcelFile);
    form.mnuPrint_Click();
    EXPECT_EQ(printer.opened, opened);
    EXPECT_TRUE(lastError().contains("File not found")) << lastError().toStdString();
    // A failure report names the command it came from, here mnuPrint_Click.
    EXPECT_TRUE(lastError().contains("mnuPrint_Click")) << lastError().toStdString();
}

TEST_F(PrintCommands, SaveAsPdfProposesTheTeamNameAndWritesThePdf) {
    // saveNames are the answers the save dialog's double gives, taken in order. The proposed name
    // and the pipe-separated filter are recorded in ui.dialogs.
    ui.saveNames = {path("bears")};  // no extension: ".pdf" is added
    form.mnuSaveAsPdf_Click();
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].fileName, "Flying Bears.pdf");
    EXPECT_EQ(ui.dialogs[0].filter, "PDF Files (*.pdf)|*.pdf|");
    const QByteArray pdf = readAll(path("bears.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pageCount(pdf), 2);
    EXPECT_TRUE(ui.messages.empty());

    // Replacing asks first; No keeps the file.
    ASSERT_NO_FATAL_FAILURE(putFile("bears.pdf", "old"));
    ui.saveNames = {path("bears.pdf")};
    ui.answers = {shell::kResultNo};
    form.mnuSaveAsPdf_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Are you sure you wish to overwrite"));
    EXPECT_EQ(readAll(path("bears.pdf")), "old");
    // Yes replaces it.
    ui.saveNames = {path("bears.pdf")};
    ui.answers = {shell::kResultYes};
    form.mnuSaveAsPdf_Click();
    EXPECT_TRUE(readAll(path("bears.pdf")).startsWith("%PDF-"));

    // Cancelled: nothing.
    const QStringList before = files();
    // The earlier calls used up every name in saveNames. Here the dialog gives none, as a cancel
    // would, and the folder listing must stay the same.
    form.mnuSaveAsPdf_Click();
    EXPECT_EQ(files(), before);
}

TEST_F(PrintCommands, AFailingSaveAsPdfSaysWhyAndLeavesNothing) {
    // The listing taken first proves that a failed save leaves no partial file behind.
    const QStringList before = files();
    ui.saveNames = {path("no-such-folder/bears.pdf")};
    form.mnuSaveAsPdf_Click();
    EXPECT_TRUE(lastError().contains("Cannot save")) << lastError().toStdString();
    EXPECT_TRUE(lastError().contains("mnuSaveAsPdf_Click")) << lastError().toStdString();
    EXPECT_EQ(files(), before);

    // Without the workbook, saving fails before anything is written, so bears.pdf must not appear
    // even though the path is valid.
    QFile::remove(form.mExcelFile);
    ui.saveNames = {path("bears.pdf")};
    form.mnuSaveAsPdf_Click();
    EXPECT_TRUE(lastError().contains("File not found")) << lastError().toStdString();
    EXPECT_FALSE(QFile::exists(path("bears.pdf")));
}

TEST_F(PrintCommands, TheCommandsSitInThePictureMenuWithTheirKeys) {
    // The commands take positions 1 and 2 of the picture menu. Their keys are only named in
    // Picture1's tooltip. The window is activated so the shortcuts reach the form.
    form.setPicture(QImage(90, 70, QImage::Format_RGB32));
    form.showPreview();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.PictureMenu->actions().at(1), form.mnuPrint);
    EXPECT_EQ(form.PictureMenu->actions().at(2), form.mnuSaveAsPdf);
    EXPECT_EQ(form.mnuPrint->text(), QString::fromUtf8("Print\u2026"));
    EXPECT_EQ(form.mnuSaveAsPdf->text(), QString::fromUtf8("Save as PDF\u2026"));
    EXPECT_TRUE(form.Picture1->toolTip().contains("Ctrl+P"));
    EXPECT_TRUE(form.Picture1->toolTip().contains("Ctrl+Shift+S"));

    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printer.opened, 1);
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ui.dialogs.size(), 1u);
}

TEST(ProposedPdfName, TheTeamNameMadeSafeForAFile) {
    EXPECT_EQ(preview::proposedPdfName("Flying Bears"), "Flying Bears.pdf");
    // Leading and trailing spaces are dropped, and each of '/', ':' and '?' becomes '_'. An empty
    // team name falls back to "Team roster".
    EXPECT_EQ(preview::proposedPdfName(" U12 / Girls: A? "), "U12 _ Girls_ A_.pdf");
    EXPECT_EQ(preview::proposedPdfName(""), "Team roster.pdf");
}

}  // namespace
}  // namespace kelvaron
