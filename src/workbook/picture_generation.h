#pragma once
// The picture of a generated roster workbook, drawn with Qt Gui: the whole
// image for the preview, or a layout drawn a few rows at a time into a
// picture file. Needs Qt Gui started (a QGuiApplication) and its fonts.

#include "workbook/generation.h"

namespace kelvaron::workbook {

// generateWorkbook with the picture the options ask for made in its place:
// the whole image (options.picture) and the strips' layout
// (options.pictureStrips, unless options.layOutLater).
Generation generateRoster(const roster::Roster& roster, const QString& scratchFolder,
                          const GenerationOptions& options = {});

// Draws the picture of the generation's saved workbook as one image and sets
// picture (steps 100 to 110 of the picture export); a failed step goes into
// failures. Nothing happens without a saved workbook, which stays.
void drawPicture(Generation& generation);

// Lays out the picture of the generation's saved workbook for drawing in
// strips (steps 100 to 110 of the picture export) and sets pictureStrips;
// a failed step goes into failures. Nothing happens without a saved
// workbook, which moves into the layout's keeping.
void layOutPictureStrips(Generation& generation);

// Loads the fonts the template's styles name, for drawing on this thread
// (see spreadsheet::loadFonts); a template that cannot be read loads
// nothing (its generation reports that).
void loadTemplateFonts();

}  // namespace kelvaron::workbook
