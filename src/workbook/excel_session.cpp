/*
 * Opens workbooks in hidden application instances, finds an instance's save format from its
 * version, and exports the active sheet's used range as a BMP. saveCellsActivesheet copies the
 * range to the clipboard as a picture, reads it back with GetClipboardPicture and streams it to
 * the file, each step under one numbered trap.
 */
#include "workbook/excel_session.h"

#include <optional>


#include "shell/error_trap.h"
#include "shell/file_helpers.h"
#include "spreadsheet/clipboard.h"
#include "workbook/session_helpers.h"

namespace kelvaron::workbook {

std::unique_ptr<spreadsheet::Application> OpenExcelFile(const QString& fileName) {
    // The caller owns the returned instance, which stays hidden while the workbook opens into it.
    auto instance = std::make_unique<spreadsheet::Application>();
    instance->setVisible(false);
    instance->workbooksOpen(fileName.toStdString());
    return instance;
}

int GetExcelFileFormat(spreadsheet::Application* instance) {
    std::string version;
    if (!instance) {
        // The temporary instance is quit once its version is read, so none is left running.
        spreadsheet::Application temporary;
        version = temporary.version();
        temporary.quit();
    } else {
        version = instance->version();
    }
    return fileFormatForVersion(QString::fromStdString(version));
}

QImage GetClipboardPicture(int /*format: the clipboard serves its one picture*/) {
    // Attempts follow each other without a pause; a thrown error and a null image each count as
    // one failed attempt.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        try {
            QImage picture = spreadsheet::clipboard().image();
            if (!picture.isNull()) return picture;
        } catch (...) {
            // The clipboard may be busy for a moment: ask again.
        }
    }
    return QImage();
}

void saveCellsActivesheet(spreadsheet::WorkbookDocument& workbook, const QString& fileName) {
    shell::Trap trap(shell::locationLabel("Excel1", "saveCellsActivesheet"));
    std::optional<spreadsheet::Worksheet> sheet;
    int lastRow = 0;
    int lastColumn = 0;
    // Turns an unset sheet into a spreadsheet::Error, rather than dereferencing an empty optional,
    // in the steps after 100.
    auto activeSheet = [&]() -> spreadsheet::Worksheet& {
        if (!sheet) throw spreadsheet::Error("Object variable not set: no active sheet");
        return *sheet;
    };
    trap(100, [&] { sheet = workbook.activeSheet(); });
    trap(102, [&] { lastRow = activeSheet().usedRange().lastRow(); });
    trap(104, [&] { lastColumn = activeSheet().usedRange().lastColumn(); });
    // A used range ending at row 5, column 1 writes nothing: both ends must be past 1.
    if (!(lastRow > 1 && lastColumn > 1)) return;  // 106
    trap(110, [&] { activeSheet().usedRange().copyPicture(); });
    trap(112, [&] {
        const QImage picture = GetClipboardPicture(0);
        if (picture.isNull()) throw spreadsheet::Error("There is no picture on the clipboard");
        // Streamed straight into the file: a tall sheet's picture is tens of
        // megabytes as BMP.
        shell::WriteFileReplacing(fileName, [&](QIODevice& file) { return picture.save(&file, "BMP"); });
    });
}

}  // namespace kelvaron::workbook
