/*
 * Proposes an .xlsx name by reusing the PDF naming rule, asks where to save, and hands the chosen
 * path to the workbook writer; the team name comes from the workbook file itself.
 */
#include "preview/xlsx_save.h"

#include "preview/print_commands.h"
#include "shell/user_interaction.h"
#include "workbook/roster_pdf.h"
#include "workbook/workbook_file.h"

namespace kelvaron::preview {

QString proposedXlsxName(const QString& teamName) {
    QString name = proposedPdfName(teamName);
    // Strips the four characters of the ".pdf" ending: "Team roster.pdf" becomes "Team
    // roster.xlsx".
    name.chop(4);  // ".pdf"
    return name + QStringLiteral(".xlsx");
}

QString saveXlsxAs(const QString& workbookFile, shell::UserInteraction& ui) {
    const QString target = shell::askSaveTarget(
        ui, QStringLiteral("Save as Excel Workbook"),
        QStringLiteral("Excel Workbook (*.xlsx)|*.xlsx|"),
        proposedXlsxName(workbook::workbookTeamName(workbookFile)), QStringLiteral("xlsx"));
    // An empty target means the dialog was cancelled, so nothing is written.
    if (target.isEmpty()) return {};
    workbook::saveWorkbookFileAsXlsx(workbookFile, target);
    return target;
}

}  // namespace kelvaron::preview
