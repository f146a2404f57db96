#pragma once
// Reading and saving a 97-2003 workbook file with the engine, and saving the
// same workbook as an .xlsx file.

#include <QString>
#include <cstdint>
#include <span>

#include "spreadsheet/model.h"

namespace kelvaron::workbook {

// Reads a 97-2003 workbook file. Throws spreadsheet::Error "File not found:
// <path>" or "Not a workbook: <path> (<reason>)".
spreadsheet::Workbook openWorkbookFile(const QString& path);

// The same for a workbook already in memory; `name` names it in a failure.
spreadsheet::Workbook openWorkbookBytes(std::span<const std::uint8_t> bytes, const QString& name);

// Writes the workbook whole to `path`, written beside it and renamed over
// it. Throws spreadsheet::Error "Cannot save <path>: <reason>".
void saveWorkbookFile(const spreadsheet::Workbook& book, const QString& path);

// Writes the workbook whole to `path` as an .xlsx file (spreadsheet/
// xlsx_write.h), written beside it, synced to the disk and renamed over it.
// Throws spreadsheet::Error "Cannot save <path>: <reason>".
void saveWorkbookXlsxFile(const spreadsheet::Workbook& book, const QString& path);

// The workbook of the 97-2003 file `workbookFile` saved as the .xlsx file
// `xlsxFile`: the sheet the .xls holds, written by the other writer. Throws
// spreadsheet::Error as openWorkbookFile and saveWorkbookXlsxFile do.
void saveWorkbookFileAsXlsx(const QString& workbookFile, const QString& xlsxFile);

}  // namespace kelvaron::workbook
