/*
 * Runs one desktop generation and hands the results to the preview. Failures the generation
 * recorded are reported first. Then four hand-over steps run under one trap, each reported on its
 * own, so a failing step does not stop the ones after it.
 */
#include "app/desktop_generation.h"

#include <stdexcept>

#include "shell/error_trap.h"
#include "workbook/fill_template.h"
#include "workbook/generation_reports.h"
#include "workbook/picture_generation.h"

namespace kelvaron::app {

void generateAndPreview(const roster::Roster& roster, const QString& scratchFolder,
                        PreviewTarget& preview, const std::function<void()>& hideMainWindow,
                        shell::UserInteraction& ui, const workbook::GenerationOptions& options) {
    namespace Procedure = workbook::reports::Procedure;
    namespace Step = workbook::reports::Step;
    workbook::Generation generation = workbook::generateWorkbook(roster, scratchFolder, options);
    // The picture is drawn even when the generation recorded failures.
    const QImage picture = workbook::drawPicture(workbook::layOutPicture(generation), generation);
    for (const shell::TrapReport& report : generation.failures)
        shell::ReportApplicationError(report, ui);

    workbook::reports::Trap<Procedure::GenerateReport> trap(ui);
    trap(Step::HandOverPicture, [&] {
        // Without a picture the preview opens empty rather than showing an
        // earlier roster.
        preview.setPicture(picture,
                           workbook::playerRowsNeeded(roster) > workbook::kTemplatePlayerRows);
        // The null image is handed over before the throw, so the preview opens empty and the trap
        // reports the missing picture.
        if (picture.isNull()) throw std::runtime_error("There is no picture of the roster to show");
    });
    trap(Step::HandOverWorkbookFile, [&] { preview.setExcelFile(generation.workbookFile); });
    trap(Step::ShowPreview, [&] { preview.showPreview(); });
    trap(Step::HideMainWindow, [&] {
        if (hideMainWindow) hideMainWindow();
    });
}

}  // namespace kelvaron::app
