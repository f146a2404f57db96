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

}  // namespace

QString generationLabel() { return shell::locationLabel("Invoice", "GenerateReport0"); }
QString pictureExportLabel() { return shell::locationLabel("Excel1", "saveCellsActivesheet"); }

namespace {

// Steps 124 to 128 and the formulas' results: the roster written into the
// opened template, sheet 1 and cell D3 selected.
void fillOpenedTemplate(shell::Trap& trap, std::optional<Workbook>& book,
                        const roster::Roster& roster, const GenerationOptions& options) {
    trap(124, [&] {
        fillTemplate(*book, activeSheet(book), roster, options.locale);
        if (options.paper) setPaper(activeSheet(book), *options.paper);
    });
    trap(126, [&] {
        if (!book) throw Error("Object variable not set: the template is not open");
        spreadsheet::activateSheet(*book, 0);
    });
    trap(128, [&] { spreadsheet::selectCell(activeSheet(book), {2, 3}); });
    // Formula results (the player count) are brought up to date once, for
    // the file and the picture alike.
    if (book) spreadsheet::formula::recalculate(*book);
}

}  // namespace

Generation fillWorkbook(const roster::Roster& roster, const GenerationOptions& options) {
    Generation result;
    shell::Trap trap(generationLabel(), shell::collectInto(result.failures));
    std::span<const std::uint8_t> templateData;
    std::optional<Workbook> book;
    trap(118, [&] { templateData = templateBytes(); });
    trap(122, [&] { book = openWorkbookBytes(templateData, QStringLiteral("the template")); });
    fillOpenedTemplate(trap, book, roster, options);
    if (book && result.succeeded()) result.workbook = std::make_shared<const Workbook>(std::move(*book));
    return result;
}

Generation generateWorkbook(const roster::Roster& roster, const QString& scratchFolder,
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
    fillOpenedTemplate(trap, book, roster, options);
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
    // The later stages show the saved workbook: without one there is no
    // picture, and the preview opens empty rather than showing a roster it
    // cannot save.
    if (saved) result.workbook = std::make_shared<const Workbook>(std::move(*book));
    trap(194, [&] { QFile::remove(templateFile); });
    return result;
}

}  // namespace kelvaron::workbook
