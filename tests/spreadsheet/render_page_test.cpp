// Printing a sheet: pages laid out by the sheet's own page setup, and the
// PDF drawn from them.

#include "spreadsheet/render_page.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "roster/roster.h"
#include "spreadsheet/biff8.h"
#include "spreadsheet/formula.h"
#include "spreadsheet/render.h"
#include "workbook/fill_template.h"
#include "workbook/template_resource.h"

namespace kelvaron {
namespace {

namespace ss = spreadsheet;

ss::Workbook filledTemplate(int players) {
    ss::Workbook book = ss::biff8::readWorkbook(workbook::builtInTemplateBytes());
    roster::Roster roster;
    roster.team = QStringLiteral("Flying Bears");
    for (int i = 1; i <= players; ++i)
        roster.players.push_back(
            roster::Player{QStringLiteral("Player %1").arg(i), {}, {}, {}, {}});
    workbook::fillTemplate(book, book.sheets()[0], roster, {});
    ss::formula::recalculate(book);
    return book;
}

int pdfPageCount(const QByteArray& pdf) {
    return static_cast<int>(
        QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

TEST(PrintLayout, TheTemplateFitsOneLetterPageAtTheFitToScale) {
    const ss::Workbook book = filledTemplate(27);
    const ss::PrintLayout layout = ss::layOutPages(book, book.sheets()[0]);
    EXPECT_EQ(layout.pageSize.id(), QPageSize::Letter);
    EXPECT_EQ(layout.orientation, QPageLayout::Portrait);
    EXPECT_EQ(layout.marginsInches, QMarginsF(0.5, 0.5, 0.5, 0.5));
    EXPECT_TRUE(layout.centerHorizontally);
    // A:G are 865 px wide on a 7.5 inch (720 px) line: 83 %, and the 47
    // rows (1,074 px) then fit the 10 inch height.
    EXPECT_DOUBLE_EQ(layout.scale, 0.83);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0].body, ss::parseRangeAddress("A1:G47"));
    EXPECT_FALSE(layout.pages[0].titles.has_value());
}

TEST(PrintLayout, AGrownTablePrintsOnPagesOfWholeRowsWithTheTitlesRepeated) {
    const ss::Workbook book = filledTemplate(600);
    const ss::Sheet& sheet = book.sheets()[0];
    const ss::PrintLayout layout = ss::layOutPages(book, sheet);
    EXPECT_DOUBLE_EQ(layout.scale, 0.83);  // the same scale as one page
    ASSERT_GT(layout.pages.size(), 10u);

    const ss::SheetMetrics metrics = ss::sheetMetrics(book);
    const double room = layout.pageLayout().paintRect(QPageLayout::Inch).height() * 96;
    int next = 0;
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        SCOPED_TRACE(p);
        const ss::PrintedPage& page = layout.pages[p];
        EXPECT_EQ(page.body.firstRow, next);  // every row once, in order
        EXPECT_EQ(page.body.firstCol, 0);
        EXPECT_EQ(page.body.lastCol, 6);
        next = page.body.lastRow + 1;
        double height = 0;
        if (p == 0) {
            EXPECT_FALSE(page.titles.has_value());
        } else {
            ASSERT_TRUE(page.titles.has_value());
            EXPECT_EQ(page.titles->firstRow, 1);
            EXPECT_EQ(page.titles->lastRow, 10);
            for (int r = 1; r <= 10; ++r) height += metrics.rowHeightPixels(sheet, r);
        }
        for (int r = page.body.firstRow; r <= page.body.lastRow; ++r)
            height += metrics.rowHeightPixels(sheet, r);
        EXPECT_LE(height * layout.scale, room);
        // The notes box (two rows merged) is never cut.
        EXPECT_NE(page.body.lastRow, 45 + 573);
    }
    EXPECT_EQ(next, 47 + 573);  // down to the notes, nothing more
}

TEST(PrintLayout, AMergedBlockIsNotCutAndNothingToPrintGivesNoPages) {
    ss::Workbook book;
    ss::Sheet& sheet = book.addSheet("S");
    // 60 rows of 20 pt on a Letter page at 100 %: 720 pt of room holds 36.
    for (int r = 0; r < 60; ++r) {
        sheet.rowInfo(r).heightTwips = 400;
        sheet.rowInfo(r).customHeight = true;
        sheet.at(r, 0).value = ss::Value::fromNumber(r);
    }
    sheet.pageSetup.topMargin = sheet.pageSetup.bottomMargin = 0.5;
    sheet.merges.push_back(ss::Range{34, 0, 37, 1});
    const ss::PrintLayout layout = ss::layOutPages(book, sheet);
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages[0].body.lastRow, 33);  // before the merged block
    EXPECT_EQ(layout.pages[1].body.firstRow, 34);

    ss::Workbook empty;
    const ss::PrintLayout none = ss::layOutPages(empty, empty.addSheet("E"));
    EXPECT_TRUE(none.pages.empty());
    EXPECT_THROW(ss::sheetToPdf(empty, empty.sheets()[0], "E"), ss::Error);
}

TEST(PrintPdf, OnePageForTheTemplateAndOneForEachLaidOutPage) {
    for (int players : {3, 40}) {
        SCOPED_TRACE(players);
        const ss::Workbook book = filledTemplate(players);
        const QByteArray pdf = ss::sheetToPdf(book, book.sheets()[0], QStringLiteral("Bears"));
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_EQ(pdfPageCount(pdf),
                  static_cast<int>(ss::layOutPages(book, book.sheets()[0]).pages.size()));
        // Text stays text: fonts go into the file.
        EXPECT_TRUE(pdf.contains("/FontFile2"));
    }
}

}  // namespace
}  // namespace kelvaron
