#pragma once
// The generation's first stage: a roster in, the filled roster workbook out,
// in memory or saved under a fresh name in a scratch folder. It shows
// nothing and asks nothing: every failed step comes back in the result with
// the label and number the user sees in an error report.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "roster/roster.h"
#include "shell/error_trap.h"
#include "spreadsheet/system_locale.h"
#include "workbook/paper.h"
#include "workbook/scratch_files.h"

namespace kelvaron::spreadsheet {
class Workbook;
}

namespace kelvaron::workbook {

struct GenerationOptions {
    // How typed values read numbers and dates.
    spreadsheet::InputLocale locale = spreadsheet::systemInputLocale();
    // Draws the digits of the workbook's name; empty: the default source.
    RandomFraction random;
    // The paper the workbook is set up for; empty: the template's (Letter).
    std::optional<PaperSize> paper;
    // The template workbook's bytes; empty: the built-in template. They
    // must outlive the generation.
    std::span<const std::uint8_t> templateBytes;
};

// The filled roster workbook: the first stage of every generation. The
// later stages (the picture, the PDF) start from `workbook`.
struct Generation {
    // Full name of the generated workbook; set once a name was reserved,
    // even when the save failed afterwards.
    QString workbookFile;
    // The filled workbook: fillWorkbook's when no step failed,
    // generateWorkbook's once saved; null otherwise.
    std::shared_ptr<const spreadsheet::Workbook> workbook;
    // Every failed step, in order.
    std::vector<shell::TrapReport> failures;

    bool succeeded() const { return failures.empty(); }
};

// Location labels of the generation's steps, as error reports show them.
QString generationLabel();     // "in <project>.Invoice.GenerateReport0 "
QString pictureExportLabel();  // "in <project>.Excel1.saveCellsActivesheet "

// The filled roster workbook in memory, opened from the template
// (options.templateBytes, else the built-in one); nothing is written. The
// steps: the template's bytes, opened, filled from `roster` (and set up for
// options.paper), sheet 1 and cell D3 selected; their labels and numbers are
// in workbook/generation_reports.h. A failed step is recorded and the next
// one runs; `workbook` is set when none failed. `workbookFile` stays empty:
// the commands without a window write their outputs straight from the model.
Generation fillWorkbook(const roster::Roster& roster, const GenerationOptions& options = {});

// The window's generation: the roster workbook saved under a fresh name in
// `scratchFolder`, for the preview to save from. The steps: the template's
// bytes (options.templateBytes, else the built-in ones), written to
// scratchFolder/template.xlt, opened, filled from `roster` (and set up for
// options.paper), sheet 1 and cell D3 selected, a fresh workbook name
// reserved, the workbook saved under it (a failed save removes the reserved
// file), the template file removed; their labels and numbers are in
// workbook/generation_reports.h. A failed step is recorded and the next one
// runs. The caller owns the workbook file from here on and removes it.
Generation generateWorkbook(const roster::Roster& roster, const QString& scratchFolder,
                            const GenerationOptions& options = {});

}  // namespace kelvaron::workbook
