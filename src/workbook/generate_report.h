#pragma once
// The generation pipeline: fills the template from the roster, saves it as a
// temporary workbook under a fresh name, exports a picture of the sheet and
// hands both to the preview.

#include <QImage>
#include <QString>

#include "roster/roster_window.h"

namespace kelvaron::workbook {

// Where the generation hands its results: the preview window, or the
// headless command's output files.
class PreviewTarget {
public:
    virtual ~PreviewTarget() = default;
    // The picture of the sheet (Picture1's picture).
    virtual void setPicture(const QImage& picture) = 0;
    // The full name of the generated workbook (mExcelFile).
    virtual void setExcelFile(const QString& fileName) = 0;
    // Shows the preview, not modal.
    virtual void showPreview() = 0;
};

// Runs the whole generation under its own error trap: every failed step is
// reported and the next one runs, so the preview is always shown and the
// main window hidden at the end.
void GenerateReport0(roster::RosterWindow& mainWindow, PreviewTarget& preview);

// Start Creating Template: the redraw freeze, the warning when a spreadsheet
// program is running, the hourglass and the generation.
void PushButton22_Click(roster::RosterWindow& mainWindow, PreviewTarget& preview);

}  // namespace kelvaron::workbook
