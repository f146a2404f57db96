// Filling the opened template from a roster: the six boxes, one row per
// player from row 12, the white I11 and the unlocked sheet, with the
// template's look and merged blocks kept.

#include "workbook/fill_template.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <map>
#include <set>

#include "roster/roster_files.h"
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
    FillTemplate() : book(ss::biff8::readWorkbook(workbook::builtInTemplateBytes())) {}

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

TEST_F(FillTemplate, TextFromAFileStaysTextWhileNumbersAndDatesStayTyped) {
    // As the roster reader hands a file's players over: "=" texts marked.
    const QByteArray csv =
        "Name,Birthdate,Phone,Email,Parent\n=1+1,3/14/2012,5550101,=B12,@SUM(A1:A2)\n"
        "+A1,,,,\n";
    roster::Roster roster = roster::readRosterBytes(csv, "players.csv").roster;
    roster.team = roster::textKeptAsText("=Lions");
    roster.players.push_back(player("=2+2"));  // typed in the window: a formula
    fill(roster);
    for (const auto& [address, text] :
         std::vector<std::pair<std::string, std::string>>{{"C12", "=1+1"},
                                                          {"F12", "=B12"},
                                                          {"G12", "@SUM(A1:A2)"},
                                                          {"C13", "+A1"},
                                                          {"D3", "=Lions"}}) {
        const ss::CellRef ref = ss::parseCellAddress(address);
        const ss::Cell* cell = sheet().find(ref.row, ref.col);
        ASSERT_NE(cell, nullptr) << address;
        EXPECT_FALSE(cell->isFormula()) << address;
        EXPECT_EQ(cell->value, ss::Value::fromText(text)) << address;
    }
    EXPECT_EQ(sheet().find(11, 3)->value.kind, ss::Value::Kind::Number);  // the date
    EXPECT_EQ(styleAt(book, "D12").numberFormat, "m/d/yyyy");
    EXPECT_EQ(sheet().find(11, 4)->value, ss::Value::fromNumber(5550101));
    EXPECT_EQ(sheet().find(13, 2)->formula, "2+2");
}

TEST_F(FillTemplate, TheTemplatesLookStaysAndTheSheetIsUnlocked) {
    fill(test::rosterOf(3));
    const ss::Workbook original = ss::biff8::readWorkbook(workbook::builtInTemplateBytes());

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

// A roster longer than the template's 27 player rows makes the table grow:
// rows go in after row 38, the sections below move down whole.
class GrownTable : public FillTemplate, public testing::WithParamInterface<int> {};

TEST_P(GrownTable, EveryPlayerHasARowAndTheSectionsBelowMoveDownWhole) {
    const int players = GetParam();
    const int added = players - 27;
    const ss::Workbook original = ss::biff8::readWorkbook(workbook::builtInTemplateBytes());
    const ss::Sheet& before = original.sheets()[0];
    fill(test::rosterOf(players));
    // Written out and read back, as the generation saves it.
    book = ss::biff8::readWorkbook(ss::biff8::writeWorkbook(book));
    const ss::Sheet& s = sheet();
    auto at = [](int row, int col) { return ss::cellAddress({row, col}); };

    for (int k : {1, 27, 28, players}) {
        EXPECT_EQ(cellText(s, at(10 + k, 1)), std::to_string(k));
        EXPECT_EQ(cellText(s, at(10 + k, 2)), "Player " + std::to_string(k));
    }
    // Rows 39 to 47 of the template, their texts, looks, heights and merges,
    // are now `added` rows lower.
    for (int row = 38; row <= 46; ++row) {
        const ss::RowInfo* was = before.findRowInfo(row);
        const ss::RowInfo* now = s.findRowInfo(row + added);
        ASSERT_TRUE(was && now) << row;
        EXPECT_EQ(now->heightTwips, was->heightTwips) << row;
        for (int col = 1; col <= 6; ++col) {
            const ss::Cell* a = before.find(row, col);
            const ss::Cell* b = s.find(row + added, col);
            ASSERT_EQ(a == nullptr, b == nullptr) << at(row, col);
            if (!a) continue;
            if (!a->isFormula()) {
                EXPECT_EQ(b->value, a->value) << at(row, col);
            }
            ss::Style x = original.style(a->style), y = book.style(b->style);
            x.locked = y.locked = false;
            EXPECT_TRUE(x == y) << at(row, col);
        }
    }
    std::set<std::string> moved;
    for (const ss::Range& m : before.merges)
        moved.insert(ss::rangeAddress(m.firstRow > 37 ? ss::Range{m.firstRow + added, m.firstCol,
                                                                  m.lastRow + added, m.lastCol}
                                                      : m));
    EXPECT_EQ(mergesOf(s), moved);
    EXPECT_EQ(cellText(s, at(39 + added, 1)), "ADDITIONAL STAFF NAMES");

    // New rows look like player rows, white and cream alternating on.
    for (int row = 38; row < 38 + added; ++row) {
        const int like = row % 2 == 0 ? 36 : 37;
        for (int col = 1; col <= 6; ++col) {
            ss::Style x = original.style(before.find(like, col)->style);
            ss::Style y = book.style(s.find(row, col)->style);
            x.locked = y.locked = false;
            x.numberFormat = y.numberFormat;  // typed dates bring their own
            ASSERT_TRUE(x == y) << at(row, col);
        }
        EXPECT_EQ(s.findRowInfo(row)->heightTwips, before.findRowInfo(37)->heightTwips);
    }

    // The count covers every player row and its stored result is right.
    const ss::Cell* count = s.find(46 + added, 1);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->formula, "COUNTA(C12:C" + std::to_string(38 + added) + ")");
    EXPECT_EQ(count->value, ss::Value::fromNumber(players));

    // Printed: the area down to the notes, one page wide, rows 2 to 11 on
    // every page.
    std::map<std::string, std::string> names;
    for (const ss::DefinedName& n : book.names) names[n.name] = n.formula;
    EXPECT_EQ(names["Print_Area"], "'Team roster'!$A$1:$G$" + std::to_string(47 + added));
    EXPECT_EQ(names["Print_Titles"], "'Team roster'!$A$2:$IV$11");
    EXPECT_TRUE(s.pageSetup.fitToPage);
    EXPECT_EQ(s.pageSetup.fitWidth, 1);
    EXPECT_EQ(s.pageSetup.fitHeight, 0);
}

INSTANTIATE_TEST_SUITE_P(Players, GrownTable, testing::Values(28, 40, 600),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(FillTemplate, TheTableGrowsToTheLastNamedPlayerOnly) {
    roster::Roster roster = test::rosterOf(27);
    for (int i = 0; i < 5; ++i) roster.players.push_back(player(""));  // trailing blanks
    fill(roster);
    EXPECT_EQ(cellText(sheet(), "B40"), "ADDITIONAL STAFF NAMES");
    EXPECT_EQ(book.names.size(), 1u);  // the print area only
    EXPECT_EQ(sheet().pageSetup.fitHeight, 1);

    EXPECT_EQ(workbook::playerRowsNeeded(roster), 27);
    roster.players.push_back(player("Last"));
    EXPECT_EQ(workbook::playerRowsNeeded(roster), 33);
    EXPECT_EQ(workbook::playerRowsNeeded(roster::Roster{}), 0);
}

TEST_F(FillTemplate, ATableTooLongForTheSheetFailsBeforeAnythingIsWritten) {
    roster::Roster roster = test::rosterOf(1);
    roster.players.resize(ss::kMaxRows, player("P"));
    EXPECT_THROW(workbook::fillTemplate(book, book.sheets()[0], roster, {}), ss::Error);
    EXPECT_EQ(cellText(sheet(), "D3"), "");
    EXPECT_EQ(cellText(sheet(), "B40"), "ADDITIONAL STAFF NAMES");
}

TEST_F(FillTemplate, TheSheetHoldsExactlyThePlayerMaximumTheReadersStopAt) {
    // The readers refuse a roster past kMaxPlayers; the sheet must take that many.
    ss::Workbook most = book;
    EXPECT_NO_THROW(workbook::growPlayerTable(most, most.sheets()[0], roster::kMaxPlayers));
    ss::Workbook tooMany = book;
    EXPECT_THROW(workbook::growPlayerTable(tooMany, tooMany.sheets()[0], roster::kMaxPlayers + 1),
                 ss::Error);
}

TEST_F(FillTemplate, TheInsertedRowsBirthdateZeroPrintsEmpty) {
    // Insert Below Selected Row gives a new row the Birthdate "0"; named
    // later, the player prints without a birth date. A phone "0" stays.
    roster::Roster roster;
    roster.players = {player("Named Later", "0", "0"), player("Dated", "3/14/2012")};
    fill(roster);
    EXPECT_EQ(cellText(sheet(), "C12"), "Named Later");
    EXPECT_EQ(cellText(sheet(), "D12"), "");
    EXPECT_EQ(cellText(sheet(), "E12"), "0");
    EXPECT_EQ(cellText(sheet(), "D13"), "40982");
}

TEST_F(FillTemplate, DatesAndNumbersAreReadByTheGivenLocale) {
    roster::Roster roster;
    roster.players = {player("A", "14.5.2012", "1,5")};
    fill(roster, ss::inputLocaleFor(QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_EQ(cellText(sheet(), "D12"), "41043");
    EXPECT_EQ(styleAt(book, "D12").numberFormat, "d\\.m\\.yyyy");
    EXPECT_EQ(cellText(sheet(), "E12"), "1.5");

    book = ss::biff8::readWorkbook(workbook::builtInTemplateBytes());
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
