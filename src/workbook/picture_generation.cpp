/*
 * Lays out the filled sheet's picture, draws it whole, writes it to a .png or .bmp file, and
 * prints the workbook to a PDF. layOutPicture keeps the workbook and its RangePicture together in
 * one LaidOutWorkbook and hands out a pointer to the picture that also keeps that workbook alive;
 * drawPicture and writePictureFile then work on that pointer. Layout and drawing failures go
 * through a trap into the generation's failures and yield null results, while writing a file and
 * printing throw.
 */
#include "workbook/picture_generation.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "shell/file_helpers.h"
#include "spreadsheet/render.h"
#include "spreadsheet/render_file.h"
#include "workbook/generation_reports.h"
#include "workbook/roster_pdf.h"

namespace kelvaron::workbook {

namespace {

namespace Procedure = reports::Procedure;
namespace Step = reports::Step;
using spreadsheet::Error;
using spreadsheet::Workbook;

// The filled workbook and its picture's layout, kept together: the layout
// refers to the workbook's sheet.
struct LaidOutWorkbook {
    explicit LaidOutWorkbook(std::shared_ptr<const Workbook> saved) : book(std::move(saved)) {}
    std::shared_ptr<const Workbook> book;
    std::optional<spreadsheet::RangePicture> picture;
};

}  // namespace

SheetPicture layOutPicture(Generation& generation) {
    if (!generation.workbook) return nullptr;
    auto owner = std::make_shared<LaidOutWorkbook>(generation.workbook);
    const Workbook& book = *owner->book;
    // The picture of the sheet's used range, from A1: nothing is laid out
    // when the used range ends in row 1 or column A.
    reports::Trap<Procedure::SavePicture> trap(shell::collectInto(generation.failures));
    const spreadsheet::Sheet* sheet = nullptr;
    std::optional<spreadsheet::Range> used;
    trap(Step::FindActiveSheet,
         [&] { sheet = &book.sheets().at(static_cast<std::size_t>(book.activeSheet)); });
    trap(Step::FindUsedRange, [&] {
        // If finding the active sheet failed, `sheet` is still null, so this step records its own
        // error instead of dereferencing it; `used` then stays empty.
        if (!sheet) throw Error("Object variable not set: no active sheet");
        used = sheet->usedRange();
    });
    // A failed step leaves `used` empty, so this also covers failures; a zero last row or column
    // means the used range ends in row 1 or column A.
    if (!used || used->lastRow < 1 || used->lastCol < 1) return nullptr;
    SheetPicture laidOut;
    trap(Step::LayOutPicture, [&] {
        if (const std::optional<spreadsheet::Range> area = spreadsheet::pictureRange(*sheet)) {
            owner->picture.emplace(book, *sheet, *area);
            // Aliasing constructor: the result points at the picture but shares ownership of
            // `owner`, so the workbook the layout refers to lives as long as the picture.
            if (!owner->picture->isNull()) laidOut = SheetPicture(owner, &*owner->picture);
        }
        // Reached both when pictureRange finds no area and when the layout is null; the trap
        // records the error and null is returned.
        if (!laidOut)
            throw Error("Cannot draw a picture of " + spreadsheet::rangeAddress(*used) +
                        ": there is nothing to draw");
    });
    return laidOut;
}

QImage drawPicture(const SheetPicture& picture, Generation& generation) {
    if (!picture) return QImage();
    QImage image = picture->image();
    // A null image is reported as lack of memory; the null image is still returned.
    if (image.isNull()) {
        reports::Trap<Procedure::SavePicture> trap(shell::collectInto(generation.failures));
        trap(Step::DrawPictureImage, [&] {
            throw Error("Cannot draw a picture of " + std::to_string(picture->size().width()) +
                        " x " + std::to_string(picture->size().height()) +
                        " pixels: there is not enough memory");
        });
    }
    return image;
}

void writePictureFile(shell::FileSet& files, const QString& path,
                      const spreadsheet::RangePicture& picture) {
    if (!spreadsheet::isPictureFileName(path))
        throw std::runtime_error("Cannot write " + path.toStdString() +
                                 ": a picture is a .png or .bmp file");
    const spreadsheet::PictureSource source = spreadsheet::pictureSource(picture);
    // The callback uses the local `source` and `path` by reference, so it must run before this
    // call returns.
    files.add(
        path, [&](QIODevice& file) { return spreadsheet::writePicture(file, path, source); },
        /*syncToDisk=*/true);
}

void writePictureFile(const QString& path, const spreadsheet::RangePicture& picture) {
    // A set of one file, put in place by the commit.
    shell::FileSet files;
    writePictureFile(files, path, picture);
    files.commit();
}

QByteArray generationPdf(const Generation& generation, const QString& title) {
    if (!generation.workbook) throw Error("There is no saved workbook to print");
    return workbookPdf(*generation.workbook, title);
}

}  // namespace kelvaron::workbook
