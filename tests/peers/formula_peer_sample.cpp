// Writes formulas.xls: typed values in column A, formulas over them in column
// B with their cached results, and the roster's player count, for the peer
// readers to compare.

#include <filesystem>
#include <iostream>
#include <string>

#include "spreadsheet/biff8.h"
#include "spreadsheet/formula.h"
#include "spreadsheet/typed_input.h"

using namespace kelvaron::spreadsheet;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: formula_peer_sample OUTPUT_FOLDER\n";
        return 2;
    }
    Workbook wb;
    Sheet& s = wb.addSheet("Formulas");
    // Enters text into a cell as typed input: interpretTypedInput gives the value, any formula and
    // any number format. Only when a format comes back does the cell get a copy of its current
    // style with that format, interned as a new style id.
    auto type = [&](int row, int col, const std::string& text) {
        TypedInput t = interpretTypedInput(text);
        Cell& cell = s.at(row, col);
        cell.value = t.value;
        cell.formula = t.formula;
        if (!t.numberFormat.empty()) {
            Style style = wb.style(cell.style);
            style.numberFormat = t.numberFormat;
            cell.style = wb.intern(style);
        }
    };
    // Six typed values for rows 0 to 5 of column A, covering a number, text, a date, a percentage
    // and a boolean.
    const char* values[] = {"10", "20", "abc", "3/14/2012", "12.5%", "TRUE"};
    for (int r = 0; r < 6; ++r) type(r, 0, values[r]);
    const char* formulas[] = {
        "=counta(A1:A8)",
        "=SUM(A1:A3)",
        "=IF(A1>5,\"yes\",\"no\")",
        "=($A$2+5)*-A$1%",
        "=CONCATENATE(\"n=\",A1,\" \",UPPER(A3))",
        "=ROUND(2.675,2)+ROUNDUP(1.21,1)+ROUNDDOWN(-1.29,1)",
        "=AVERAGE(A1:A2)+MIN(A1:A2)+MAX(A1:A2)",
        "=LEN(TRIM(\"  a  b \"))&LOWER(\"XY\")",
        "=LEFT(\"Roster\",3)&RIGHT(\"Roster\")&MID(\"Roster\",2,2)",
        "=ABS(-3)+INT(-1.5)+MOD(-3,2)",
        "=1/0",
        "=2^3^2-2^2",
        "=\"\xC3\xA9\xE2\x82\xAC\"&A3",
        "=IF(AND(A1>5,OR(A2<5,NOT(A6))),1,0)",
        "=A4",
        "=COUNTA(C12:C38)",
    };
    int row = 0;
    // One formula per row of column B from row 0, 16 in all; the last, COUNTA(C12:C38), counts the
    // two names typed next.
    for (const char* f : formulas) type(row++, 1, f);
    type(11, 2, "Ann");
    type(13, 2, "Bob");
    // recalculate runs only after every cell is typed, so results can depend on cells typed later,
    // such as the names in column C.
    formula::recalculate(wb);
    std::filesystem::create_directories(argv[1]);
    biff8::saveWorkbookFile(wb, std::string(argv[1]) + "/formulas.xls");
    return 0;
}
