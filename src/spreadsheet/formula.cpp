#include "spreadsheet/formula.h"

namespace kelvaron::spreadsheet::formula {

bool isValid(const std::string&) { return false; }

Value evaluate(const Workbook&, int, int, int, const std::string&) { throw Error("not built yet"); }

void recalculate(Workbook&) {}

std::vector<std::uint8_t> compile(const std::string&, int, int) { throw Error("not built yet"); }

std::string decompile(std::span<const std::uint8_t>, int, int) { throw Error("not built yet"); }

}  // namespace kelvaron::spreadsheet::formula
