// Inserting rows as a spreadsheet program does: what moves, what grows,
// what the new rows look like, and how formulas and defined names follow.

#include "spreadsheet/row_insertion.h"

#include <gtest/gtest.h>

#include <string>

#include "spreadsheet/biff8.h"
#include "spreadsheet/formula.h"

namespace kelvaron {
namespace {

namespace ss = spreadsheet;

struct ShiftCase {
    const char* name;
    const char* formula;
    const char* ownSheet;
    const char* expected;  // nullptr: unchanged
};

// Three rows inserted before row 5 (after row 4) of "Data".
const ShiftCase kShiftCases[] = {
    {"AboveStays", "A4+$B$1", "Data", nullptr},
    {"AtInsertionMoves", "A5", "Data", "A8"},
    {"AbsoluteMoves", "$A$5*A$9", "Data", "$A$8*A$12"},
    {"AreaAboveStays", "SUM(A1:A4)", "Data", nullptr},
    {"AreaAcrossGrows", "COUNTA(C2:C7)", "Data", "COUNTA(C2:C10)"},
    {"AreaEndingAtInsertionRowGrows", "SUM($A$1:$G$5)", "Data", "SUM($A$1:$G$8)"},
    {"AreaBelowMoves", "SUM(B5:B6)", "Data", "SUM(B8:B9)"},
    {"WholeColumnsStay", "SUM(C:C)", "Data", nullptr},
    {"OtherSheetUnqualifiedStays", "A9", "Other", nullptr},
    {"OtherSheetQualifiedMoves", "Data!A9+A9", "Other", "Data!A12+A9"},
    {"NameOnAnotherSheetStays", "'Team roster'!$A$1:$G$47", "", nullptr},
    {"NameOnDataMoves", "Data!$A$1:$G$47", "", "Data!$A$1:$G$50"},
    {"NameWithoutSheetStays", "$A$9", "", nullptr},
    {"PushedOffBecomesRefError", "A65535+1", "Data", "#REF!+1"},
    {"AreaToLastRowKeepsEnd", "SUM(A3:A65536)", "Data", nullptr},
    {"NotAFormulaUnchanged", "SUM(", "Data", nullptr},
};

class FormulaShift : public testing::TestWithParam<ShiftCase> {};

TEST_P(FormulaShift, ReferencesFollowTheirCells) {
    const ShiftCase& c = GetParam();
    const auto shifted = ss::formula::shiftForInsertedRows(c.formula, c.ownSheet, {"Data", 4, 3});
    if (c.expected == nullptr)
        EXPECT_FALSE(shifted.has_value()) << *shifted;
    else
        EXPECT_EQ(shifted.value_or("(unchanged)"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormulaShift, testing::ValuesIn(kShiftCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A small sheet: a heading row, a styled row 3 with a merge, rows below
// with values, a tall row, a merge across the insertion point, formulas on
// both sheets and a print area.
class RowInsertion : public testing::Test {
  protected:
    RowInsertion() {
        book_.addSheet("Data");
        book_.addSheet("Other");
        ss::Sheet& data = book_.sheets()[0];
        ss::Style bold;
        bold.font.weight = 700;
        boldId_ = book_.intern(bold);
        ss::Style cream;
        cream.fill.pattern = 1;
        cream.fill.foreground = 20;
        creamId_ = book_.intern(cream);

        data.at(0, 0).value = ss::Value::fromText("Name");
        data.at(0, 0).style = boldId_;
        data.at(2, 1).value = ss::Value::fromNumber(1);  // B3
        data.at(2, 1).style = creamId_;
        data.at(2, 2).style = creamId_;  // C3 blank, styled
        data.rowInfo(2).heightTwips = 360;
        data.rowInfo(2).customHeight = true;
        data.at(3, 1).value = ss::Value::fromNumber(2);      // B4
        data.at(5, 1).value = ss::Value::fromText("Count");  // B6
        data.rowInfo(5).heightTwips = 600;
        data.rowInfo(5).customHeight = true;
        data.at(6, 1).formula = "COUNTA(B2:B5)";       // B7
        data.at(6, 2).formula = "$B$4*2";              // C7
        data.merges.push_back(ss::Range{5, 1, 5, 3});  // B6:D6, below
        data.merges.push_back(ss::Range{1, 4, 4, 4});  // E2:E5, across row 3/4
        data.merges.push_back(ss::Range{0, 1, 0, 2});  // B1:C1, above
        data.activeCell = {5, 1};
        data.selection = {ss::Range{5, 1, 5, 1}};
        book_.sheets()[1].at(0, 0).formula = "Data!B7+Data!B3";

        ss::DefinedName area;
        area.name = "Print_Area";
        area.builtin = ss::kBuiltinPrintArea;
        area.sheetIndex = 0;
        area.formula = "Data!$A$1:$D$7";
        book_.names.push_back(area);
        ss::DefinedName titles = area;
        titles.name = "Print_Titles";
        titles.builtin = ss::kBuiltinPrintTitles;
        titles.formula = "Data!$A$1:$IV$2";
        book_.names.push_back(titles);
    }

    ss::Sheet& data() { return book_.sheets()[0]; }

    ss::Workbook book_;
    ss::StyleId boldId_ = 0, creamId_ = 0;
};

TEST_F(RowInsertion, RowsBelowMoveWholeAndNewRowsTakeTheFormatAbove) {
    ss::insertRowsAfter(book_, 0, 2, 2);  // two rows after row 3

    ss::Sheet& s = data();
    EXPECT_EQ(s.find(0, 0)->value, ss::Value::fromText("Name"));
    EXPECT_EQ(s.find(2, 1)->value, ss::Value::fromNumber(1));
    EXPECT_EQ(s.find(5, 1)->value, ss::Value::fromNumber(2));      // B4 -> B6
    EXPECT_EQ(s.find(7, 1)->value, ss::Value::fromText("Count"));  // B6 -> B8
    EXPECT_EQ(s.findRowInfo(7)->heightTwips, 600);                 // its height with it
    EXPECT_EQ(s.find(8, 1)->formula, "COUNTA(B2:B7)");             // B7 -> B9, range grew
    EXPECT_EQ(s.find(8, 2)->formula, "$B$6*2");
    EXPECT_EQ(book_.sheets()[1].find(0, 0)->formula, "Data!B9+Data!B3");

    // New rows 4 and 5: row 3's height and cell styles, no values.
    for (int row : {3, 4}) {
        ASSERT_NE(s.findRowInfo(row), nullptr);
        EXPECT_EQ(s.findRowInfo(row)->heightTwips, 360);
        EXPECT_TRUE(s.findRowInfo(row)->customHeight);
        EXPECT_EQ(s.find(row, 1)->style, creamId_);
        EXPECT_EQ(s.find(row, 2)->style, creamId_);
        EXPECT_TRUE(s.find(row, 1)->value.isEmpty());
        EXPECT_EQ(s.find(row, 0), nullptr);
    }

    EXPECT_EQ(s.merges, (std::vector<ss::Range>{
                            {7, 1, 7, 3},  // moved
                            {1, 4, 6, 4},  // grew
                            {0, 1, 0, 2},  // stayed
                        }));
    EXPECT_EQ(s.activeCell, (ss::CellRef{7, 1}));
    EXPECT_EQ(s.selection.front(), (ss::Range{7, 1, 7, 1}));
    EXPECT_EQ(book_.names[0].formula, "Data!$A$1:$D$9");
    EXPECT_EQ(book_.names[1].formula, "Data!$A$1:$IV$2");
}

TEST_F(RowInsertion, TheInsertedWorkbookWritesAndReadsBack) {
    ss::insertRowsAfter(book_, 0, 4, 30);  // after row 5, below COUNTA's range
    const ss::Workbook back = ss::biff8::readWorkbook(ss::biff8::writeWorkbook(book_));
    const ss::Sheet& s = back.sheets()[0];
    EXPECT_EQ(s.find(35, 1)->value, ss::Value::fromText("Count"));
    EXPECT_EQ(s.find(36, 1)->formula, "COUNTA(B2:B5)");  // a range ending above stays
    ASSERT_EQ(back.names.size(), 2u);
    EXPECT_EQ(back.names[0].formula, "Data!$A$1:$D$37");
    EXPECT_EQ(back.names[1].formula, "Data!$A$1:$IV$2");
    EXPECT_EQ(*back.names[1].builtin, ss::kBuiltinPrintTitles);
}

TEST_F(RowInsertion, RefusesWhatASpreadsheetProgramRefuses) {
    EXPECT_THROW(ss::insertRowsAfter(book_, 2, 0, 1), ss::Error);  // no such sheet
    EXPECT_THROW(ss::insertRowsAfter(book_, 0, -2, 1), ss::Error);
    EXPECT_THROW(ss::insertRowsAfter(book_, 0, ss::kMaxRows - 1, 1), ss::Error);
    // Row 7 holds formulas: 65,530 more rows would push them off the sheet.
    try {
        ss::insertRowsAfter(book_, 0, 2, ss::kMaxRows - 6);
        FAIL() << "no error";
    } catch (const ss::Error& e) {
        EXPECT_NE(std::string(e.what()).find("pushed off the sheet"), std::string::npos);
    }
    // Nothing changed.
    EXPECT_EQ(data().find(6, 1)->formula, "COUNTA(B2:B5)");
    EXPECT_EQ(data().merges.front(), (ss::Range{5, 1, 5, 3}));
    EXPECT_EQ(book_.names[0].formula, "Data!$A$1:$D$7");

    ss::insertRowsAfter(book_, 0, 2, 0);  // zero rows: no change
    EXPECT_EQ(data().find(6, 1)->formula, "COUNTA(B2:B5)");
}

TEST_F(RowInsertion, AboveTheFirstRowCopiesNoFormat) {
    ss::insertRowsAfter(book_, 0, -1, 1);
    EXPECT_EQ(data().find(0, 0), nullptr);
    EXPECT_EQ(data().findRowInfo(0), nullptr);
    EXPECT_EQ(data().find(1, 0)->style, boldId_);
    EXPECT_EQ(book_.names[1].formula, "Data!$A$2:$IV$3");
}

}  // namespace
}  // namespace kelvaron
