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

}  // namespace kelvaron::spreadsheet
