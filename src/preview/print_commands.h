#pragma once
// Print… and Save as PDF… of the preview window: the generated workbook's
// sheet on paper, laid out by the workbook's own page setup. The window
// calls these; the person stands behind two seams: the print dialog
// (shell::PrintDialog) and the save dialog and questions
// (shell::UserInteraction).

#include <QPageSize>
#include <QString>
#include <optional>

#include "shell/print_dialog.h"
#include "shell/user_interaction.h"

class QPrinter;
class QWidget;

namespace kelvaron::preview {

// The system print dialog, titled "Print".
class QtPrintDialog : public shell::PrintDialog {
  public:
    bool choosePrinter(QPrinter& printer, QWidget* parent) override;
};

// Prints the sheet of `workbookFile` on the printer the person chooses in
// `dialog`. Returns false when the dialog was cancelled. Throws an exception
// with a human description when the workbook cannot be read or the printer
// fails.
bool printWorkbookFile(const QString& workbookFile, shell::PrintDialog& dialog, QWidget* parent);

// The name the Save as PDF dialog proposes: "<team name>.pdf", with the
// characters a file name cannot hold replaced; "Team roster.pdf" without a
// team name.
QString proposedPdfName(const QString& teamName);

// The paper the system uses: the default printer's page size when there is
// a default printer, else the paper of the system locale's country (Letter
// where US measures are used, A4 elsewhere); nullopt when neither says (the
// C locale): the workbook's own paper is used then.
std::optional<QPageSize> systemPaper();

// Save as PDF…: asks `ui` for a file name (proposing proposedPdfName), asks
// before replacing an existing file, adds ".pdf" when the name has no
// extension of that kind, and writes the PDF whole or not at all. Returns
// the file written, or "" when the person cancelled. The PDF is laid out on
// systemPaper() (or the workbook's paper when the system has none). Throws an exception
// with a human description when the PDF cannot be made or saved.
QString savePdfAs(const QString& workbookFile, shell::UserInteraction& ui);

}  // namespace kelvaron::preview
