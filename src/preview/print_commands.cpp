/*
 * Print and Save as PDF for a generated workbook file. printWorkbookFile reads the team name,
 * checks that the file exists, prepares a high-resolution printer named after the team, lets the
 * PrintDialog seam pick the printer, and only then hands the file to workbook::printWorkbook.
 * savePdfAs asks the UserInteraction seam for a target, proposing a name built from the team name.
 * It then has workbook::saveWorkbookPdf write the PDF on systemPaper(), which is the default
 * printer's page size or a size chosen from the locale. documentTitle gives both commands the same
 * title, with "Team roster" as the fallback.
 */
#include "preview/print_commands.h"

#include <QFileInfo>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "shell/user_interaction.h"
#include "spreadsheet/model.h"
#include "workbook/roster_pdf.h"

namespace kelvaron::preview {

namespace {

// An empty team name becomes "Team roster", used as the printer's document name and as the PDF
// title.
QString documentTitle(const QString& teamName) {
    return teamName.isEmpty() ? QStringLiteral("Team roster") : teamName;
}

}  // namespace

bool QtPrintDialog::choosePrinter(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    return dialog.exec() == QDialog::Accepted;
}

bool printWorkbookFile(const QString& workbookFile, shell::PrintDialog& dialog, QWidget* parent) {
    // Read first: a workbook that is gone fails before any dialog opens.
    const QString team = workbook::workbookTeamName(workbookFile);
    if (!QFileInfo::exists(workbookFile))
        throw spreadsheet::Error("File not found: " + workbookFile.toStdString());
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentTitle(team));
    printer.setFullPage(false);
    // A cancelled dialog returns false before anything is printed; the printer is checked only
    // afterwards because the dialog fills in the chosen printer.
    if (!dialog.choosePrinter(printer, parent)) return false;
    if (!printer.isValid())
        throw spreadsheet::Error("The printer " + printer.printerName().toStdString() +
                                 " cannot be used");
    workbook::printWorkbook(workbookFile, printer);
    return true;
}

std::optional<QPageSize> systemPaper() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // The default printer's page size is used only when a default printer exists and reports a
    // valid size.
    if (!printer.isNull() && printer.defaultPageSize().isValid()) return printer.defaultPageSize();
    const QLocale locale = QLocale::system();
    // In the C locale or with no territory, the locale gives no hint about paper, so nullopt
    // leaves the workbook's own paper in force.
    if (locale.language() == QLocale::C || locale.territory() == QLocale::AnyTerritory)
        return std::nullopt;
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize(QPageSize::Letter)
                                                                   : QPageSize(QPageSize::A4);
}

QString proposedPdfName(const QString& teamName) {
    QString name = teamName.trimmed();
    // Each path separator, wildcard, quote, pipe or control character becomes '_', e.g. "A/B: C"
    // gives "A_B_ C"; trimming first makes an all-blank name empty, which falls back to "Team
    // roster.pdf".
    for (QChar& ch : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(ch) || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    if (name.isEmpty()) name = QStringLiteral("Team roster");
    return name + QStringLiteral(".pdf");
}

QString savePdfAs(const QString& workbookFile, shell::UserInteraction& ui) {
    const QString team = workbook::workbookTeamName(workbookFile);
    const QString target = shell::askSaveTarget(ui, QStringLiteral("Save as PDF"),
                                                QStringLiteral("PDF Files (*.pdf)|*.pdf|"),
                                                proposedPdfName(team), QStringLiteral("pdf"));
    // An empty target means the person cancelled, so nothing is written.
    if (target.isEmpty()) return {};
    workbook::saveWorkbookPdf(workbookFile, documentTitle(team), target, systemPaper());
    return target;
}

}  // namespace kelvaron::preview
