#pragma once
// Opening a saved workbook in a fresh instance, the save format of an
// instance, and exporting the finished sheet as a picture file.

#include <memory>
#include <string>

#include <QImage>
#include <QString>

#include "spreadsheet/application.h"

namespace kelvaron::workbook {

// A new invisible instance with the workbook `fileName` open.
std::unique_ptr<spreadsheet::Application> OpenExcelFile(const QString& fileName);

// The SaveAs format for the instance's version (56 from version 12 on,
// -4143 below); with no instance a temporary one is asked.
int GetExcelFileFormat(spreadsheet::Application* instance);

// The picture on the clipboard, asked up to 1000 times until it is served;
// a null image when every attempt failed. `format` 0 takes what is there.
QImage GetClipboardPicture(int format);

// Writes a picture of the used range of the workbook's active sheet to
// `fileName` (as BMP, whatever the name says). Nothing is written when the
// used range ends in row 1 or column A. Runs under its own error trap.
void saveCellsActivesheet(spreadsheet::WorkbookDocument& workbook, const QString& fileName);

}  // namespace kelvaron::workbook
