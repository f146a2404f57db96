#include "app/desktop_generation.h"

#include <stdexcept>

#include "shell/error_trap.h"
#include "workbook/fill_template.h"
#include "workbook/picture_generation.h"

namespace kelvaron::app {

void generateAndPreview(const roster::Roster& roster, const QString& scratchFolder,
                        PreviewTarget& preview, const std::function<void()>& hideMainWindow,
                        shell::UserInteraction& ui, const workbook::GenerationOptions& options) {
    workbook::Generation generation = workbook::generateWorkbook(roster, scratchFolder, options);
    const QImage picture = workbook::drawPicture(workbook::layOutPicture(generation), generation);
    for (const shell::TrapReport& report : generation.failures)
        shell::ReportApplicationError(report, ui);

    shell::Trap trap(workbook::generationLabel(), ui);
    trap(184, [&] {
        // Without a picture the preview opens empty rather than showing an
        // earlier roster.
        preview.setPicture(picture,
                           workbook::playerRowsNeeded(roster) > workbook::kTemplatePlayerRows);
        if (picture.isNull()) throw std::runtime_error("There is no picture of the roster to show");
    });
    trap(186, [&] { preview.setExcelFile(generation.workbookFile); });
    trap(188, [&] { preview.showPreview(); });
    trap(190, [&] {
        if (hideMainWindow) hideMainWindow();
    });
}

}  // namespace kelvaron::app
