#pragma once
// Reading and saving a 97-2003 workbook file with the engine.

#include <QString>

#include "spreadsheet/model.h"

namespace kelvaron::workbook {

// Reads a 97-2003 workbook file. Throws spreadsheet::Error "File not found:
// <path>" or "Not a workbook: <path> (<reason>)".
spreadsheet::Workbook openWorkbookFile(const QString& path);

// Writes the workbook whole to `path`, written beside it and renamed over
// it. Throws spreadsheet::Error "Cannot save <path>: <reason>".
void saveWorkbookFile(const spreadsheet::Workbook& book, const QString& path);

}  // namespace kelvaron::workbook
