#include "spreadsheet/render.h"

namespace kelvaron::spreadsheet {

QImage renderRange(const Workbook&, const Sheet&, const Range&) { throw Error("Rendering is not built yet"); }

}  // namespace kelvaron::spreadsheet
