// The roster on paper: Letter or A4, from the workbook's page setup or from
// the paper a printer was set to; every player printed, no row or merged
// block cut, the heading rows on every page; and PDF text that poppler's
// pdftotext gives back exactly as typed (no ligature glyphs for "fi", "fl",
// "ffi").

#include "workbook/paper.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "roster/roster.h"
#include "spreadsheet/biff8.h"
#include "spreadsheet/formula.h"
#include "spreadsheet/render.h"
#include "spreadsheet/render_page.h"
#include "workbook/fill_template.h"
#include "workbook/template_resource.h"

namespace kelvaron {
namespace {

namespace ss = spreadsheet;

// Fills the built-in template's first sheet with default options, then recalculates so formula
// cells such as the player count hold current results before layout or PDF drawing.
ss::Workbook filled(const roster::Roster& roster) {
    ss::Workbook book = ss::biff8::readWorkbook(workbook::builtInTemplateBytes());
    workbook::fillTemplate(book, book.sheets()[0], roster, {});
    ss::formula::recalculate(book);
    return book;
}

// Only names are set; the other four player fields stay empty.
roster::Roster namedPlayers(int count) {
    roster::Roster roster;
    roster.team = QStringLiteral("Flying Bears");
    for (int i = 1; i <= count; ++i)
        roster.players.push_back(
            roster::Player{QStringLiteral("Player %1").arg(i), {}, {}, {}, {}});
    return roster;
}

// The page sizes of a PDF in points, from its MediaBox entries, rounded.
std::vector<QSize> pdfPageSizes(const QByteArray& pdf) {
    std::vector<QSize> sizes;
    // Matches only boxes starting at 0 0. The captured width and height are rounded, so A4's
    // 595.28 becomes 595.
    const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    // Latin-1 maps each byte to one character, so binary stream bytes cannot stop the scan.
    for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        sizes.emplace_back(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

struct PaperCase {
    const char* name;
    std::optional<workbook::PaperSize> setup;      // the workbook's paper (nullopt: the template's)
    std::optional<QPageSize::PageSizeId> printer;  // a printer's paper, overriding it
    QPageSize::PageSizeId expected;
    QSize points;
};

// Each parameter pairs a paper case with a player count.
class Paper : public testing::TestWithParam<std::tuple<PaperCase, int>> {};

TEST_P(Paper, EveryPlayerOnWholeRowsWithTheHeadingsOnEveryPage) {
    const auto& [paper, players] = GetParam();
    ss::Workbook book = filled(namedPlayers(players));
    ss::Sheet& sheet = book.sheets()[0];
    // Without a setup, the template's own page setup decides the paper.
    if (paper.setup) workbook::setPaper(sheet, *paper.setup);
    std::optional<ss::Paper> printer;
    // A printer's paper, always portrait here, overrides the workbook's setup.
    if (paper.printer) printer = ss::Paper{QPageSize(*paper.printer), QPageLayout::Portrait};
    const ss::PrintLayout layout = ss::layOutPages(book, sheet, printer);
    EXPECT_EQ(layout.pageSize.id(), paper.expected);

    const ss::SheetMetrics metrics = ss::sheetMetrics(book);
    // paintRect is in inches; multiplying by 96 below gives pixels comparable with the sheet
    // metrics once layout.scale is applied.
    const QRectF paintable = layout.pageLayout().paintRect(QPageLayout::Inch);
    // Extra players push the sheet's end down one row each; with 2000 players, the last zero-based
    // row is 2000 + 46 - 27 = 2019.
    const int lastRow = std::max(players, workbook::kTemplatePlayerRows) + 46 - 27;
    // Tracks the row the next page must start on, so gaps or repeats fail the check.
    int next = 0;
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        SCOPED_TRACE(p);
        const ss::PrintedPage& page = layout.pages[p];
        EXPECT_EQ(page.body.firstRow, next);  // every row once, in order
        EXPECT_EQ(page.body.firstCol, 0);     // one page wide
        EXPECT_EQ(page.body.lastCol, 6);
        next = page.body.lastRow + 1;
        double height = 0, width = 0;
        // Pages after the first repeat the title rows, and their height counts against the page.
        if (p > 0) {
            ASSERT_TRUE(page.titles.has_value());
            EXPECT_EQ(page.titles->firstRow, workbook::kFirstTitleRow);
            EXPECT_EQ(page.titles->lastRow, workbook::kLastTitleRow);
            for (int r = page.titles->firstRow; r <= page.titles->lastRow; ++r)
                height += metrics.rowHeightPixels(sheet, r);
        }
        for (int r = page.body.firstRow; r <= page.body.lastRow; ++r)
            height += metrics.rowHeightPixels(sheet, r);
        for (int c = 0; c <= 6; ++c) width += metrics.columnWidthPixels(sheet, c);
        EXPECT_LE(height * layout.scale, paintable.height() * 96 + 1e-6);
        EXPECT_LE(width * layout.scale, paintable.width() * 96 + 1e-6);
        // A merge is cut when it starts on or before the page's last row and ends after it.
        for (const ss::Range& m : sheet.merges)  // no merged block cut by the page's end
            EXPECT_FALSE(m.firstRow <= page.body.lastRow && page.body.lastRow < m.lastRow)
                << ss::rangeAddress(m);
    }
    // All rows through lastRow have been printed exactly once.
    EXPECT_EQ(next, lastRow + 1);

    // sheetToPdf takes no printer paper, so only the workbook-setup cases are drawn, and only for
    // 27 and 60 players.
    if (players > 60 || paper.printer) return;  // the drawn PDF of the shorter ones
    const QByteArray pdf = ss::sheetToPdf(book, sheet, QStringLiteral("Bears"));
    const std::vector<QSize> sizes = pdfPageSizes(pdf);
    // One MediaBox per laid-out page.
    ASSERT_EQ(sizes.size(), layout.pages.size());
    for (const QSize& size : sizes) EXPECT_EQ(size, paper.points);
}

// Five paper cases times three player counts give 15 tests.
INSTANTIATE_TEST_SUITE_P(
    LetterAndA4, Paper,
    testing::Combine(
        testing::Values(
            PaperCase{"Template", std::nullopt, std::nullopt, QPageSize::Letter, {612, 792}},
            PaperCase{
                "Letter", workbook::PaperSize::Letter, std::nullopt, QPageSize::Letter, {612, 792}},
            PaperCase{"A4", workbook::PaperSize::A4, std::nullopt, QPageSize::A4, {595, 842}},
            PaperCase{"PrinterA4", std::nullopt, QPageSize::A4, QPageSize::A4, {595, 842}},
            PaperCase{"PrinterLetterOverA4",
                      workbook::PaperSize::A4,
                      QPageSize::Letter,
                      QPageSize::Letter,
                      {612, 792}}),
        testing::Values(27, 60, 2000)),
    [](const auto& info) {
        // Produces names such as "A4_60".
        return std::string(std::get<0>(info.param).name) + "_" +
               std::to_string(std::get<1>(info.param));
    });

TEST(PaperNames, LetterAndA4InAnyCaseOnly) {
    EXPECT_EQ(workbook::paperSizeNamed("letter"), workbook::PaperSize::Letter);
    EXPECT_EQ(workbook::paperSizeNamed("A4"), workbook::PaperSize::A4);
    EXPECT_EQ(workbook::paperSizeNamed("a5"), std::nullopt);
    EXPECT_EQ(workbook::paperSizeNamed(""), std::nullopt);
}

// Every field as pdftotext reads it from our PDF: exactly what was typed.
TEST(PdfText, EveryFieldCopiesOutAsTyped) {
    // The values are full of "fi", "fl" and "ffi" sequences and non-ASCII letters to catch
    // ligatures and encoding losses.
    roster::Roster roster;
    roster.team = QStringLiteral("Flying Fish Office");
    roster.season = QStringLiteral("Fall fixtures");
    roster.organization = QStringLiteral("Affinity Fields");
    roster.coachName = QStringLiteral("Finn Clifford");
    roster.coachPhone = QStringLiteral("555-0101");
    roster.coachEmail = QStringLiteral("coach@flyingbears.example");
    const std::vector<std::array<const char*, 5>> players = {
        {"Flo Griffin", "", "989 115 116", "flo@fly.example", "Effie Shuffle"},
        {"Fiona Official", "", "", "fiona@office.example", "Raffi Baffle"},
        {"Effie Baffleffi", "", "", "ffi@affix.example", "Cliff Fjord"},
        {"Wolfgang Stiffler", "", "", "sniff@fluff.example", "Ffion Flint"},
        {"Zoë Ånström", "", "", "zoe@fjell.example", "Åsa Fält"},
    };
    for (const auto& p : players)
        roster.players.push_back(roster::Player{QString::fromUtf8(p[0]), QString::fromUtf8(p[1]),
                                                QString::fromUtf8(p[2]), QString::fromUtf8(p[3]),
                                                QString::fromUtf8(p[4])});
    for (const auto paper : {workbook::PaperSize::Letter, workbook::PaperSize::A4}) {
        SCOPED_TRACE(static_cast<int>(paper));
        ss::Workbook book = filled(roster);
        workbook::setPaper(book.sheets()[0], paper);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath("roster.pdf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ss::sheetToPdf(book, book.sheets()[0], QStringLiteral("Flying Fish Office")));
        file.close();

        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
        // Waits up to 60 seconds; a missing tool fails here instead of hanging.
        ASSERT_TRUE(pdftotext.waitForFinished(60000)) << "pdftotext (poppler-utils) did not run";
        ASSERT_EQ(pdftotext.exitCode(), 0);
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        // U+FB00 to U+FB06 is the Latin ligature block (ff, fi, fl, ffi, ffl, st).
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{FB00}-\\x{FB06}]"))))
            << "a ligature glyph in the text";
        QStringList fields = {roster.team,      roster.season,     roster.organization,
                              roster.coachName, roster.coachPhone, roster.coachEmail};
        for (const roster::Player& p : roster.players)
            for (int f = 0; f < roster::Player::kFieldCount; ++f)
                if (!p.field(f).value_or(QString()).isEmpty()) fields << *p.field(f);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& field : fields) {
            // Each field whole, as a word group of its own line.
            const QRegularExpression whole(QStringLiteral("(^|\\s)") +
                                           QRegularExpression::escape(field) +
                                           QStringLiteral("($|\\s)"));
            EXPECT_TRUE(lines.indexOf(whole) >= 0) << field.toStdString();
        }
    }
}

}  // namespace
}  // namespace kelvaron
