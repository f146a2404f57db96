#pragma once
// The paper a roster is printed on: the template's Letter, or A4. It is part
// of the workbook's page setup, so the saved workbook, its PDF and its print
// all follow it.

#include <optional>
#include <string>

#include "spreadsheet/model.h"

namespace kelvaron::workbook {

enum class PaperSize { Letter, A4 };

// "letter" or "a4", in any case; nullopt for anything else.
std::optional<PaperSize> paperSizeNamed(const std::string& name);

// Sets the sheet's page setup to `paper`; margins, scaling and the rest stay.
void setPaper(spreadsheet::Sheet& sheet, PaperSize paper);

}  // namespace kelvaron::workbook
