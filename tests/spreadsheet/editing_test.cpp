// Editing a workbook as a person at the keyboard would, on the roster
// template: typing into cells, colouring and unprotecting ranges, moving the
// selection and the active sheet; and how the system's locale reads what is
// typed.

#include "spreadsheet/editing.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <set>
#include <string>

#include "spreadsheet/biff8.h"
#include "spreadsheet/formula.h"
#include "spreadsheet/system_locale.h"
#include "workbook/template_resource.h"

namespace kelvaron {
namespace {

namespace ss = spreadsheet;

class Editing : public testing::Test {
  protected:
    Editing() : book_(ss::biff8::readWorkbook(workbook::builtInTemplateBytes())) {}

    ss::Sheet& sheet() { return book_.sheets().at(0); }

    void type(const std::string& address, const std::string& text,
              const ss::InputLocale& locale = {}) {
        ss::typeIntoCell(book_, sheet(), ss::parseCellAddress(address), text, locale);
    }

    const ss::Cell& cell(const std::string& address) {
        const ss::CellRef ref = ss::parseCellAddress(address);
        const ss::Cell* found = sheet().find(ref.row, ref.col);
        if (found == nullptr) throw ss::Error("no cell " + address);
        return *found;
    }
    const ss::Style& styleOf(const std::string& address) {
        return book_.style(cell(address).style);
    }

    std::set<std::string> merges() {
        std::set<std::string> out;
        for (const ss::Range& r : sheet().merges) out.insert(ss::rangeAddress(r));
        return out;
    }

    ss::Workbook book_;
};

TEST_F(Editing, TypedTextBecomesTextNumbersDatesOrFormulas) {
    type("D3", "Riverside Hawks");
    type("D4", "2026");
    type("D12", "5/14/2012");
    type("G12", "6/1/1990");
    type("F12", "=\"x\"&\"@y\"");
    type("C13", "=SUM(");
    type("C14", "");
    ss::formula::recalculate(book_);

    EXPECT_EQ(cell("D3").value, ss::Value::fromText("Riverside Hawks"));
    EXPECT_EQ(cell("D4").value, ss::Value::fromNumber(2026));
    // A date typed into a General cell brings the short date format; a cell
    // with a date format of its own keeps it.
    EXPECT_EQ(cell("D12").value, ss::Value::fromNumber(41043));
    EXPECT_EQ(styleOf("D12").numberFormat, "m/d/yyyy");
    EXPECT_EQ(cell("G12").value.kind, ss::Value::Kind::Number);
    EXPECT_EQ(styleOf("G12").numberFormat, "[$-409]d\\-mmm\\-yy;@");
    EXPECT_EQ(cell("F12").formula, "\"x\"&\"@y\"");
    EXPECT_EQ(cell("F12").value, ss::Value::fromText("x@y"));
    // A formula that does not parse stays as typed.
    EXPECT_TRUE(cell("C13").formula.empty());
    EXPECT_EQ(cell("C13").value, ss::Value::fromText("=SUM("));
    EXPECT_TRUE(cell("C14").value.isEmpty());
    // Typing changes the value only: the cell keeps the template's look.
    const ss::Workbook original = ss::biff8::readWorkbook(workbook::builtInTemplateBytes());
    const ss::Cell* before = original.sheets()[0].find(12, 2);
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(book_.style(cell("C13").style) == original.style(before->style));
    // The count over C12:C38 counts what was typed there.
    EXPECT_EQ(cell("B47").value, ss::Value::fromNumber(1));
}

TEST_F(Editing, TypingFollowsTheLocaleAndATextFormat) {
    const ss::InputLocale german = ss::inputLocaleFor(QLocale(QLocale::German, QLocale::Germany));
    type("D12", "14.5.2012", german);
    type("D13", "1,5", german);
    type("D14", "14.5.2012");  // not a date in the US order: text
    EXPECT_EQ(cell("D12").value, ss::Value::fromNumber(41043));
    EXPECT_EQ(styleOf("D12").numberFormat, "d\\.m\\.yyyy");
    EXPECT_EQ(cell("D13").value, ss::Value::fromNumber(1.5));
    EXPECT_EQ(cell("D14").value, ss::Value::fromText("14.5.2012"));

    // A cell formatted as text keeps every typed text as it is.
    ss::Style text = book_.style(cell("C12").style);
    text.numberFormat = "@";
    const ss::StyleId textStyle = book_.intern(text);
    for (const std::string typed : {"007", "=1+2", "5/14/2012"}) {
        sheet().at(11, 2).style = textStyle;
        type("C12", typed);
        EXPECT_TRUE(cell("C12").formula.empty()) << typed;
        EXPECT_EQ(cell("C12").value, ss::Value::fromText(typed)) << typed;
        EXPECT_EQ(styleOf("C12").numberFormat, "@") << typed;
    }
}

TEST_F(Editing, TypingUnderAMergedBlockUnmergesItSoTheValueShows) {
    // Rows past the player table meet the staff blocks B40:D40 ...
    type("B40", "29");
    type("C40", "Late Signing");
    type("D40", "1/2/2013");
    ss::formula::recalculate(book_);
    EXPECT_EQ(cell("B40").value, ss::Value::fromNumber(29));
    EXPECT_EQ(cell("C40").value, ss::Value::fromText("Late Signing"));
    EXPECT_EQ(merges().count("B40:D40"), 0u);
    EXPECT_EQ(merges().count("B41:D41"), 1u);
    // ... and typing into the top-left cell of a block keeps it.
    type("D3", "Team");
    EXPECT_EQ(merges().count("D3:G3"), 1u);
    // The count still only looks at rows 12 to 38.
    EXPECT_EQ(cell("B47").value, ss::Value::fromNumber(0));
}

TEST_F(Editing, TooLongATextIsRefusedAndTheCellKept) {
    type("D3", "kept");
    try {
        type("D3", std::string(ss::kMaxCellTextLength + 1, 'y'));
        FAIL() << "a text longer than a cell holds was typed";
    } catch (const ss::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot set D3: the text is longer than 32,767 characters");
    }
    EXPECT_EQ(cell("D3").value, ss::Value::fromText("kept"));
    type("D4", std::string(ss::kMaxCellTextLength, 'z'));
    EXPECT_EQ(cell("D4").value.text.size(), ss::kMaxCellTextLength);
}

TEST_F(Editing, FillColourOnACellKeepsItsLookAndOnWholeColumnsReachesLaterCells) {
    // I11, outside the design, shows the column's look (Century Gothic).
    ss::setFillColor(book_, sheet(), ss::parseRangeAddress("I11"), 2);
    EXPECT_EQ(styleOf("I11").fill.pattern, 1);
    EXPECT_EQ(styleOf("I11").fill.foreground, 9);
    EXPECT_EQ(book_.color(styleOf("I11").fill.foreground), (ss::Rgb{255, 255, 255}));
    EXPECT_EQ(styleOf("I11").font.name, "Century Gothic");
    ss::setFillColor(book_, sheet(), ss::parseRangeAddress("I11"), ss::kColorIndexNone);
    EXPECT_EQ(styleOf("I11").fill.pattern, 0);

    // Whole columns: the column default changes, so a cell typed later is filled.
    ss::setFillColor(book_, sheet(), ss::Range{0, 10, ss::kMaxRows - 1, 11}, 6);
    type("K900", "later");
    EXPECT_EQ(book_.color(styleOf("K900").fill.foreground), (ss::Rgb{255, 255, 0}));
    EXPECT_EQ(sheet().find(899, 12), nullptr);  // M untouched, no cells made

    for (int index : {0, 57, -1}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(ss::setFillColor(book_, sheet(), ss::parseRangeAddress("A1"), index),
                     ss::Error);
    }
    // A block of more than a million cells that is not whole rows or columns.
    EXPECT_THROW(ss::setFillColor(book_, sheet(), ss::Range{0, 0, 9999, 200}, 2), ss::Error);
}

TEST_F(Editing, UnprotectingTheWholeSheetReachesEveryCellAndDefault) {
    ss::setProtection(book_, sheet(), ss::kWholeSheet, /*locked=*/false, /*hidden=*/false);
    sheet().forEachCell([&](int row, int col, const ss::Cell& c) {
        EXPECT_FALSE(book_.style(c.style).locked) << ss::cellAddress({row, col});
        EXPECT_FALSE(book_.style(c.style).hidden) << ss::cellAddress({row, col});
    });
    for (int col = 0; col < ss::kMaxColumns; ++col) {
        ASSERT_TRUE(sheet().column(col).style.has_value());
        EXPECT_FALSE(book_.style(*sheet().column(col).style).locked) << col;
    }
    for (const auto& [row, info] : sheet().rowInfos()) {
        if (info.style) {
            EXPECT_FALSE(book_.style(*info.style).locked) << row;
        }
    }
    // Cells created afterwards show the unlocked defaults.
    type("Z5000", "new");
    EXPECT_FALSE(styleOf("Z5000").locked);

    ss::setProtection(book_, sheet(), ss::parseRangeAddress("C12:D13"), true, true);
    EXPECT_TRUE(styleOf("D13").locked);
    EXPECT_TRUE(styleOf("D13").hidden);
    EXPECT_FALSE(styleOf("E13").locked);
}

TEST_F(Editing, SelectionAndActiveSheet) {
    // The template opens with I11 active.
    EXPECT_EQ(sheet().activeCell, (ss::CellRef{10, 8}));
    ss::selectCell(sheet(), {2, 3});
    EXPECT_EQ(sheet().activeCell, (ss::CellRef{2, 3}));
    ASSERT_EQ(sheet().selection.size(), 1u);
    EXPECT_EQ(sheet().selection[0], (ss::Range{2, 3, 2, 3}));

    book_.addSheet("Second");
    ss::activateSheet(book_, 1);
    EXPECT_EQ(book_.activeSheet, 1);
    EXPECT_FALSE(book_.sheets()[0].selected);
    EXPECT_TRUE(book_.sheets()[1].selected);
    ss::activateSheet(book_, 0);
    EXPECT_EQ(book_.activeSheet, 0);
    EXPECT_TRUE(book_.sheets()[0].selected);
    EXPECT_FALSE(book_.sheets()[1].selected);
    try {
        ss::activateSheet(book_, 2);
        FAIL() << "activated a sheet that does not exist";
    } catch (const ss::Error& e) {
        EXPECT_EQ(std::string(e.what()), "There is no sheet 3 (2 in the workbook)");
    }
    EXPECT_THROW(ss::activateSheet(book_, -1), ss::Error);
    EXPECT_EQ(book_.activeSheet, 0);
}

TEST(EngineCheck, TheEngineWorksHere) { EXPECT_NO_THROW(ss::verifyEngine()); }

TEST(SystemLocale, TypedInputFollowsTheLocalesSeparatorsAndDateOrder) {
    const ss::InputLocale us = ss::inputLocaleFor(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.dateOrder, "MDY");
    EXPECT_EQ(us.dateSeparator, '/');
    EXPECT_EQ(us.decimalSeparator, '.');
    EXPECT_EQ(us.shortDateFormat, "m/d/yyyy");
    const ss::InputLocale de = ss::inputLocaleFor(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.dateOrder, "DMY");
    EXPECT_EQ(de.dateSeparator, '.');
    EXPECT_EQ(de.decimalSeparator, ',');
    EXPECT_EQ(de.thousandsSeparator, '.');
    EXPECT_EQ(de.shortDateFormat, "d\\.m\\.yyyy");
    // A group separator outside ASCII is typed as a plain space.
    const ss::InputLocale fr = ss::inputLocaleFor(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(fr.decimalSeparator, ',');
    EXPECT_EQ(fr.thousandsSeparator, ' ');
    EXPECT_EQ(fr.dateOrder, "DMY");
    EXPECT_EQ(fr.dateSeparator, '/');
    // The C locale reads as US English.
    const ss::InputLocale c = ss::inputLocaleFor(QLocale::c());
    EXPECT_EQ(c.dateOrder, "MDY");
    EXPECT_EQ(c.decimalSeparator, '.');
    EXPECT_EQ(c.shortDateFormat, "m/d/yyyy");
}

}  // namespace
}  // namespace kelvaron
