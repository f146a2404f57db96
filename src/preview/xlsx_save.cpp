#include "preview/xlsx_save.h"

#include <QFileInfo>

#include "preview/print_commands.h"
#include "shell/file_helpers.h"
#include "shell/user_interaction.h"
#include "workbook/roster_pdf.h"
#include "workbook/workbook_file.h"

namespace kelvaron::preview {

QString proposedXlsxName(const QString& teamName) {
    QString name = proposedPdfName(teamName);
    name.chop(4);  // ".pdf"
    return name + QStringLiteral(".xlsx");
}

QString saveXlsxAs(const QString& workbookFile) {
    shell::UserInteraction& ui = shell::userInteraction();
    QString target = ui.saveFileName(QStringLiteral("Save as Excel Workbook"),
                                     QStringLiteral("Excel Workbook (*.xlsx)|*.xlsx|"),
                                     proposedXlsxName(workbook::workbookTeamName(workbookFile)));
    if (target.isEmpty()) return {};
    if (QFileInfo(target).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) != 0)
        target += QStringLiteral(".xlsx");
    if (shell::FileExists(target) &&
        ui.messageBox(
            QStringLiteral("Are you sure you wish to overwrite ") + target + QStringLiteral(" ?"),
            shell::kYesNo) != shell::kResultYes)
        return {};
    workbook::saveWorkbookFileAsXlsx(workbookFile, target);
    return target;
}

}  // namespace kelvaron::preview
