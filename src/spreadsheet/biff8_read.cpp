// Reads a BIFF8 workbook stream back into the model.

#include "spreadsheet/biff8.h"
#include "spreadsheet/biff8_io.h"
#include "spreadsheet/compound_file.h"

namespace kelvaron::spreadsheet::biff8 {

Workbook readWorkbookStream(std::span<const std::uint8_t>) {
    throw Error("Not a workbook: reader not built yet");
}

Workbook readWorkbook(std::span<const std::uint8_t> file) {
    return readWorkbookStream(cfb::readStream(file, "Workbook"));
}

}  // namespace kelvaron::spreadsheet::biff8
