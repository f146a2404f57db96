#include "workbook/picture_generation.h"

#include <QImage>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "spreadsheet/biff8.h"
#include "spreadsheet/render.h"
#include "workbook/template_resource.h"

namespace kelvaron::workbook {

namespace {

using spreadsheet::Error;
using spreadsheet::Workbook;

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

Generation generateRoster(const roster::Roster& roster, const QString& scratchFolder,
                          const GenerationOptions& options) {
    return generateWorkbook(roster, scratchFolder, options, [&options](Generation& generation) {
        if (options.picture) drawPicture(generation);
        if (options.pictureStrips)
            layOutPictureStrips(generation);
        else
            generation.savedWorkbook.reset();
    });
}

void drawPicture(Generation& generation) {
    if (!generation.savedWorkbook) return;
    const Workbook& book = *generation.savedWorkbook;
    auto whole = layOutPicture(
        book, shell::collectInto(generation.failures), [&](const auto& sheet, const auto& area) {
            return std::optional<QImage>(spreadsheet::RangePicture(book, sheet, area).image());
        });
    if (whole) generation.picture = std::make_shared<const QImage>(std::move(*whole));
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

void loadTemplateFonts() {
    try {
        spreadsheet::loadFonts(spreadsheet::biff8::readWorkbook(templateBytes()));
    } catch (const std::exception&) {
        // Nothing loaded: the generation reads the template again and says why.
    }
}

}  // namespace kelvaron::workbook
