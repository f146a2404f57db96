#pragma once
// Typed input: what a cell holds after a person typed a text into it.
// Standard library only.

#include <optional>
#include <string>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet {

// How the user's locale writes dates and numbers; the default is en-US.
struct InputLocale {
    char decimalSeparator = '.';
    char thousandsSeparator = ',';
    // Order of the short date: "MDY", "DMY" or "YMD"; its separator.
    std::string dateOrder = "MDY";
    char dateSeparator = '/';
    // The number format given to a typed short date.
    std::string shortDateFormat = "m/d/yyyy";
};

struct TypedInput {
    Value value;          // the constant, when not a formula
    std::string formula;  // formula text without "=", or empty
    // A number format the input brings with it (percent, date, scientific),
    // or empty to keep the cell's own.
    std::string numberFormat;
};

// Interprets `text` as typed into a cell. A leading "=" makes a formula when
// it parses, else the text stays text; "'=" makes the text after the
// apostrophe (a text that looks like a formula, kept as text); numbers, percents, scientific
// numbers and dates become numbers only when nothing typed is lost.
TypedInput interpretTypedInput(const std::string& text, const InputLocale& locale = {});

// The number a text stands for when a formula uses it in arithmetic: more
// lenient than typed input (leading zeros, "+", many digits are fine), still
// numbers, percents, currency, thousands separators and dates of the default
// locale. Blanks around it are ignored; nullopt when it is no number.
std::optional<double> numberFromText(const std::string& text);

// Serial date number of the 1900 date system (1 = 1 January 1900, with the
// fictitious 29 February 1900 as 60), and back.
// dateSerial gives 60 for 29 February 1900 and counts on from the true
// calendar outside it; it is meant for years 1900 to 9999.
// civilFromSerial takes the whole-day part of serials 0 to 2958465 (31
// December 9999; 0 gives 31 December 1899) and throws Error outside them.
double dateSerial(int year, int month, int day);
void civilFromSerial(double serial, int& year, int& month, int& day);

}  // namespace kelvaron::spreadsheet
