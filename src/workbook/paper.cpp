/*
 * Reads a paper name without regard to case and writes the matching paper size code into a sheet's
 * page setup.
 */
#include "workbook/paper.h"

#include <algorithm>
#include <cctype>

namespace kelvaron::workbook {

namespace {

// Paper size codes of a page setup.
constexpr std::uint16_t kLetterCode = 1;
constexpr std::uint16_t kA4Code = 9;

}  // namespace

std::optional<PaperSize> paperSizeNamed(const std::string& name) {
    // Each char goes through unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "letter") return PaperSize::Letter;
    if (lower == "a4") return PaperSize::A4;
    return std::nullopt;
}

void setPaper(spreadsheet::Sheet& sheet, PaperSize paper) {
    // Any value other than A4 writes the Letter code.
    sheet.pageSetup.paperSize = paper == PaperSize::A4 ? kA4Code : kLetterCode;
}

}  // namespace kelvaron::workbook
