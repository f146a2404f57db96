#include "workbook/generation.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <optional>
#include <utility>

#include "shell/file_helpers.h"
#include "spreadsheet/biff8.h"
#include "spreadsheet/editing.h"
#include "spreadsheet/formula.h"
#include "spreadsheet/render.h"
#include "workbook/fill_template.h"
#include "workbook/template_resource.h"
#include "workbook/workbook_file.h"

namespace kelvaron::workbook {

namespace {

using spreadsheet::Error;
using spreadsheet::Workbook;

spreadsheet::Sheet& activeSheet(std::optional<Workbook>& book) {
    if (!book) throw Error("Object variable not set: the template is not open");
    return book->sheets().at(static_cast<std::size_t>(book->activeSheet));
}

// The laid-out picture of the sheet's used range, from A1. Steps 100 to 110
// of the picture export: nothing is laid out when the used range ends in
// row 1 or column A. `make` builds the picture of the sheet's area.
template <class Make>
auto layOutPicture(const Workbook& book, const shell::TrapReporter& reporter, Make make)
    -> decltype(make(std::declval<const spreadsheet::Sheet&>(),
                     std::declval<const spreadsheet::Range&>())) {
    shell::Trap trap(pictureExportLabel(), reporter);
    const spreadsheet::Sheet* sheet = nullptr;
    std::optional<spreadsheet::Range> used;
    trap(100, [&] { sheet = &book.sheets().at(static_cast<std::size_t>(book.activeSheet)); });
    trap(102, [&] {
        if (!sheet) throw Error("Object variable not set: no active sheet");
        used = sheet->usedRange();
    });
    if (!used || used->lastRow < 1 || used->lastCol < 1) return {};  // 106
    decltype(make(*sheet, *used)) picture{};
    trap(110, [&] {
        const std::optional<spreadsheet::Range> area = spreadsheet::pictureRange(*sheet);
        if (area) picture = make(*sheet, *area);
        if (!picture || picture->isNull())
            throw Error("Cannot draw a picture of " + spreadsheet::rangeAddress(*used) +
                        ": there is nothing to draw");
    });
    return picture;
}

// The saved workbook and its picture's layout, kept together: the layout
// refers to the workbook's sheet.
struct LaidOutWorkbook {
    explicit LaidOutWorkbook(std::shared_ptr<const Workbook> saved) : book(std::move(saved)) {}
    std::shared_ptr<const Workbook> book;
    std::optional<spreadsheet::RangePicture> picture;
};

}  // namespace

QString generationLabel() { return shell::locationLabel("Invoice", "GenerateReport0"); }
QString pictureExportLabel() { return shell::locationLabel("Excel1", "saveCellsActivesheet"); }

Generation generateRoster(const roster::Roster& roster, const QString& scratchFolder,
                          const GenerationOptions& options) {
    Generation result;
    const shell::TrapReporter reporter = shell::collectInto(result.failures);
    shell::Trap trap(generationLabel(), reporter);
    const QString templateFile = templateFileName(scratchFolder);
    std::span<const std::uint8_t> templateData;
    std::optional<Workbook> book;

    trap(118, [&] { templateData = templateBytes(); });
    trap(120, [&] { shell::WriteBytesToFile(templateData, templateFile); });
    trap(122, [&] { book = openWorkbookFile(templateFile); });
    trap(124, [&] { fillTemplate(*book, activeSheet(book), roster, options.locale); });
    trap(126, [&] {
        if (!book) throw Error("Object variable not set: the template is not open");
        spreadsheet::activateSheet(*book, 0);
    });
    trap(128, [&] { spreadsheet::selectCell(activeSheet(book), {2, 3}); });
    // Formula results (the player count) are brought up to date once, for
    // the file and the picture alike.
    if (book) spreadsheet::formula::recalculate(*book);
    // A fresh name: eight random digits and "dorvik", created exclusively so
    // that no other file or run can have it.
    trap(154, [&] {
        result.workbookFile = createWorkbookFile(
            scratchFolder, options.random ? options.random : defaultRandomFraction());
    });
    bool saved = false;
    trap(158, [&] {
        try {
            if (!book) throw Error("Object variable not set: the template is not open");
            if (result.workbookFile.isEmpty()) throw Error("Cannot save: no file name given");
            saveWorkbookFile(*book, result.workbookFile);
            saved = true;
        } catch (...) {
            // Leave no empty placeholder behind under the reserved name, also
            // when there was no workbook to save.
            if (!result.workbookFile.isEmpty()) QFile::remove(result.workbookFile);
            throw;
        }
    });
    // The picture shows the saved workbook: without one there is no picture,
    // and the preview opens empty rather than showing a roster it cannot save.
    if (options.picture && saved) {
        auto whole = layOutPicture(*book, reporter, [&](const auto& sheet, const auto& area) {
            return std::optional<QImage>(spreadsheet::RangePicture(*book, sheet, area).image());
        });
        if (whole) result.picture = std::move(*whole);
    }
    if (options.pictureStrips && saved) {
        // The workbook moves into the picture's keeping: nothing after this
        // reads it.
        result.savedWorkbook = std::make_shared<const Workbook>(std::move(*book));
        book.reset();
        if (!options.layOutLater) layOutPictureStrips(result);
    }
    trap(194, [&] { QFile::remove(templateFile); });
    return result;
}

void layOutPictureStrips(Generation& generation) {
    if (!generation.savedWorkbook) return;
    auto owner = std::make_shared<LaidOutWorkbook>(std::move(generation.savedWorkbook));
    generation.savedWorkbook.reset();
    auto laidOut = layOutPicture(*owner->book, shell::collectInto(generation.failures),
                                 [&](const auto& sheet, const auto& area) {
                                     owner->picture.emplace(*owner->book, sheet, area);
                                     return &*owner->picture;
                                 });
    if (laidOut)
        generation.pictureStrips = std::shared_ptr<const spreadsheet::RangePicture>(owner, laidOut);
}

}  // namespace kelvaron::workbook
