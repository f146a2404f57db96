#pragma once
// The generation: a roster in, the filled roster workbook out, saved under a
// fresh name in a scratch folder, and, when asked, a picture of its sheet.
// It shows nothing and asks nothing: every failed step comes back in the
// result with the label and number the user sees in an error report.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "roster/roster.h"
#include "shell/error_trap.h"
#include "spreadsheet/system_locale.h"
#include "workbook/scratch_files.h"

class QImage;

namespace kelvaron::spreadsheet {
class RangePicture;
class Workbook;
}  // namespace kelvaron::spreadsheet

namespace kelvaron::workbook {

struct GenerationOptions {
    // Draw the picture of the sheet as well, as one image (the preview).
    bool picture = false;
    // Lay out the picture of the sheet for drawing in strips later
    // (Generation::pictureStrips), without drawing it: a picture file is then
    // encoded a few rows at a time.
    bool pictureStrips = false;
    // With pictureStrips: keep the saved workbook (Generation::savedWorkbook)
    // and leave the layout to layOutPictureStrips, so that the workbook can
    // be generated on a thread of its own before Qt Gui has started.
    bool layOutLater = false;
    // How typed values read numbers and dates.
    spreadsheet::InputLocale locale = spreadsheet::systemInputLocale();
    // Draws the digits of the workbook's name; empty: the default source.
    RandomFraction random;
};

struct Generation {
    // Full name of the generated workbook; set once a name was reserved,
    // even when the save failed afterwards.
    QString workbookFile;
    // The picture of the saved sheet's used range; null when not asked, when
    // the workbook was not saved or when it could not be drawn.
    std::shared_ptr<const QImage> picture;
    // The laid-out picture of the saved sheet, holding the workbook it draws;
    // null when not asked, when the workbook was not saved or when nothing
    // can be drawn. Drawing it is const: one thread at a time per generation.
    std::shared_ptr<const spreadsheet::RangePicture> pictureStrips;
    // The saved workbook, waiting for its picture (see picture_generation.h).
    std::shared_ptr<const spreadsheet::Workbook> savedWorkbook;
    // Every failed step, in order.
    std::vector<shell::TrapReport> failures;

    bool succeeded() const { return failures.empty(); }
};

// Location labels of the generation's steps, as error reports show them.
QString generationLabel();     // "in <project>.Invoice.GenerateReport0 "
QString pictureExportLabel();  // "in <project>.Excel1.saveCellsActivesheet "

// Draws or lays out the picture of `generation`'s saved workbook (steps 100
// to 110 of the picture export); see picture_generation.h, which needs Qt Gui.
using PictureStep = std::function<void(Generation& generation)>;

// Generates the roster workbook in `scratchFolder`. The steps, by number:
// 118 the template's bytes, 120 written to scratchFolder/template.xlt,
// 122 opened, 124 filled from `roster`, 126 sheet 1 and 128 cell D3
// selected, 154 a fresh workbook name reserved, 158 the workbook saved
// under it (a failed save removes the reserved file), then, when a picture
// was asked for (options.picture or pictureStrips), the saved workbook kept
// in savedWorkbook and `pictureStep` run (not with layOutLater, and only once
// the workbook is saved), and 194 the template file removed. A failed step
// is recorded and the next one runs. Draws nothing itself, so it needs no
// more than Qt Core. The caller owns the workbook file from here on and
// removes it.
Generation generateWorkbook(const roster::Roster& roster, const QString& scratchFolder,
                            const GenerationOptions& options = {},
                            const PictureStep& pictureStep = {});

}  // namespace kelvaron::workbook
