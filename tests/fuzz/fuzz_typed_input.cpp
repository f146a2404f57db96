// Typed input from arbitrary text, with the default and a day-first locale.
// Checks: nothing typed is lost (text stays exactly as typed, less the
// apostrophe that marks a text starting with "="), numbers are
// finite, formulas are valid, and the date helpers stay in range.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "spreadsheet/formula.h"
#include "spreadsheet/typed_input.h"

using namespace kelvaron::spreadsheet;

namespace {

void check(const std::string& text, const InputLocale& locale) {
    TypedInput t = interpretTypedInput(text, locale);
    if (text.empty() != (t.value.isEmpty() && t.formula.empty())) std::abort();
    if (!t.formula.empty()) {
        if (text[0] != '=' || !formula::isValid(t.formula)) std::abort();
        return;
    }
    switch (t.value.kind) {
        case Value::Kind::Text: {
            // A leading apostrophe before "=" marks text that would read as
            // a formula; it is not part of the text.
            const std::string kept = text.rfind("'=", 0) == 0 ? text.substr(1) : text;
            if (t.value.text != kept || !t.numberFormat.empty()) std::abort();
            break;
        }
        case Value::Kind::Number:
            if (!std::isfinite(t.value.number)) std::abort();
            if (t.numberFormat == locale.shortDateFormat) {
                int y, m, d;
                civilFromSerial(t.value.number, y, m, d);
                if (dateSerial(y, m, d) != t.value.number) std::abort();
            }
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    check(text, InputLocale{});
    InputLocale de;
    de.decimalSeparator = ',';
    de.thousandsSeparator = '.';
    de.dateOrder = "DMY";
    de.dateSeparator = '.';
    de.shortDateFormat = "dd.mm.yyyy";
    check(text, de);
    if (auto n = numberFromText(text); n && !std::isfinite(*n)) std::abort();
    return 0;
}
