#pragma once
// Start Creating Template's generation on the desktop: the roster in the main
// window goes through the generation, its failures are reported one by one,
// and the workbook and picture are handed to the preview window.

#include <QImage>
#include <QString>
#include <functional>

#include "roster/roster.h"
#include "shell/user_interaction.h"
#include "workbook/generation.h"

namespace kelvaron::app {

// Where the hand-over goes: the preview window, or a test double.
class PreviewTarget {
  public:
    virtual ~PreviewTarget() = default;
    // The picture of the sheet; a null image when there is none.
    // `grownTable`: the roster has more players than the template's rows.
    virtual void setPicture(const QImage& picture, bool grownTable) = 0;
    // The full name of the generated workbook.
    virtual void setExcelFile(const QString& fileName) = 0;
    // Shows the preview, not modal.
    virtual void showPreview() = 0;
};

// Generates `roster` in `scratchFolder` with its picture, reports every
// failed step in `ui`'s error box, then hands over under the generation's
// label (the steps' numbers are in workbook/generation_reports.h): the
// picture (a missing one leaves the preview empty and is reported), the
// workbook's name, the preview shown, the main window hidden. Every step
// runs whatever failed before, so the preview always opens.
void generateAndPreview(const roster::Roster& roster, const QString& scratchFolder,
                        PreviewTarget& preview, const std::function<void()>& hideMainWindow,
                        shell::UserInteraction& ui, const workbook::GenerationOptions& options);

}  // namespace kelvaron::app
