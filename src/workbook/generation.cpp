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
#include "workbook/generation_reports.h"
#include "workbook/template_resource.h"
#include "workbook/workbook_file.h"

namespace kelvaron::workbook {

namespace {

namespace Procedure = reports::Procedure;
namespace Step = reports::Step;
using spreadsheet::Error;
using spreadsheet::Workbook;

spreadsheet::Sheet& activeSheet(std::optional<Workbook>& book) {
    if (!book) throw Error("Object variable not set: the template is not open");
    return book->sheets().at(static_cast<std::size_t>(book->activeSheet));
}

}  // namespace

QString generationLabel() { return shell::label(Procedure::GenerateReport); }
QString pictureExportLabel() { return shell::label(Procedure::SavePicture); }

namespace {

using GenerationTrap = reports::Trap<Procedure::GenerateReport>;

// The template the options name, else the built-in one.
std::span<const std::uint8_t> templateOf(const GenerationOptions& options) {
    return options.templateBytes.empty() ? builtInTemplateBytes() : options.templateBytes;
}

// The roster written into the opened template, sheet 1 and cell D3
// selected, and the formulas' results.
void fillOpenedTemplate(GenerationTrap& trap, std::optional<Workbook>& book,
                        const roster::Roster& roster, const GenerationOptions& options) {
    trap(Step::FillTemplate, [&] {
        fillTemplate(*book, activeSheet(book), roster, options.locale);
        if (options.paper) setPaper(activeSheet(book), *options.paper);
    });
    trap(Step::ActivateFirstSheet, [&] {
        if (!book) throw Error("Object variable not set: the template is not open");
        spreadsheet::activateSheet(*book, 0);
    });
    trap(Step::SelectStartCell, [&] { spreadsheet::selectCell(activeSheet(book), {2, 3}); });
    // Formula results (the player count) are brought up to date once, for
    // the file and the picture alike.
    if (book) spreadsheet::formula::recalculate(*book);
}

}  // namespace

Generation fillWorkbook(const roster::Roster& roster, const GenerationOptions& options) {
    Generation result;
    GenerationTrap trap(shell::collectInto(result.failures));
    std::span<const std::uint8_t> templateData;
    std::optional<Workbook> book;
    trap(Step::ReadTemplateBytes, [&] { templateData = templateOf(options); });
    trap(Step::OpenTemplate,
         [&] { book = openWorkbookBytes(templateData, QStringLiteral("the template")); });
    fillOpenedTemplate(trap, book, roster, options);
    if (book && result.succeeded())
        result.workbook = std::make_shared<const Workbook>(std::move(*book));
    return result;
}

Generation generateWorkbook(const roster::Roster& roster, const QString& scratchFolder,
                            const GenerationOptions& options) {
    Generation result;
    const shell::TrapReporter reporter = shell::collectInto(result.failures);
    GenerationTrap trap(reporter);
    const QString templateFile = templateFileName(scratchFolder);
    std::span<const std::uint8_t> templateData;
    std::optional<Workbook> book;

    trap(Step::ReadTemplateBytes, [&] { templateData = templateOf(options); });
    trap(Step::WriteTemplateFile, [&] { shell::WriteBytesToFile(templateData, templateFile); });
    trap(Step::OpenTemplate, [&] { book = openWorkbookFile(templateFile); });
    fillOpenedTemplate(trap, book, roster, options);
    // A fresh name: eight random digits and "dorvik", created exclusively so
    // that no other file or run can have it.
    trap(Step::ReserveWorkbookName, [&] {
        result.workbookFile = createWorkbookFile(
            scratchFolder, options.random ? options.random : defaultRandomFraction());
    });
    bool saved = false;
    trap(Step::SaveWorkbook, [&] {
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
    trap(Step::RemoveTemplateFile, [&] { QFile::remove(templateFile); });
    return result;
}

}  // namespace kelvaron::workbook
