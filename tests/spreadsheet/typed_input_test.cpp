/*
 * Checks how interpretTypedInput turns text typed into a cell into a stored value, a normalised
 * formula, or both a value and the number format the input implies. Each table row goes through
 * expectCase, first with a default InputLocale (which these rows show reading dates month first
 * with "." as the decimal point), then with a day-first, comma-decimal locale. The remaining tests
 * cover the serial-date conversions in both directions and numberFromText, the looser coercion
 * used by formula arithmetic.
 */
#include "spreadsheet/typed_input.h"

#include <gtest/gtest.h>

namespace kelvaron::spreadsheet {
namespace {

using Kind = Value::Kind;

// A row expects a formula only when its input starts with "=" and its kind is Empty; text then
// holds the normalised formula. Input starting with "=" that does not parse is tabled as Text
// instead.
struct Case {
    std::string input;
    Kind kind;
    double number;       // Number, Boolean
    std::string text;    // Text: the stored text; formula: the formula text
    std::string format;  // number format the input brings
};

// The empty input "" is also kind Empty, but it has no "=", so it takes the value path: the
// formula must be empty, the kind Empty and the format "". The number is compared only for Number
// and Boolean, and the text only for Text.
void expectCase(const Case& c, const InputLocale& locale = {}) {
    // The loops run many rows through one call, so this trace names the input behind any failure.
    SCOPED_TRACE("input: \"" + c.input + "\"");
    TypedInput t = interpretTypedInput(c.input, locale);
    if (!c.input.empty() && c.input[0] == '=' && c.kind == Kind::Empty) {
        EXPECT_EQ(t.formula, c.text);
        return;
    }
    EXPECT_TRUE(t.formula.empty());
    EXPECT_EQ(t.value.kind, c.kind);
    if (c.kind == Kind::Number || c.kind == Kind::Boolean) {
        EXPECT_DOUBLE_EQ(t.value.number, c.number);
    }
    if (c.kind == Kind::Text) {
        EXPECT_EQ(t.value.text, c.text);
    }
    EXPECT_EQ(t.numberFormat, c.format);
}

// In the date rows, two-digit years below 30 land in the 2000s ("1/2/29" gives 47120) and 30 or
// above land in the 1900s ("1/2/30" gives 10960). The serial scale keeps a 29 February 1900 at 60,
// so 1 March 1900 is 61. Thousands groups need exactly three digits, so "1,23" and "1,2345" stay
// text. Fifteen digits make a number and sixteen stay text.
TEST(TypedInput, TableOfEnUsCases) {
    const Case cases[] = {
        {"", Kind::Empty, 0, "", ""},
        {"   ", Kind::Text, 0, "   ", ""},
        {"Bob Smith", Kind::Text, 0, "Bob Smith", ""},
        // Numbers.
        {"42", Kind::Number, 42, "", ""},
        {"0", Kind::Number, 0, "", ""},
        {" 12 ", Kind::Number, 12, "", ""},
        {"-3.25", Kind::Number, -3.25, "", ""},
        {".5", Kind::Number, 0.5, "", ""},
        {"(12)", Kind::Number, -12, "", ""},
        {"1,234", Kind::Number, 1234, "", "#,##0"},
        {"1,234,567.5", Kind::Number, 1234567.5, "", "#,##0.00"},
        {"$12", Kind::Number, 12, "", "$#,##0"},
        {"-$1,000.50", Kind::Number, -1000.5, "", "$#,##0.00"},
        {"12%", Kind::Number, 0.12, "", "0%"},
        {"12.5%", Kind::Number, 0.125, "", "0.00%"},
        {"1.5E+3", Kind::Number, 1500, "", "0.00E+00"},
        {"2e-2", Kind::Number, 0.02, "", "0.00E+00"},
        {"123456789012345", Kind::Number, 123456789012345.0, "", ""},
        // Texts that would not come back as typed.
        {"007", Kind::Text, 0, "007", ""},
        {"+5", Kind::Text, 0, "+5", ""},
        {"1234567890123456", Kind::Text, 0, "1234567890123456", ""},
        {"989 115 116", Kind::Text, 0, "989 115 116", ""},
        {"555-1234", Kind::Text, 0, "555-1234", ""},
        {"(555) 123-4567", Kind::Text, 0, "(555) 123-4567", ""},
        {"1,23", Kind::Text, 0, "1,23", ""},
        {"1,2345", Kind::Text, 0, "1,2345", ""},
        {"12.", Kind::Number, 12, "", ""},
        {"1e999", Kind::Text, 0, "1e999", ""},
        {"$5%", Kind::Text, 0, "$5%", ""},
        {"--5", Kind::Text, 0, "--5", ""},
        {"5-", Kind::Text, 0, "5-", ""},
        {"john@example.com", Kind::Text, 0, "john@example.com", ""},
        // Dates.
        {"3/14/2012", Kind::Number, 40982, "", "m/d/yyyy"},
        {"2020-02-29", Kind::Number, 43890, "", "m/d/yyyy"},
        {"2012/3/14", Kind::Number, 40982, "", "m/d/yyyy"},
        {"1/2/29", Kind::Number, 47120, "", "m/d/yyyy"},
        {"1/2/30", Kind::Number, 10960, "", "m/d/yyyy"},
        {"1/1/1900", Kind::Number, 1, "", "m/d/yyyy"},
        {"2/29/1900", Kind::Number, 60, "", "m/d/yyyy"},
        {"3/1/1900", Kind::Number, 61, "", "m/d/yyyy"},
        {"12/31/9999", Kind::Number, 2958465, "", "m/d/yyyy"},
        {"2/30/2020", Kind::Text, 0, "2/30/2020", ""},
        {"2/29/2021", Kind::Text, 0, "2/29/2021", ""},
        {"13/1/2020", Kind::Text, 0, "13/1/2020", ""},
        {"1/1/1899", Kind::Text, 0, "1/1/1899", ""},
        {"1/1/202", Kind::Text, 0, "1/1/202", ""},
        {"1/2-2020", Kind::Text, 0, "1/2-2020", ""},
        {"2020-13-01", Kind::Text, 0, "2020-13-01", ""},
        // Booleans and errors.
        {"TRUE", Kind::Boolean, 1, "", ""},
        {"false", Kind::Boolean, 0, "", ""},
        {"#N/A", Kind::Error, 0, "", ""},
        // Formulas: kept normalised; a formula that does not parse stays text.
        {"=counta(c12:c38)", Kind::Empty, 0, "COUNTA(C12:C38)", ""},
        {"= 1 + 2", Kind::Empty, 0, "1+2", ""},
        {"=", Kind::Text, 0, "=", ""},
        {"=1+", Kind::Text, 0, "=1+", ""},
        {"=NOSUCH(1)", Kind::Text, 0, "=NOSUCH(1)", ""},
        {"=Smith, John", Kind::Text, 0, "=Smith, John", ""},
    };
    for (const Case& c : cases) expectCase(c);
}

// Only the separators, the date order and the output date format change. ISO year-month-day input
// is still read, and it is formatted with shortDateFormat. "31.4.2012" stays text because April
// has 30 days.
TEST(TypedInput, LocaleWithDayFirstAndCommaDecimals) {
    InputLocale de;
    de.decimalSeparator = ',';
    de.thousandsSeparator = '.';
    de.dateOrder = "DMY";
    de.dateSeparator = '.';
    de.shortDateFormat = "dd.mm.yyyy";
    const Case cases[] = {
        {"1.234,5", Kind::Number, 1234.5, "", "#,##0.00"},
        {"3,25", Kind::Number, 3.25, "", ""},
        {"14.3.2012", Kind::Number, 40982, "", "dd.mm.yyyy"},
        {"2012-03-14", Kind::Number, 40982, "", "dd.mm.yyyy"},
        {"31.4.2012", Kind::Text, 0, "31.4.2012", ""},
    };
    for (const Case& c : cases) expectCase(c, de);
}

// civilFromSerial ignores the fraction, so 61.75 gives 1 March 1900. The round-trip serials sit on
// both sides of 60 and at both ends of the accepted range. -1 and 2958466 throw.
TEST(TypedInput, SerialDatesRoundTripAcrossTheFictitiousLeapDay) {
    int y, m, d;
    civilFromSerial(60, y, m, d);
    EXPECT_EQ((std::array{y, m, d}), (std::array{1900, 2, 29}));
    civilFromSerial(61.75, y, m, d);
    EXPECT_EQ((std::array{y, m, d}), (std::array{1900, 3, 1}));
    for (double serial : {1.0, 59.0, 61.0, 40982.0, 2958465.0}) {
        civilFromSerial(serial, y, m, d);
        EXPECT_EQ(dateSerial(y, m, d), serial);
    }
    EXPECT_THROW(civilFromSerial(-1, y, m, d), Error);
    EXPECT_THROW(civilFromSerial(2958466, y, m, d), Error);
}

// These inputs are ones that typed input keeps as text, a leading zero or a plus sign among them,
// yet here they coerce to numbers. Empty or non-numeric text gives nullopt.
TEST(TypedInput, FormulaArithmeticCoercionIsLenient) {
    EXPECT_EQ(numberFromText(" 007 "), 7);
    EXPECT_EQ(numberFromText("+5"), 5);
    EXPECT_EQ(numberFromText("50%"), 0.5);
    EXPECT_EQ(numberFromText("3/14/2012"), 40982);
    EXPECT_EQ(numberFromText("abc"), std::nullopt);
    EXPECT_EQ(numberFromText(""), std::nullopt);
}

}  // namespace
}  // namespace kelvaron::spreadsheet
