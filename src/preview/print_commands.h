#pragma once
// Print… and Save as PDF… of the preview window: the generated workbook's
// sheet on paper, laid out by the workbook's own page setup. The window
// calls these; the person stands behind two seams: the print dialog (below)
// and the save dialog and questions (shell::UserInteraction).

#include <QPageSize>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace kelvaron::preview {

// The seam of the system print dialog: lets the person choose a printer and
// its settings for `printer`; false when cancelled. Tests install a double
// that makes the printer a PDF printer (QPrinter::PdfFormat).
class PrintDialog {
  public:
    virtual ~PrintDialog() = default;
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
};

// The print dialog in use; the Qt one unless a test installed another.
// setPrintDialog(nullptr) restores the default.
PrintDialog& printDialog();
void setPrintDialog(PrintDialog* dialog);

// Prints the sheet of `workbookFile` on the printer the person chooses.
// Returns false when the dialog was cancelled. Throws an exception with a
// human description when the workbook cannot be read or the printer fails.
bool printWorkbookFile(const QString& workbookFile, QWidget* parent);

// The name the Save as PDF dialog proposes: "<team name>.pdf", with the
// characters a file name cannot hold replaced; "Team roster.pdf" without a
// team name.
QString proposedPdfName(const QString& teamName);

// The paper the system uses: the default printer's page size when there is
// a default printer, else the paper of the system locale's country (Letter
// where US measures are used, A4 elsewhere); nullopt when neither says (the
// C locale): the workbook's own paper is used then.
std::optional<QPageSize> systemPaper();

// Save as PDF…: asks for a file name (proposing proposedPdfName), asks
// before replacing an existing file, adds ".pdf" when the name has no
// extension of that kind, and writes the PDF whole or not at all. Returns
// the file written, or "" when the person cancelled. The PDF is laid out on
// systemPaper() (or the workbook's paper when the system has none). Throws an exception
// with a human description when the PDF cannot be made or saved.
QString savePdfAs(const QString& workbookFile);

}  // namespace kelvaron::preview
