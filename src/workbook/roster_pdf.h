#pragma once
// The roster workbook on paper: its sheet printed by the workbook's own page
// setup, to a PDF document or onto a printer.

#include <QByteArray>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QString>
#include <optional>

#include "spreadsheet/model.h"

namespace kelvaron::workbook {

// The PDF of the active sheet of the workbook file, titled `title`: vector
// text with the fonts embedded and without ligatures (it copies out as
// typed), on the workbook's paper (or on `paper`, in the sheet's
// orientation) with the sheet's margins, centring, fit-to scale, print area
// and rows repeated on every page. Throws spreadsheet::Error with a human
// description when the file cannot be read or there is nothing to print.
QByteArray workbookPdf(const QString& workbookFile, const QString& title,
                       const std::optional<QPageSize>& paper = std::nullopt);
// The same for a workbook in memory.
QByteArray workbookPdf(const spreadsheet::Workbook& book, const QString& title,
                       const std::optional<QPageSize>& paper = std::nullopt);

// Writes that PDF to `pdfFile`, whole or not at all. Throws
// spreadsheet::Error "Cannot save <file>: <reason>" (or the reading failure).
void saveWorkbookPdf(const QString& workbookFile, const QString& title, const QString& pdfFile,
                     const std::optional<QPageSize>& paper = std::nullopt);

// Prints the active sheet of the workbook file onto `device` (a printer),
// laid out as the PDF is but for the paper and orientation the device is
// set to (what the person chose in the print dialog). Throws
// spreadsheet::Error as workbookPdf does, or when the printer fails.
void printWorkbook(const QString& workbookFile, QPagedPaintDevice& device);

// The team name the workbook shows (D3), for the document's title and the
// proposed file name; empty when it has none.
QString workbookTeamName(const QString& workbookFile);

}  // namespace kelvaron::workbook
