/*
 * Produces the roster workbook and its preview picture by driving a spreadsheet application. One
 * instance opens a template written to a temporary folder, fills it from the main window and saves
 * it under a freshly reserved name. A second instance then reopens that saved file and exports its
 * active sheet as a picture. Every step runs through the trap with the number an error report
 * shows. The picture and the workbook's name go to the preview target, the main window is hidden,
 * and the temporary picture and template files are removed, while the saved workbook stays on disk
 * for the preview.
 */
#include "workbook/generate_report.h"

#include <QImageReader>

#include "shell/error_trap.h"
#include "shell/file_helpers.h"
#include "workbook/excel_session.h"
#include "workbook/fill_template.h"
#include "workbook/session_helpers.h"
#include "workbook/temp_files.h"
#include "workbook/template_resource.h"

namespace kelvaron::workbook {

namespace {

void CreateExcel() { mExcelApp = std::make_unique<spreadsheet::Application>(); }
void ReleaseExcel() { mExcelApp.reset(); }

// Throws instead of dereferencing when the template never opened, so the fill, the save and the
// close each fail as their own step.
spreadsheet::WorkbookDocument& templateWorkbook() {
    if (!mWorkbook) throw spreadsheet::Error("Object variable not set: the template is not open");
    return *mWorkbook;
}

// Loads a picture file, telling the format from the content.
QImage loadPicture(const QString& fileName) {
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    // A missing file and undecodable data both come back as a null image; the message then carries
    // the reader's own reason.
    if (picture.isNull())
        throw std::runtime_error("Cannot load the picture " + fileName.toStdString() + ": " +
                                 reader.errorString().toStdString());
    return picture;
}

}  // namespace

void GenerateReport0(roster::RosterWindow& mainWindow, PreviewTarget& preview) {
    shell::Trap trap(shell::locationLabel("Invoice", "GenerateReport0"));
    const QString folder = temporaryFolder();
    const QString templateFile = templateFileName(folder);
    const QString pictureFile = pictureFileName(folder);
    QString fullName;
    std::span<const std::uint8_t> templateData;
    std::unique_ptr<spreadsheet::Application> second;
    std::shared_ptr<spreadsheet::WorkbookDocument> secondWorkbook;
    // Fails the calling step with an Error while no second instance was opened, rather than
    // dereferencing a null pointer.
    auto secondInstance = [&]() -> spreadsheet::Application& {
        if (!second) throw spreadsheet::Error("Object variable not set: no second instance");
        return *second;
    };

    // The settings switched off in these first steps are switched back on once the template is
    // filled, before the workbook is saved.
    trap(104, [&] { CreateExcel(); });
    trap(106, [&] { excelApp().setScreenUpdating(false); });
    trap(108, [&] { excelApp().setDisplayAlerts(false); });
    trap(110, [&] { excelApp().setEnableEvents(false); });
    trap(112, [&] { excelApp().setEnableCancelKey(0); });
    trap(114, [&] { excelApp().setCursor(spreadsheet::kCursorWait); });
    trap(118, [&] { templateData = templateBytes(); });
    trap(120, [&] { shell::WriteBytesToFile(templateData, templateFile); });
    trap(122, [&] { mWorkbook = excelApp().workbooksOpen(templateFile.toStdString()); });
    trap(124, [&] { FillTemplate(mainWindow); });
    trap(126, [&] { excelApp().selectSheet(1); });
    trap(128, [&] { excelApp().rangeSelect("D3"); });
    trap(130, [&] { excelApp().setVisible(false); });
    trap(132, [&] { excelApp().setCursor(spreadsheet::kCursorDefault); });
    trap(134, [&] { excelApp().setScreenUpdating(true); });
    trap(136, [&] { excelApp().setDisplayAlerts(true); });
    trap(138, [&] { excelApp().setEnableEvents(true); });
    trap(140, [&] { excelApp().setEnableCancelKey(1); });
    // A fresh name: eight random digits and "dorvik", created exclusively so
    // that no other file or run can have it.
    trap(154, [&] { fullName = createWorkbookFile(folder); });
    trap(158, [&] {
        try {
            templateWorkbook().saveAs(fullName.toStdString(), GetExcelFileFormat(mExcelApp.get()));
        } catch (...) {
            // Leave no empty placeholder behind under the reserved name.
            if (!fullName.isEmpty()) shell::RemoveFile(fullName);
            throw;
        }
    });
    trap(160, [&] { excelApp().setDisplayAlerts(false); });
    trap(162, [&] { templateWorkbook().close(); });
    trap(164, [&] { excelApp().quit(); });
    trap(166, [&] { ReleaseExcel(); });
    trap(168, [&] { second = OpenExcelFile(fullName); });
    trap(170, [&] { mainWindow.setMousePointer(roster::kPointerHourglass); });
    // Takes the workbook at index workbooksCount(); the export and close steps after it check it
    // for null themselves.
    trap(172, [&] { secondWorkbook = secondInstance().workbooks(secondInstance().workbooksCount()); });
    trap(174, [&] {
        if (!secondWorkbook) throw spreadsheet::Error("Object variable not set: no workbook to export");
        saveCellsActivesheet(*secondWorkbook, pictureFile);
    });
    trap(176, [&] { secondInstance().setDisplayAlerts(false); });
    trap(178, [&] {
        if (!secondWorkbook) throw spreadsheet::Error("Object variable not set: no workbook to close");
        secondWorkbook->close();
    });
    trap(180, [&] { secondInstance().quit(); });
    trap(182, [&] { mainWindow.setMousePointer(roster::kPointerDefault); });
    trap(184, [&] {
        QImage picture;
        try {
            picture = loadPicture(pictureFile);
        } catch (...) {
            // The preview opens empty rather than showing an earlier roster.
            preview.setPicture(QImage());
            throw;
        }
        preview.setPicture(picture);
    });
    trap(186, [&] { preview.setExcelFile(fullName); });
    trap(188, [&] { preview.showPreview(); });
    trap(190, [&] { mainWindow.hideWindow(); });
    // Only the picture and template files are removed: fullName stays on disk because the preview
    // was just given it.
    trap(192, [&] { shell::RemoveFile(pictureFile); });
    trap(194, [&] { shell::RemoveFile(templateFile); });
}

void PushButton22_Click(roster::RosterWindow& mainWindow, PreviewTarget& preview) {
    shell::Trap trap(shell::locationLabel("Form1", "PushButton22_Click"));
    bool declined = false;
    trap(100, [&] { mainWindow.freezeRedraw(); });
    trap(102, [&] { declined = WarnIfExcelRunning(); });
    if (!declined) {
        trap(104, [&] { mainWindow.setMousePointer(roster::kPointerHourglass); });
        trap(106, [&] { GenerateReport0(mainWindow, preview); });
        trap(108, [&] { mainWindow.setMousePointer(roster::kPointerDefault); });
    }
    // Runs whether or not the user declined, so the redraw freeze begun first is always undone.
    trap(110, [&] { mainWindow.resumeRedraw(); });
}

}  // namespace kelvaron::workbook
