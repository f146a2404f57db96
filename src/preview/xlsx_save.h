#pragma once
// Save as Excel Workbook (.xlsx)… of the preview window: the generated
// workbook's sheet saved in the current workbook format, beside the 97-2003
// copy that "Save Results To Excel File" makes.

#include <QString>

#include "shell/user_interaction.h"

namespace kelvaron::preview {

// The name the dialog proposes: "<team name>.xlsx", with the characters a
// file name cannot hold replaced; "Team roster.xlsx" without a team name.
QString proposedXlsxName(const QString& teamName);

// Asks `ui` for a file name (proposing proposedXlsxName), asks before replacing
// an existing file, adds ".xlsx" when the name has no extension of that
// kind, and writes the workbook of `workbookFile` there as an .xlsx file,
// whole or not at all. Returns the file written, or "" when the person
// cancelled. Throws an exception with a human description when the
// workbook cannot be read or saved.
QString saveXlsxAs(const QString& workbookFile, shell::UserInteraction& ui);

}  // namespace kelvaron::preview
