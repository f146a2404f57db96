#pragma once
// Formulas: parsing A1-style formula text, evaluating it against a workbook,
// and converting to and from the BIFF8 token form (RPN "rgce" bytes).
// Standard library only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet::formula {

// True when `text` (without the leading "=") parses as a formula the engine
// understands. Never throws.
bool isValid(const std::string& text);

// Evaluates the formula text of the cell at (row, col) of `sheet`.
// Errors inside the formula give error values (#DIV/0!, #REF! ...), never
// exceptions; a circular reference gives 0 as the spreadsheet application does.
Value evaluate(const Workbook& workbook, int sheetIndex, int row, int col, const std::string& text);

// Recomputes the cached value of every formula cell of the workbook.
void recalculate(Workbook& workbook);

// The token bytes (rgce, without the leading size) for the formula text of a
// cell at (row, col). Throws Error when the text does not parse.
std::vector<std::uint8_t> compile(const std::string& text, int row, int col);

// The formula text for token bytes read from a file; throws Error on tokens it
// does not know.
std::string decompile(std::span<const std::uint8_t> rgce, int row, int col);

}  // namespace kelvaron::spreadsheet::formula
