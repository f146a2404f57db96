/*
 * Checks formula parsing, evaluation and workbook recalculation against expected Values. Helpers
 * write a cell's formula or cached value by A1 address. The FormulaEval fixture builds a two-sheet
 * workbook and evaluates text as if typed in F21 of the first sheet. evaluate reads only cached
 * cell values, so the recalculation tests set formulas first, call recalculate, and then read the
 * results through valueAt.
 */
#include <gtest/gtest.h>

#include "spreadsheet/formula.h"

namespace kelvaron::spreadsheet::formula {
namespace {

Value num(double n) { return Value::fromNumber(n); }
Value txt(std::string s) { return Value::fromText(std::move(s)); }
Value boo(bool b) { return Value::fromBool(b); }
Value er(ErrorCode e) { return Value::fromError(e); }

// Stores only the formula text and leaves the cell's value unchanged until recalculate computes
// it.
void setFormula(Sheet& s, const std::string& address, const std::string& text) {
    CellRef r = parseCellAddress(address);
    s.at(r.row, r.col).formula = text;
}
void setValue(Sheet& s, const std::string& address, Value v) {
    CellRef r = parseCellAddress(address);
    s.at(r.row, r.col).value = std::move(v);
}
// find's result is dereferenced without a check, so tests read back only cells they created
// through at().
const Value& valueAt(const Sheet& s, const std::string& address) {
    CellRef r = parseCellAddress(address);
    return s.find(r.row, r.col)->value;
}

// A1=10, A2=20, A3="30" (numeric text), A4="abc", A5=TRUE, A6 blank
// (styled only), A7=#DIV/0!; B1=2.5; Other sheet: 'My Data'!A1=7.
class FormulaEval : public ::testing::Test {
  protected:
    FormulaEval() {
        Sheet& s = wb.addSheet("Main");
        setValue(s, "A1", num(10));
        setValue(s, "A2", num(20));
        setValue(s, "A3", txt("30"));
        setValue(s, "A4", txt("abc"));
        setValue(s, "A5", boo(true));
        // at() takes a zero-based row and column, so (5, 0) is A6; assigning a style creates the
        // cell without giving it a value.
        s.at(5, 0).style = 0;  // A6: present but blank
        setValue(s, "A7", er(ErrorCode::Div0));
        setValue(s, "B1", num(2.5));
        setValue(wb.addSheet("My Data"), "A1", num(7));
    }
    // The arguments are the sheet index, then the zero-based row and column. The position matters
    // for self-references and for blocks used as single values.
    Value eval(const std::string& text) { return evaluate(wb, 0, 20, 5, text); }  // from F21
    Workbook wb;
};

TEST_F(FormulaEval, TableOfResults) {
    // The formula text has no leading '='. Worked values: -2^2 is (-2)^2 = 4, and 1+2&3 joins "3"
    // and "3". COUNT(A1:A7) is 2 because only A1 and A2 hold numbers, while COUNTA skips only the
    // blank A6 and gives 6. SUM(A1:A6) is 30 because the numeric text in A3 and the TRUE in A5 are
    // skipped inside a range, yet "5" and TRUE count when passed directly.
    const std::pair<const char*, Value> cases[] = {
        // Precedence: unary minus before ^, % before ^, * before +, + before &, & before =.
        {"1+2*3", num(7)},
        {"(1+2)*3", num(9)},
        {"-2^2", num(4)},
        {"2^3^2", num(64)},
        {"2*50%", num(1)},
        {"1+2&3", txt("33")},
        {"1+1=2", boo(true)},
        {"\"a\"&1=\"A1\"", boo(true)},
        {"10/4", num(2.5)},
        {"1/0", er(ErrorCode::Div0)},
        {"0^0", er(ErrorCode::Num)},
        // Constants and literals.
        {"\"say \"\"hi\"\"\"", txt("say \"hi\"")},
        {"TRUE+1", num(2)},
        {"#N/A", er(ErrorCode::NA)},
        {"1E+300*1E+300", er(ErrorCode::Num)},
        // References: empty cells as 0 or "", numeric text coerced, other text #VALUE!.
        {"A1+B1", num(12.5)},
        {"$A$2-A$1", num(10)},
        {"A3*2", num(60)},
        {"A4+1", er(ErrorCode::Value)},
        {"A6+1", num(1)},
        {"A6&\"x\"", txt("x")},
        {"Z99=0", boo(true)},
        {"Z99=\"\"", boo(true)},
        {"A7+1", er(ErrorCode::Div0)},
        {"'My Data'!A1*2", num(14)},
        {"SUM('my data'!A1:A2)", num(7)},
        {"Nowhere!A1", er(ErrorCode::Ref)},
        {"A70000", er(ErrorCode::Ref)},
        {"SUM(IW1:IW2)", er(ErrorCode::Ref)},
        // Comparisons: numbers < text < booleans; text ignores case.
        {"\"abc\"=\"ABC\"", boo(true)},
        {"1<\"a\"", boo(true)},
        {"\"z\"<TRUE", boo(true)},
        // Aggregates skip text and booleans in ranges but count direct values.
        {"SUM(A1:A6)", num(30)},
        {"SUM(A1:A7)", er(ErrorCode::Div0)},
        {"SUM(\"5\",TRUE,1)", num(7)},
        {"SUM(\"x\")", er(ErrorCode::Value)},
        {"COUNT(A1:A7)", num(2)},
        {"COUNTA(A1:A7)", num(6)},
        {"COUNTA(C1:C100)", num(0)},
        {"AVERAGE(A1:A2,B1)", num(32.5 / 3)},
        {"AVERAGE(A4:A6)", er(ErrorCode::Div0)},
        {"MIN(A1:B1)", num(2.5)},
        {"MAX(A1:A6)", num(20)},
        {"MAX(C1:C5)", num(0)},
        {"SUM(C:C)+SUM(A:A)", er(ErrorCode::Div0)},
        // Logic.
        {"IF(A1>5,\"big\",\"small\")", txt("big")},
        {"IF(A1>50,\"big\")", boo(false)},
        {"IF(A1<50,1/0,2)", er(ErrorCode::Div0)},
        {"IF(A1>50,1/0,2)", num(2)},
        {"IF(A4,1,2)", er(ErrorCode::Value)},
        {"AND(A1>5,A2>5)", boo(true)},
        {"OR(A1>50,FALSE)", boo(false)},
        {"AND(C1:C3)", er(ErrorCode::Value)},
        {"NOT(0)", boo(true)},
        // Text.
        {"CONCATENATE(\"n=\",A1,\" \",TRUE,1/3)", txt("n=10 TRUE0.333333333333333")},
        {"LEN(\"héllo\")", num(5)},
        {"UPPER(\"straße é\")", txt("STRAßE É")},
        {"LOWER(\"ABC\")", txt("abc")},
        {"TRIM(\"  a   b  \")", txt("a b")},
        {"LEFT(\"Roster\",3)&RIGHT(\"Roster\")&MID(\"Roster\",2,2)", txt("Rosros")},
        {"MID(\"abc\",5,1)", txt("")},
        // Numbers.
        {"ROUND(2.675,2)", num(2.68)},
        {"ROUND(-2.5,0)", num(-3)},
        {"ROUND(1234,-2)", num(1200)},
        {"ROUNDUP(1.21,1)", num(1.3)},
        {"ROUNDDOWN(-1.29,1)", num(-1.2)},
        {"ABS(-3)", num(3)},
        {"INT(-1.5)", num(-2)},
        {"MOD(-3,2)", num(1)},
        {"MOD(1,0)", er(ErrorCode::Div0)},
        {"1E+20&\"\"", txt("1E+20")},
        // Text that does not parse.
        {"1+", er(ErrorCode::Name)},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(eval(text), expected) << "=" << text;
}

// (1, 2) is C2, whose row picks A2 = 20 out of A1:A3, giving 40. (9, 0) is A10, which lies outside
// the block's rows.
TEST_F(FormulaEval, BlockInValueContextTakesTheFormulasRowOrColumn) {
    // From C2: A1:A3 gives A2; from A10 the block has no cell in row 10.
    EXPECT_EQ(evaluate(wb, 0, 1, 2, "A1:A3*2"), num(40));
    EXPECT_EQ(evaluate(wb, 0, 9, 0, "A1:A3*2"), er(ErrorCode::Value));
}

// normalized upper-cases names, references and error literals, drops spaces and orders range
// corners. isValid rejects empty text, dangling operators, unclosed brackets or strings, unknown
// functions, too few arguments and adjacent operands.
TEST(FormulaParse, NormalisedTextAndFailures) {
    EXPECT_EQ(normalized("sum( a1 : b2 , 'My Data'!$c$3 )"), "SUM(A1:B2,'My Data'!$C$3)");
    EXPECT_EQ(normalized("b2:a1"), "A1:B2");
    EXPECT_EQ(normalized("If(true,,)"), "IF(TRUE,,)");
    EXPECT_EQ(normalized("Sheet1!A1:B2"), "Sheet1!A1:B2");
    EXPECT_EQ(normalized("c:c"), "C:C");
    EXPECT_EQ(normalized("#div/0!"), "#DIV/0!");
    for (const char* bad :
         {"", "1+", "(1", "SUM(", "FOO(1)", "abc", "\"open", "1 2", "ROUND(1)", "'x'A1", "A1:1"})
        EXPECT_FALSE(isValid(bad)) << bad;
    // A string literal of 256 characters is rejected, while the shorter literals in the table
    // parse.
    EXPECT_FALSE(isValid("\"" + std::string(256, 'x') + "\""));
}

// Nesting 10,000 deep, 10,000 unary minuses and 3,001 operands joined by + must all be rejected,
// while 50 levels still parse. evaluate gives #NAME? for such text, as it does for any text that
// fails to parse.
TEST(FormulaParse, DeepNestingFailsCleanly) {
    std::string deep = std::string(10000, '(') + "1" + std::string(10000, ')');
    EXPECT_FALSE(isValid(deep));
    EXPECT_FALSE(isValid(std::string(10000, '-') + "1"));
    std::string chain = "1";
    for (int i = 0; i < 3000; ++i) chain += "+1";
    EXPECT_FALSE(isValid(chain));
    std::string ok = std::string(50, '(') + "1" + std::string(50, ')');
    EXPECT_TRUE(isValid(ok));
    Workbook wb;
    wb.addSheet("S");
    EXPECT_EQ(evaluate(wb, 0, 0, 0, deep), er(ErrorCode::Name));
}

// Traced values: C12:C38 holds Ann and Bob, so B47 = 2; C13 is blank and C39 lies outside. The
// chain then gives D3 = 2, D2 = 4 and D1 = 5, even though dependents were written first. E1 counts
// E2's "" and gives 1. H1:H2:J3 covers H1:J3, which holds I2 = D1 = 5. Adding C38 makes B47 3 and
// D1 3*2+1 = 7.
TEST(FormulaRecalculate, PlayerCountAndDependentsFollowChanges) {
    Workbook wb;
    Sheet& s = wb.addSheet("Team roster");
    setFormula(s, "B47", "COUNTA(C12:C38)");
    setValue(s, "C12", txt("Ann"));
    setValue(s, "C14", txt("Bob"));
    s.at(12, 2).style = 0;  // C13: blank
    setValue(s, "C39", txt("outside"));
    // A chain written in reverse order: D1 reads D2 reads D3 ...
    setFormula(s, "D1", "D2+1");
    setFormula(s, "D2", "D3*2");
    setFormula(s, "D3", "B47");
    // A formula whose result is "" counts in COUNTA.
    setFormula(s, "E1", "COUNTA(E2:E3)");
    setFormula(s, "E2", "\"\"");
    // A range operation covers its bounding box: H1:H2:J3 holds I2.
    setFormula(s, "K1", "SUM(H1:H2:J3)");
    setFormula(s, "I2", "D1");
    recalculate(wb);
    EXPECT_EQ(valueAt(s, "B47"), num(2));
    EXPECT_EQ(valueAt(s, "D1"), num(5));
    EXPECT_EQ(valueAt(s, "E1"), num(1));
    EXPECT_EQ(valueAt(s, "K1"), num(5));

    setValue(s, "C38", txt("Cy"));
    recalculate(wb);
    EXPECT_EQ(valueAt(s, "B47"), num(3));
    EXPECT_EQ(valueAt(s, "D1"), num(7));
}

// B1 = 1 and A1 = 2 show that one reference in the A1/B1 loop reads as 0, and the self-reading C1
// gives 0. D1 does not parse, so it holds #NAME?.
TEST(FormulaRecalculate, CyclesEndAndLongChainsDoNotRecurse) {
    Workbook wb;
    Sheet& s = wb.addSheet("S");
    setFormula(s, "A1", "B1+1");
    setFormula(s, "B1", "A1+1");
    setFormula(s, "C1", "C1");
    setFormula(s, "D1", "NOSUCH(");
    // 20,000 cells each reading the one below, evaluated from the top.
    for (int r = 0; r < 20000; ++r)
        s.at(r, 5).formula = r == 19999 ? "1" : "F" + std::to_string(r + 2) + "+1";
    recalculate(wb);
    EXPECT_EQ(valueAt(s, "B1"), num(1));
    EXPECT_EQ(valueAt(s, "A1"), num(2));
    EXPECT_EQ(valueAt(s, "C1"), num(0));
    EXPECT_EQ(valueAt(s, "D1"), er(ErrorCode::Name));
    // F20000 holds 1, and each of the 19,999 cells above it adds 1.
    EXPECT_EQ(valueAt(s, "F1"), num(20000));
}

// The value 2 is set by hand and evaluate reads it, so A1*3 from A2 gives 6. Evaluated at A1
// itself, the reference counts as 0, giving 5. Sheet index 3 does not exist, giving #REF!.
TEST(FormulaRecalculate, EvaluateReadsCachedValuesAndTreatsItselfAsZero) {
    Workbook wb;
    Sheet& s = wb.addSheet("S");
    setFormula(s, "A1", "1+1");
    s.at(0, 0).value = num(2);
    EXPECT_EQ(evaluate(wb, 0, 1, 0, "A1*3"), num(6));
    EXPECT_EQ(evaluate(wb, 0, 0, 0, "A1+5"), num(5));
    EXPECT_EQ(evaluate(wb, 3, 0, 0, "1"), er(ErrorCode::Ref));
}

}  // namespace
}  // namespace kelvaron::spreadsheet::formula
