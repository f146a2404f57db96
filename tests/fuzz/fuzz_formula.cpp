// Formula text and formula token bytes from arbitrary input. An input whose
// first byte is 0 is token bytes (rgce); anything else is formula text.
// Checks: parse, print, compile and decompile agree with each other, and
// evaluation and recalculation end without failing.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "spreadsheet/formula.h"

using namespace kelvaron::spreadsheet;

namespace {

const std::vector<std::string> kSheets = {"Main", "My Data"};

Workbook& fixture() {
    static Workbook wb = [] {
        Workbook w;
        Sheet& s = w.addSheet("Main");
        s.at(0, 0).value = Value::fromNumber(10);
        s.at(1, 0).value = Value::fromText("abc");
        s.at(2, 0).value = Value::fromBool(true);
        s.at(3, 0).value = Value::fromError(ErrorCode::NA);
        w.addSheet("My Data").at(0, 0).value = Value::fromNumber(7);
        return w;
    }();
    return wb;
}

void checkText(const std::string& text) {
    std::optional<std::string> norm = formula::normalized(text);
    if (formula::isValid(text) != norm.has_value()) std::abort();
    Value v = formula::evaluate(fixture(), 0, 4, 1, text);
    if (v.kind == Value::Kind::Number && !std::isfinite(v.number)) std::abort();
    if (!norm) return;
    // Printing is stable: the printed text prints as itself.
    if (formula::normalized(*norm) != norm) std::abort();
    // Tokens: a valid text always compiles; one more round trip is a fixed point.
    std::vector<std::uint8_t> bytes = formula::compile(*norm, 4, 1, kSheets);
    std::string back = formula::decompile(bytes, 4, 1, kSheets);
    if (!formula::isValid(back)) std::abort();
    std::string again = formula::decompile(formula::compile(back, 4, 1, kSheets), 4, 1, kSheets);
    if (again != back) std::abort();
    // Recalculation with the formula in cells that it may read itself.
    Workbook wb = fixture();
    wb.sheets()[0].at(4, 1).formula = *norm;
    wb.sheets()[0].at(0, 1).formula = *norm;
    wb.sheets()[1].at(1, 1).formula = "Main!B5+1";
    formula::recalculate(wb);
}

void checkTokens(const std::uint8_t* data, std::size_t size) {
    std::string text;
    try {
        text = formula::decompile({data, size}, 0, 0, kSheets);
    } catch (const Error&) {
        return;
    }
    // What the decompiler prints is a formula the engine reads back.
    if (!formula::isValid(text)) std::abort();
    checkText(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == 0) {
        checkTokens(data + 1, size - 1);
    } else {
        checkText(std::string(reinterpret_cast<const char*>(data), size));
    }
    return 0;
}
