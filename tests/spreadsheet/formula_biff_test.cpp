#include <gtest/gtest.h>

#include "spreadsheet/formula.h"

namespace kelvaron::spreadsheet::formula {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Token bytes as the application writes them for the same formulas.
TEST(FormulaTokens, KnownGoodBytes) {
    const std::pair<const char*, Bytes> cases[] = {
        // ptgAreaR C12:C38 relative, ptgFuncVarV 1 argument, COUNTA (169).
        {"COUNTA(C12:C38)",
         {0x25, 0x0B, 0x00, 0x25, 0x00, 0x02, 0xC0, 0x02, 0xC0, 0x42, 0x01, 0xA9, 0x00}},
        // One-argument SUM as tAttrSum.
        {"SUM(A1:A3)",
         {0x25, 0x00, 0x00, 0x02, 0x00, 0x00, 0xC0, 0x00, 0xC0, 0x19, 0x10, 0x00, 0x00}},
        // IF with tAttrIf to the false branch and tAttrSkip past the function (offset - 1).
        {"IF(A1>0,\"yes\",\"no\")",
         {0x44, 0x00, 0x00, 0x00, 0xC0, 0x1E, 0x00, 0x00, 0x0D, 0x19, 0x02, 0x0A,
          0x00, 0x17, 0x03, 0x00, 0x79, 0x65, 0x73, 0x19, 0x08, 0x0C, 0x00, 0x17,
          0x02, 0x00, 0x6E, 0x6F, 0x19, 0x08, 0x03, 0x00, 0x42, 0x03, 0x01, 0x00}},
        // Absolute flags, ptgNum, ptgParen, operators.
        {"($B$2+1.5)*-C$3", {0x44, 0x01, 0x00, 0x01, 0x00, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0xF8, 0x3F, 0x03, 0x15, 0x44, 0x02, 0x00, 0x02, 0x40, 0x13, 0x05}},
        // 3-D reference: XTI = sheet position; fixed-argument ROUND (27).
        {"ROUND('Other sheet'!A1,2)",
         {0x5A, 0x01, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x1E, 0x02, 0x00, 0x41, 0x1B, 0x00}},
        // UTF-16 string constant.
        {"\"\xC3\xA9\xE2\x82\xAC\"", {0x17, 0x02, 0x01, 0xE9, 0x00, 0xAC, 0x20}},
        // Volatile attribute before TODAY.
        {"TODAY()", {0x19, 0x01, 0x00, 0x00, 0x41, 0xDD, 0x00}},
        // Unknown sheet and a reference off the sheet: reference errors.
        {"Gone!A1+A70000", {0x4A, 0, 0, 0, 0, 0x4A, 0, 0, 0, 0, 0x03}},
    };
    const std::vector<std::string> sheets = {"Team roster", "Other sheet"};
    for (const auto& [text, bytes] : cases) EXPECT_EQ(compile(text, 0, 0, sheets), bytes) << text;
}

TEST(FormulaTokens, RoundTripEveryFunctionAndTokenKind) {
    const std::vector<std::string> sheets = {"Main", "My Data"};
    const char* formulas[] = {
        "COUNT(A1:B2,3)",
        "IF(A1,B1)",
        "IF(A1,,)",
        "SUM(1,2,3)",
        "SUM(A:A)",
        "AVERAGE(A1:A3)",
        "MIN(1,A1)",
        "MAX(A1:A2)",
        "ABS(-1)",
        "INT(1.5)",
        "ROUND(1.25,1)",
        "MID(\"abc\",2,1)",
        "LEN(\"x\")",
        "VALUE(\"1\")",
        "AND(TRUE,FALSE)",
        "OR(A1,B1)",
        "NOT(A1)",
        "MOD(5,3)",
        "NOW()",
        "LOWER(\"A\")",
        "UPPER(\"a\")",
        "LEFT(\"ab\")",
        "RIGHT(\"ab\",1)",
        "TRIM(\" a \")",
        "ISBLANK(A1)",
        "COUNTA(C12:C38)",
        "ROUNDUP(1.1,0)",
        "ROUNDDOWN(1.9,0)",
        "TODAY()",
        "CONCATENATE(\"a\",\"b\",1)",
        // Operators, constants and references of every kind.
        "1+2-3*4/5^6&\"x\"",
        "1<2",
        "1<=2",
        "1=2",
        "1>=2",
        "1>2",
        "1<>2",
        "-A1%",
        "+A1",
        "(1+2)*3",
        "123456789",
        "0.1",
        "1E+100",
        "TRUE",
        "#N/A",
        "#NULL!",
        "\"say \"\"hi\"\"\"",
        "$A$1+A$1+$A1",
        "'My Data'!$B$2:C3",
        "Main!A1",
        "A1:B2:C3",
    };
    for (const char* f : formulas) {
        std::string text = *normalized(f);
        EXPECT_EQ(decompile(compile(text, 0, 0, sheets), 0, 0, sheets), text) << f;
    }
    // Decompiled trees without ptgParen still print with the parentheses they need.
    Bytes addThenMultiply = {0x1E, 1, 0, 0x1E, 2, 0, 0x03, 0x1E, 3, 0, 0x05};
    EXPECT_EQ(decompile(addThenMultiply, 0, 0), "(1+2)*3");
    EXPECT_EQ(decompile(Bytes{0x2A, 0, 0, 0, 0}, 0, 0), "#REF!");
    // A range operation with a deleted end reads back as #REF!.
    EXPECT_EQ(decompile(compile("Gone!A1:B2:C3", 0, 0, sheets), 0, 0, sheets), "#REF!");
    // tAttrSpace is skipped.
    EXPECT_EQ(decompile(Bytes{0x19, 0x40, 0x00, 0x01, 0x1E, 0x07, 0x00}, 0, 0), "7");
}

TEST(FormulaTokens, BadTokensThrowClearErrors) {
    const Bytes bad[] = {
        {},                        // nothing
        {0x03},                    // operator without operands
        {0x1E, 0x01},              // truncated
        {0x1E, 1, 0, 0x1E, 2, 0},  // two values left over
        {0x01, 0, 0, 0, 0},        // shared formula
        {0x23, 1, 0, 0, 0},        // defined name
        {0x41, 0x66, 0x00},        // unknown function number 102
        {0x3A, 5, 0, 0, 0, 0, 0},  // XTI outside the sheets
        {0x42, 0x05, 0x18, 0x00},  // ABS with five arguments
        {0x16, 0x16, 0x03},        // an operator on missing arguments
        {0xFF},
    };
    for (const Bytes& b : bad) EXPECT_THROW(decompile(b, 0, 0), Error);
    EXPECT_THROW(compile("1+", 0, 0), Error);
    Bytes deep;
    deep.insert(deep.end(), {0x1E, 1, 0});
    for (int i = 0; i < 60000; ++i) deep.push_back(0x13);
    EXPECT_THROW(decompile(deep, 0, 0), Error);
}

}  // namespace
}  // namespace kelvaron::spreadsheet::formula
