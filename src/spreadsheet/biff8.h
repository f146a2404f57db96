#pragma once
// Reading and writing 97-2003 workbooks (BIFF8 in a compound file).
// Standard library only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet::biff8 {

// Parses a whole .xls file. Throws Error ("Not a workbook: ...") on anything
// that is not a readable 97-2003 workbook. Records the model does not hold
// are skipped.
Workbook readWorkbook(std::span<const std::uint8_t> file);

// The bytes of a complete .xls file for the workbook. Formula cells are
// written with their cached values.
std::vector<std::uint8_t> writeWorkbook(const Workbook& workbook);

// The BIFF8 "Workbook" stream alone, without the compound file around it.
std::vector<std::uint8_t> writeWorkbookStream(const Workbook& workbook);
Workbook readWorkbookStream(std::span<const std::uint8_t> stream);

// File helpers: throw Error ("File not found: ...", "Cannot write ...").
Workbook loadWorkbookFile(const std::string& path);
void saveWorkbookFile(const Workbook& workbook, const std::string& path);

}  // namespace kelvaron::spreadsheet::biff8
