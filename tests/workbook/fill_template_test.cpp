// Filling the opened template from a roster: the six boxes, one row per
// player from row 12, the white I11 and the unlocked sheet, with the
// template's look and merged blocks kept.

#include "workbook/fill_template.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <set>

#include "spreadsheet/biff8.h"
#include "spreadsheet/formula.h"
#include "spreadsheet/system_locale.h"
#include "workbook/template_resource.h"
#include "workbook_test_support.h"

namespace kelvaron {
namespace {

namespace ss = spreadsheet;
using test::cellText;
using test::player;

class FillTemplate : public testing::Test {
  protected:
    FillTemplate() : book(ss::biff8::readWorkbook(workbook::templateBytes())) {}

    const ss::Sheet& sheet() const { return book.sheets().at(0); }

    void fill(const roster::Roster& roster, const ss::InputLocale& locale = {}) {
        workbook::fillTemplate(book, book.sheets().at(0), roster, locale);
        ss::formula::recalculate(book);
    }

    const ss::Style& styleAt(const ss::Workbook& workbook, const std::string& address) const {
        const ss::CellRef ref = ss::parseCellAddress(address);
        const ss::Cell* cell = workbook.sheets().at(0).find(ref.row, ref.col);
        if (cell == nullptr) throw ss::Error("no cell " + address);
        return workbook.style(cell->style);
    }

    static std::set<std::string> mergesOf(const ss::Sheet& sheet) {
        std::set<std::string> out;
        for (const ss::Range& r : sheet.merges) out.insert(ss::rangeAddress(r));
        return out;
    }

    ss::Workbook book;
};

TEST_F(FillTemplate, BoxesAndPlayersGoToTheirCells) {
    roster::Roster roster;
    roster.team = "Flying Bears";
    roster.season = "2026";
    roster.organization = "Org";
    roster.coachName = "Coach";
    roster.coachPhone = "555 0101";
    roster.coachEmail = "c@x.example";
    roster.players = {
        player("Tavish Orlund", "6/15/2005", "", "", "Orrin & Maelle"),
        player(""),  // a blank name: the row is left as it is, but counted
        player("Dale Ruvenko", "", "989 115 116", "d@x.example", ""),
        player("   "),     // blanks are not an empty name: written
        roster::Player{},  // every field null: left too
        player("=1+2", "=SUM(", "007", "+1"),
    };
    fill(roster);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"D3", "Flying Bears"},
        {"D4", "2026"},
        {"D5", "Org"},
        {"B8", "Coach"},
        {"E8", "555 0101"},
        {"F8", "c@x.example"},
        {"B12", "1"},
        {"C12", "Tavish Orlund"},
        {"E12", ""},
        {"G12", "Orrin & Maelle"},
        {"B13", ""},
        {"C13", ""},
        {"B14", "3"},
        {"C14", "Dale Ruvenko"},
        {"E14", "989 115 116"},
        {"F14", "d@x.example"},
        {"B15", "4"},
        {"C15", "   "},
        {"B16", ""},
        {"B17", "6"},
        {"C17", "3"},
        // A formula that does not parse, and numbers that would lose what
        // was typed ("007", "+1"), stay text.
        {"D17", "=SUM("},
        {"E17", "007"},
        {"F17", "+1"},
        // The player count counts the names written (the blank-only one too).
        {"B47", "4"}};
    for (const auto& [address, text] : expected)
        EXPECT_EQ(cellText(sheet(), address), text) << address;
    // Numbers, dates and formulas are typed, not stored as text.
    EXPECT_EQ(cellText(sheet(), "D12"), "38518");
    EXPECT_EQ(styleAt(book, "D12").numberFormat, "m/d/yyyy");
    EXPECT_EQ(sheet().find(16, 2)->formula, "1+2");
    EXPECT_EQ(sheet().find(46, 1)->formula, "COUNTA(C12:C38)");
}

TEST_F(FillTemplate, TheTemplatesLookStaysAndTheSheetIsUnlocked) {
    fill(test::rosterOf(3));
    const ss::Workbook original = ss::biff8::readWorkbook(workbook::templateBytes());

    // The player and box cells keep the template's look apart from the lock.
    for (const char* address : {"C12", "C13", "F14", "D3", "B8"}) {
        ss::Style now = styleAt(book, address);
        ss::Style before = styleAt(original, address);
        now.locked = before.locked = false;
        EXPECT_TRUE(now == before) << address;
    }
    EXPECT_EQ(mergesOf(sheet()), mergesOf(original.sheets()[0]));

    // I11, selected when the template opens, turns white in the column's look.
    const ss::Style& i11 = styleAt(book, "I11");
    EXPECT_EQ(i11.fill.pattern, 1);
    EXPECT_EQ(book.color(i11.fill.foreground), (ss::Rgb{255, 255, 255}));
    EXPECT_EQ(i11.font.name, "Century Gothic");

    // Every cell, column default and row default is unlocked and not hidden.
    sheet().forEachCell([&](int row, int col, const ss::Cell& c) {
        EXPECT_FALSE(book.style(c.style).locked) << ss::cellAddress({row, col});
        EXPECT_FALSE(book.style(c.style).hidden) << ss::cellAddress({row, col});
    });
    for (int col = 0; col < ss::kMaxColumns; ++col) {
        ASSERT_TRUE(sheet().column(col).style.has_value());
        EXPECT_FALSE(book.style(*sheet().column(col).style).locked) << col;
    }
    for (const auto& [row, info] : sheet().rowInfos()) {
        if (info.style) {
            EXPECT_FALSE(book.style(*info.style).locked) << row;
        }
    }

    // The picture covers A1 to the white I11 and the count in row 47.
    const std::optional<ss::Range> used = sheet().usedRange();
    ASSERT_TRUE(used.has_value());
    EXPECT_EQ(used->lastRow, 46);
    EXPECT_EQ(used->lastCol, 8);
}

TEST_F(FillTemplate, RowsPastTheTableGoOverTheSpacerAndTheStaffBlocks) {
    roster::Roster roster;
    for (int i = 1; i <= 30; ++i) roster.players.push_back(player(QStringLiteral("P%1").arg(i)));
    fill(roster);
    EXPECT_EQ(cellText(sheet(), "C38"), "P27");
    EXPECT_EQ(cellText(sheet(), "C39"), "P28");  // the spacer row
    EXPECT_EQ(cellText(sheet(), "C40"), "P29");  // the staff section
    EXPECT_EQ(cellText(sheet(), "B41"), "30");
    EXPECT_EQ(cellText(sheet(), "C41"), "P30");
    // The staff blocks the names went into are unmerged, so the names show.
    const std::set<std::string> merges = mergesOf(sheet());
    EXPECT_EQ(merges.count("B40:D40") + merges.count("B41:D41"), 0u);
    EXPECT_EQ(merges.count("B42:D42"), 1u);
    EXPECT_EQ(cellText(sheet(), "B47"), "27");  // the count covers C12:C38 only
}

TEST_F(FillTemplate, DatesAndNumbersAreReadByTheGivenLocale) {
    roster::Roster roster;
    roster.players = {player("A", "14.5.2012", "1,5")};
    fill(roster, ss::inputLocaleFor(QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_EQ(cellText(sheet(), "D12"), "41043");
    EXPECT_EQ(styleAt(book, "D12").numberFormat, "d\\.m\\.yyyy");
    EXPECT_EQ(cellText(sheet(), "E12"), "1.5");

    book = ss::biff8::readWorkbook(workbook::templateBytes());
    fill(roster);  // the US order: "14.5.2012" is no date
    EXPECT_EQ(cellText(sheet(), "D12"), "14.5.2012");
}

TEST_F(FillTemplate, ATooLongTextEndsTheFillingWhereItHappens) {
    roster::Roster roster = test::rosterOf(2);
    roster.organization = QString(40000, QLatin1Char('y'));
    EXPECT_THROW(workbook::fillTemplate(book, book.sheets()[0], roster, {}), ss::Error);
    EXPECT_EQ(cellText(sheet(), "D4"), "2026");  // written before
    EXPECT_EQ(cellText(sheet(), "D5"), "");      // the failing box
    EXPECT_EQ(cellText(sheet(), "B8"), "");      // not reached
    EXPECT_EQ(cellText(sheet(), "C12"), "");
}

}  // namespace
}  // namespace kelvaron
