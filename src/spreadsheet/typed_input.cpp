#include "spreadsheet/typed_input.h"

namespace kelvaron::spreadsheet {

TypedInput interpretTypedInput(const std::string& text, const InputLocale&) {
    TypedInput result;
    if (!text.empty()) result.value = Value::fromText(text);
    return result;
}

double dateSerial(int, int, int) { throw Error("not built yet"); }

void civilFromSerial(double, int&, int&, int&) { throw Error("not built yet"); }

}  // namespace kelvaron::spreadsheet
