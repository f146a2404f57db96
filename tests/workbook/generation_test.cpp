// The generation from a roster to the saved workbook in a scratch folder:
// what the workbook holds, what stays in the folder, the picture when asked,
// and each failed step by its label and number.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "spreadsheet/biff8.h"
#include "spreadsheet/render.h"
#include "workbook/generation_reports.h"
#include "workbook/picture_generation.h"
#include "workbook_test_support.h"

namespace kelvaron {
namespace {

namespace ss = spreadsheet;
using test::cellText;
using test::filesIn;
using test::player;

class Generation : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(scratch.isValid()); }

    // Generates in the scratch folder with US English input unless told otherwise.
    test::PicturedGeneration generate(const roster::Roster& roster, bool picture = false,
                                      const ss::InputLocale& locale = {}) {
        workbook::GenerationOptions options;
        options.locale = locale;
        if (picture) return test::generateWithPicture(roster, scratch.path(), options);
        test::PicturedGeneration plain;
        static_cast<workbook::Generation&>(plain) =
            workbook::generateWorkbook(roster, scratch.path(), options);
        return plain;
    }

    static ss::Workbook saved(const workbook::Generation& generation) {
        return ss::biff8::loadWorkbookFile(generation.workbookFile.toStdString());
    }

    static std::vector<int> linesOf(const workbook::Generation& generation) {
        std::vector<int> lines;
        for (const shell::TrapReport& report : generation.failures) lines.push_back(report.line);
        return lines;
    }

    static std::string describe(const workbook::Generation& generation) {
        std::string out;
        for (const shell::TrapReport& report : generation.failures)
            out += std::to_string(report.line) + ": " + report.description.toStdString() + "\n";
        return out;
    }

    QTemporaryDir scratch;
};

TEST_F(Generation, SavesTheFilledWorkbookUnderAFreshNameAndRemovesTheTemplate) {
    roster::Roster roster;
    roster.team = "Flying Bears";
    roster.coachEmail = "c@x.example";
    roster.players = {player("Tavish Orlund", "6/15/2005", "", "", "Orrin & Maelle"), player(""),
                      player("Dale Ruvenko", "", "989 115 116")};
    const test::PicturedGeneration generation = generate(roster);

    ASSERT_TRUE(generation.succeeded()) << describe(generation);
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(scratch.path()) +
                                   "/[1-9]{8}dorvik\\.xls$")
                    .match(generation.workbookFile)
                    .hasMatch())
        << generation.workbookFile.toStdString();
    // Only the workbook stays in the scratch folder; no picture was asked.
    EXPECT_EQ(filesIn(scratch.path()), QStringList{QFileInfo(generation.workbookFile).fileName()});
    EXPECT_FALSE(generation.picture);

    const ss::Workbook book = saved(generation);
    ASSERT_EQ(book.sheets().size(), 1u);
    const ss::Sheet& sheet = book.sheets()[0];
    EXPECT_EQ(cellText(sheet, "D3"), "Flying Bears");
    EXPECT_EQ(cellText(sheet, "F8"), "c@x.example");
    EXPECT_EQ(cellText(sheet, "B12"), "1");
    EXPECT_EQ(cellText(sheet, "C12"), "Tavish Orlund");
    EXPECT_EQ(cellText(sheet, "D12"), "38518");  // a date
    EXPECT_EQ(cellText(sheet, "B13"), "");
    EXPECT_EQ(cellText(sheet, "B14"), "3");
    EXPECT_EQ(cellText(sheet, "E14"), "989 115 116");
    // The count's result is saved up to date.
    EXPECT_EQ(cellText(sheet, "B47"), "2");
    // The workbook opens on sheet 1 with D3 the active and selected cell.
    EXPECT_EQ(book.activeSheet, 0);
    EXPECT_EQ(sheet.activeCell, (ss::CellRef{2, 3}));
    ASSERT_EQ(sheet.selection.size(), 1u);
    EXPECT_EQ(sheet.selection[0], (ss::Range{2, 3, 2, 3}));
    // I11 is white and every cell unlocked.
    const ss::Cell* i11 = sheet.find(10, 8);
    ASSERT_NE(i11, nullptr);
    EXPECT_EQ(book.style(i11->style).fill.pattern, 1);
    EXPECT_EQ(book.color(book.style(i11->style).fill.foreground), (ss::Rgb{255, 255, 255}));
    sheet.forEachCell([&](int r, int c, const ss::Cell& cell) {
        EXPECT_FALSE(book.style(cell.style).locked) << ss::cellAddress({r, c});
    });
}

TEST_F(Generation, AnEmptyRosterGivesTheTemplateWithoutPlayers) {
    const test::PicturedGeneration generation = generate(roster::Roster{});
    ASSERT_TRUE(generation.succeeded()) << describe(generation);
    const ss::Workbook book = saved(generation);
    EXPECT_EQ(cellText(book.sheets()[0], "D3"), "");
    EXPECT_EQ(cellText(book.sheets()[0], "B12"), "");
    EXPECT_EQ(cellText(book.sheets()[0], "C11"), "PLAYER'S NAME");
    EXPECT_EQ(cellText(book.sheets()[0], "B47"), "0");
}

TEST_F(Generation, ThePictureIsDrawnWhenAskedAndShowsTheSavedSheet) {
    const test::PicturedGeneration generation = generate(test::rosterOf(5), /*picture=*/true);
    ASSERT_TRUE(generation.succeeded()) << describe(generation);
    ASSERT_TRUE(generation.picture && !generation.picture->isNull());
    // The picture is what the renderer draws of the saved sheet, from A1 to
    // the end of its used range.
    const ss::Workbook book = saved(generation);
    const ss::Sheet& sheet = book.sheets()[0];
    const std::optional<ss::Range> area = ss::pictureRange(sheet);
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(*area, (ss::Range{0, 0, 46, 8}));
    const QImage expected = ss::renderRange(book, sheet, *area);
    EXPECT_EQ(generation.picture->size(), expected.size());
    EXPECT_TRUE(generation.picture->convertToFormat(expected.format()) == expected);
    // Nothing but the workbook in the folder: the picture stays in memory.
    EXPECT_EQ(filesIn(scratch.path()), QStringList{QFileInfo(generation.workbookFile).fileName()});
}

TEST_F(Generation, TypedValuesFollowTheGivenLocale) {
    roster::Roster roster;
    roster.players = {player("A", "14.5.2012")};
    const workbook::Generation german =
        generate(roster, false, ss::inputLocaleFor(QLocale(QLocale::German, QLocale::Germany)));
    const workbook::Generation us = generate(roster);
    ASSERT_TRUE(german.succeeded() && us.succeeded()) << describe(german) << describe(us);
    EXPECT_EQ(cellText(saved(german).sheets()[0], "D12"), "41043");
    EXPECT_EQ(cellText(saved(us).sheets()[0], "D12"), "14.5.2012");
}

TEST_F(Generation, EveryStepAfterAFailureStillRunsAndIsReportedByNumber) {
    // A scratch folder that does not exist: the template cannot be written,
    // so nothing can be opened, filled or saved.
    const QString missing = scratch.filePath("missing");
    workbook::GenerationOptions options;
    const test::PicturedGeneration generation =
        test::generateWithPicture(test::rosterOf(1), missing, options);
    EXPECT_EQ(linesOf(generation), (std::vector<int>{120, 122, 124, 126, 128, 154, 158}))
        << describe(generation);
    for (const shell::TrapReport& report : generation.failures)
        EXPECT_EQ(report.label, "in Kelvaron2021/08/31.Invoice.GenerateReport0 ") << report.line;
    EXPECT_EQ(workbook::generationLabel(), "in Kelvaron2021/08/31.Invoice.GenerateReport0 ");
    EXPECT_EQ(workbook::pictureExportLabel(), "in Kelvaron2021/08/31.Excel1.saveCellsActivesheet ");
    // Laying out and drawing the picture share one number; nothing else does.
    namespace Step = workbook::reports::Step;
    EXPECT_EQ(
        shell::sharedLines(Step::ReadTemplateBytes, Step::WriteTemplateFile, Step::OpenTemplate,
                           Step::FillTemplate, Step::ActivateFirstSheet, Step::SelectStartCell,
                           Step::ReserveWorkbookName, Step::SaveWorkbook, Step::HandOverPicture,
                           Step::HandOverWorkbookFile, Step::ShowPreview, Step::HideMainWindow,
                           Step::RemoveTemplateFile, Step::FindActiveSheet, Step::FindUsedRange,
                           Step::LayOutPicture, Step::DrawPictureImage),
        (std::vector<std::pair<QString, int>>{{workbook::pictureExportLabel(), 110}}));
    ASSERT_FALSE(generation.failures.empty());
    EXPECT_TRUE(generation.failures[0].description.contains(missing))
        << generation.failures[0].description.toStdString();
    EXPECT_FALSE(generation.succeeded());
    EXPECT_TRUE(generation.workbookFile.isEmpty());
    EXPECT_FALSE(generation.picture);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(Generation, AFillingFailureIsReportedOnceAt124AndTheWorkbookIsStillSaved) {
    roster::Roster roster = test::rosterOf(2);
    roster.players[1].name = QString(1024, QLatin1Char('x'));
    roster.team = QString(40000, QLatin1Char('y'));  // too long for a cell
    const test::PicturedGeneration generation = generate(roster, /*picture=*/true);
    ASSERT_EQ(linesOf(generation), std::vector<int>{124}) << describe(generation);
    EXPECT_EQ(generation.failures[0].label, workbook::generationLabel());
    EXPECT_TRUE(generation.failures[0].description.contains("longer than 32,767 characters"))
        << generation.failures[0].description.toStdString();
    // The steps after it ran: saved with D3 selected, a picture, no template.
    const ss::Workbook book = saved(generation);
    EXPECT_EQ(book.sheets()[0].activeCell, (ss::CellRef{2, 3}));
    EXPECT_EQ(cellText(book.sheets()[0], "D3"), "");
    EXPECT_TRUE(generation.picture && !generation.picture->isNull());
    EXPECT_EQ(filesIn(scratch.path()), QStringList{QFileInfo(generation.workbookFile).fileName()});
}

TEST_F(Generation, AFreshNameIsNeverOneAnotherFileHas) {
    // Both runs draw 11111111 first; the second then draws 55555555.
    auto repeating = [] { return [calls = 0]() mutable { return calls++ < 8 ? 0.0 : 0.5; }; };
    workbook::GenerationOptions options;
    options.locale = {};
    options.random = repeating();
    const workbook::Generation first =
        workbook::generateWorkbook(test::rosterOf(1), scratch.path(), options);
    options.random = repeating();
    roster::Roster other = test::rosterOf(1);
    other.team = "Second";
    const workbook::Generation second = workbook::generateWorkbook(other, scratch.path(), options);
    ASSERT_TRUE(first.succeeded() && second.succeeded()) << describe(first) << describe(second);
    EXPECT_EQ(first.workbookFile, scratch.filePath("11111111dorvik.xls"));
    EXPECT_EQ(second.workbookFile, scratch.filePath("55555555dorvik.xls"));
    // The first workbook is still the first roster's.
    EXPECT_EQ(cellText(saved(first).sheets()[0], "D3"), "Flying Bears");
    EXPECT_EQ(cellText(saved(second).sheets()[0], "D3"), "Second");
}

}  // namespace
}  // namespace kelvaron
