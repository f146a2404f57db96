#pragma once
// The later stages of a generation that draw, with Qt Gui: the picture of
// the filled sheet laid out once, then drawn whole (the preview) or strip by
// strip into a picture file, and the sheet printed to a PDF. Needs a
// QGuiApplication.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

#include "workbook/generation.h"

namespace kelvaron::spreadsheet {
class RangePicture;
}

namespace kelvaron::shell {
class FileSet;
}

namespace kelvaron::workbook {

// The laid-out picture of a saved roster sheet; it keeps the workbook it
// draws. Drawing is const: one thread at a time per picture.
using SheetPicture = std::shared_ptr<const spreadsheet::RangePicture>;

// Lays out the picture of the generation's workbook; a failed step goes
// into the generation's failures. Null without a workbook, or when a step
// failed.
SheetPicture layOutPicture(Generation& generation);

// The whole picture in one image; a null image (and a failure of the
// drawing step) when it cannot be drawn.
QImage drawPicture(const SheetPicture& picture, Generation& generation);

// Writes the picture to `path`, PNG or BMP by its extension, drawn and
// encoded a strip at a time, whole or not at all and synced to the disk.
// Throws std::runtime_error "Cannot write PATH: <reason>" when it fails;
// the old file, if any, is left as it was.
void writePictureFile(const QString& path, const spreadsheet::RangePicture& picture);
// The same as one of a set of files put in place together (the picture is
// drawn and written now; it takes its name at the set's commit). Throws
// shell::FileWriteError, or std::runtime_error for a name that is no picture's.
void writePictureFile(shell::FileSet& files, const QString& path,
                      const spreadsheet::RangePicture& picture);

// The PDF of the generation's filled sheet, titled `title` (see
// roster_pdf.h). Throws spreadsheet::Error when there is no workbook.
QByteArray generationPdf(const Generation& generation, const QString& title);

}  // namespace kelvaron::workbook
