/*
 * Checks how formatValue turns a Value and a number format code into displayed text and an
 * optional colour. Most cases sit in a table of number, code and expected text that one loop runs.
 * Other tests cover text, booleans, errors and blanks, the colour of the section a value selects,
 * formatGeneralNumber fitting a width, every built-in code, and malformed codes, for which only
 * bounded output is required.
 */
#include "spreadsheet/number_format.h"

#include <gtest/gtest.h>

namespace kelvaron::spreadsheet {
namespace {

// Worked values: under 0.0,, the number 1234567890 is divided by 1,000,000 and shows 1234.6.
// ##0.0E+0 keeps exponents at multiples of three, so 12345 becomes 12.3E+3. Under # ?/? a whole 5
// is padded to the fraction's width as "5    ".
struct Case {
    double number;
    const char* code;
    const char* text;
};

// What a cell shows for a number under a format code.
const Case kNumberCases[] = {
    // General: up to 11 characters, no trailing zeros, scientific outside.
    {0, "General", "0"},
    {42, "General", "42"},
    {-1.5, "General", "-1.5"},
    {1.0 / 3, "General", "0.333333333"},
    {-1.0 / 3, "General", "-0.333333333"},
    {-12345678901, "General", "-12345678901"},
    {2.0 / 3, "General", "0.666666667"},
    {0.1 + 0.2, "General", "0.3"},
    {12345678901, "General", "12345678901"},
    {123456789012, "General", "1.23457E+11"},
    {0.0001, "General", "0.0001"},
    {0.00001234, "General", "1.234E-05"},
    {1e100, "General", "1E+100"},
    {1234.5678, "general", "1234.5678"},
    // Built-in formats.
    {1234.5, "0", "1235"},
    {2.5, "0", "3"},
    {-2.5, "0", "-3"},
    {1.005, "0.00", "1.01"},
    {0.125, "0.00", "0.13"},
    {1234567.891, "#,##0.00", "1,234,567.89"},
    {-1234.5, "#,##0", "-1,235"},
    {0, "#,##0.00", "0.00"},
    {1234.5, "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)", "$1,234.50 "},
    {-1234.5, "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)", "($1,234.50)"},
    {-7, "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)", "($7)"},
    {0.256, "0%", "26%"},
    {0.0125, "0.00%", "1.25%"},
    {12345, "0.00E+00", "1.23E+04"},
    {0.00012345, "0.00E+00", "1.23E-04"},
    {9.999, "0.00E+00", "1.00E+01"},
    {0, "0.00E+00", "0.00E+00"},
    {12345, "##0.0E+0", "12.3E+3"},
    {1.5, "# ?/?", "1 1/2"},
    {0.75, "# ?/?", " 3/4"},
    {3.14159, "# ?\?/?\?", "3 14/99"},
    {5, "# ?/?", "5    "},
    {0.3125, "# ?/16", " 5/16"},
    {1234, "0 ?/8", "1234    "},
    {-1234, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)", " (1,234)"},
    {0, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)", " - "},
    // Digits, literals, escapes, scaling.
    {5551234, "[<=9999999]###\\-####;\\(###\\)\\ ###\\-####", "555-1234"},
    {8005551234, "[<=9999999]###\\-####;\\(###\\)\\ ###\\-####", "(800) 555-1234"},
    {12, "000", "012"},
    {12, "???", " 12"},
    {0.5, "#.##", ".5"},
    {12, "#.##", "12."},
    {0.5, ".00", ".50"},
    {1.5, "0.0?", "1.5 "},
    {1234567, "#,##0,", "1,235"},
    {1234567890, "0.0,,", "1234.6"},
    {3, "0 \"units\"", "3 units"},
    {3, "\"Total: \"0", "Total: 3"},
    {-3, "0;\"neg \"0;\"zero\"", "neg 3"},
    {0, "0;\"neg \"0;\"zero\"", "zero"},
    {7, "[>5]\"big\";[<0]\"neg\";\"small\"", "big"},
    {-7, "[>5]\"big\";[<0]\"neg\";\"small\"", "neg"},
    {2, "[>5]\"big\";[<0]\"neg\";\"small\"", "small"},
    {1234.5, "[$€-407]#,##0.00", "€1,234.50"},
    {1234.5, "[$-409]#,##0", "1,235"},
    {5, "*x0", "5"},
    {5, "[Color10]0", "5"},
    {-5, "[Red]General", "-5"},
    // Dates and times on the 1900 system.
    {38518, "[$-409]d\\-mmm\\-yy;@", "15-Jun-05"},
    {38518, "m/d/yyyy", "6/15/2005"},
    {38518, "d-mmm-yy", "15-Jun-05"},
    {38518, "d-mmm", "15-Jun"},
    {38518, "mmm-yy", "Jun-05"},
    {38518, "dddd, mmmm dd, yyyy", "Wednesday, June 15, 2005"},
    {38518, "ddd mmmmm yy", "Wed J 05"},
    {38518, "mm/dd/yy", "06/15/05"},
    {1, "m/d/yyyy", "1/1/1900"},
    {59, "m/d/yyyy", "2/28/1900"},
    {60, "m/d/yyyy", "2/29/1900"},
    {61, "m/d/yyyy", "3/1/1900"},
    {0, "m/d/yyyy", "1/0/1900"},
    {2958465, "yyyy-mm-dd", "9999-12-31"},
    {0.75, "h:mm AM/PM", "6:00 PM"},
    {0.5, "h:mm AM/PM", "12:00 PM"},
    {0, "h:mm:ss AM/PM", "12:00:00 AM"},
    {0.5 + 1.0 / 86400 * 65, "h:mm:ss", "12:01:05"},
    {0.999999, "h:mm:ss", "0:00:00"},
    {38518.25, "m/d/yyyy h:mm", "6/15/2005 6:00"},
    {1.5, "[h]:mm:ss", "36:00:00"},
    {0.5 + 1.0 / 86400 * 5.26, "mm:ss.0", "00:05.3"},
    {0.25, "hh \"o'clock\" a/p", "06 o'clock a"},
    {0.5, "mm", "01"},
    {0.5 + 1.0 / 1440 * 7, "h mm", "12 07"},
    {-1, "m/d/yyyy", "###########"},
};

// Dates are serial days in the 1900 system: 60 shows 2/29/1900, 61 shows 3/1/1900 and 0 shows
// 1/0/1900. 0.999999 days is 86,399.91 seconds, which rounds to a whole day, so h:mm:ss shows
// 0:00:00. A negative serial under a date code shows a run of #. Only the text is checked here.
TEST(NumberFormat, NumbersShowAsTheApplicationShowsThem) {
    for (const Case& c : kNumberCases)
        EXPECT_EQ(formatValue(Value::fromNumber(c.number), c.code).text, c.text)
            << "number " << c.number << " with " << c.code;
}

// Text passes unchanged through a numeric code unless there is a fourth section; there, @ stands
// for the text, and a section without @ replaces the text. Booleans and errors keep their own
// spelling, and an empty value shows nothing.
TEST(NumberFormat, TextBooleansAndErrors) {
    struct TextCase {
        Value value;
        const char* code;
        const char* text;
    } cases[] = {
        {Value::fromText("n/a"), "[$-409]d\\-mmm\\-yy;@", "n/a"},
        {Value::fromText("Jan 5"), "0.00", "Jan 5"},
        {Value::fromText("abc"), "@", "abc"},
        {Value::fromText("abc"), "0;0;0;\"<\"@\">\"", "<abc>"},
        {Value::fromText("abc"), "0;0;0;\"fixed\"", "fixed"},
        {Value::fromText("555-1234"), "[<=9999999]###\\-####;\\(###\\)\\ ###\\-####", "555-1234"},
        {Value::fromBool(true), "0.00", "TRUE"},
        {Value::fromBool(false), "General", "FALSE"},
        {Value::fromError(ErrorCode::Div0), "0", "#DIV/0!"},
        {Value::fromError(ErrorCode::NA), "General", "#N/A"},
        {Value::empty(), "0.00", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(formatValue(c.value, c.code).text, c.text) << c.code;
}

// The sections are positive, negative, zero and text. Under \-0, -1 prints as "-1", so the minus
// comes from the literal. [Color10] maps to defaultPalette()[9], so colour numbers in codes start
// at 1.
TEST(NumberFormat, ColoursComeFromTheChosenSection) {
    const std::string code = "0;[Red]\\-0;[Blue]0;[Color10]@";
    EXPECT_FALSE(formatValue(Value::fromNumber(1), code).color);
    EXPECT_EQ(formatValue(Value::fromNumber(-1), code).color, (Rgb{255, 0, 0}));
    EXPECT_EQ(formatValue(Value::fromNumber(-1), code).text, "-1");
    EXPECT_EQ(formatValue(Value::fromNumber(0), code).color, (Rgb{0, 0, 255}));
    EXPECT_EQ(formatValue(Value::fromText("x"), code).color, defaultPalette()[9]);
}

// The second argument is the room in characters. 123456789 falls back to 1E+08 in 5 characters,
// and in 3, where nothing fits, the result is empty.
TEST(NumberFormat, GeneralShortensToTheRoomGiven) {
    EXPECT_EQ(formatGeneralNumber(1234.5678, 6), "1234.6");
    EXPECT_EQ(formatGeneralNumber(123456789, 5), "1E+08");
    EXPECT_EQ(formatGeneralNumber(-123456789, 5), "-1E+08");
    EXPECT_EQ(formatGeneralNumber(123456789, 3), "");
    EXPECT_EQ(formatGeneralNumber(0.5, 1), "1");
}

// builtinFormatCode returns null for ids without a code, and those ids are skipped.
TEST(NumberFormat, EveryBuiltinFormatGivesText) {
    for (int id = 0; id < 50; ++id)
        if (const char* code = builtinFormatCode(id)) {
            EXPECT_FALSE(formatValue(Value::fromNumber(1234.5), code).text.empty()) << code;
            EXPECT_FALSE(formatValue(Value::fromNumber(-0.25), code).text.empty()) << code;
        }
}

// For these codes the only requirements are that each call returns and that the text stays under
// 1,000 characters. The numbers include infinity, the subnormal -1e-308, and serial 2958466, one
// day past 9999-12-31.
TEST(NumberFormat, MalformedCodesAndExtremeNumbersGiveText) {
    const char* codes[] = {"[",          "\"",
                           "\\",         "0.0.0",
                           "##,,,",      "E+",
                           "0E+",        "?/",
                           "/0",         "[h",
                           ";;;;;;",     "@@@",
                           "[>1",        "0/",
                           "# ?/?E+0",   "yyyy mmmmmmm dddddd hhh sss",
                           "[Color99]0", "[$",
                           "*",          "_",
                           "0,.0",       "[<>0]0;[=0]\"z\""};
    const double numbers[] = {0, -1, 1e308, -1e-308, 2958466, 123.456, 1.0 / 0.0};
    for (const char* code : codes)
        for (double n : numbers) {
            FormattedText t = formatValue(Value::fromNumber(n), code);
            EXPECT_LT(t.text.size(), 1000u) << code;
            formatValue(Value::fromText("t"), code);
        }
    EXPECT_EQ(formatValue(Value::fromNumber(1.0 / 0.0), "0.00").text, "#NUM!");
}

}  // namespace
}  // namespace kelvaron::spreadsheet
