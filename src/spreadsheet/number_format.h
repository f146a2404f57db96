#pragma once
// Number formats for display: General, built-in and custom format codes.
// Standard library only.

#include <optional>
#include <string>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet {

struct FormattedText {
    std::string text;
    // A colour from the format ([Red] ...), when it names one.
    std::optional<Rgb> color;
};

// The text a cell shows for `value` under the format `code`, as the
// spreadsheet application shows it with an en-US locale.
FormattedText formatValue(const Value& value, const std::string& code);

// A number in the General format in at most `maxChars` characters (the
// decimal point included, a minus sign on top): as many significant digits
// as fit, switching to scientific notation for numbers of 1E+11 and above
// and below 1E-4. Returns an empty string when the number cannot be shown in
// that many characters.
std::string formatGeneralNumber(double number, int maxChars = 11);

// True when `code` shows a positive number as a date or a time.
bool isDateFormat(const std::string& code);

// True when `code` is the General format (any letter case, colours allowed).
bool isGeneralFormat(const std::string& code);

}  // namespace kelvaron::spreadsheet
