#pragma once
// Internal to the BIFF8 writer: the formula tokens of a defined name.
// Standard library only.

#include <cstdint>
#include <string>
#include <vector>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet::biff8::detail {

// The tokens of `n`'s formula: a plain sheet reference
// ("'Team roster'!$A$1:$G$47") as one 3-D reference or area, anything else
// compiled as a formula against `sheetNames`. Throws Error naming the name
// when the formula cannot be compiled.
std::vector<std::uint8_t> definedNameTokens(const Workbook& wb, const DefinedName& n,
                                            const std::vector<std::string>& sheetNames);

}  // namespace kelvaron::spreadsheet::biff8::detail
