/*
 * Turns a roster workbook file into paper output. Each entry point opens the workbook and picks
 * its active sheet with activeSheetOf, then hands both to the spreadsheet renderer: sheetToPdf for
 * PDF bytes, or layOutPages and then printPages for a device. saveWorkbookPdf writes the PDF
 * synced to disk and rewords a write failure as "Cannot save". workbookTeamName reads one cell's
 * text and turns every failure into an empty name.
 */
#include "workbook/roster_pdf.h"

#include "shell/file_helpers.h"
#include "spreadsheet/render_page.h"
#include "workbook/workbook_file.h"

namespace kelvaron::workbook {

namespace {

const spreadsheet::Sheet& activeSheetOf(const spreadsheet::Workbook& book) {
    // An activeSheet of -1, or one equal to the sheet count, selects sheet 0 rather than failing.
    const int index =
        book.activeSheet >= 0 && book.activeSheet < static_cast<int>(book.sheets().size())
            ? book.activeSheet
            : 0;
    return book.sheets().at(static_cast<std::size_t>(index));
}

}  // namespace

QByteArray workbookPdf(const QString& workbookFile, const QString& title,
                       const std::optional<QPageSize>& paper) {
    return workbookPdf(openWorkbookFile(workbookFile), title, paper);
}

QByteArray workbookPdf(const spreadsheet::Workbook& book, const QString& title,
                       const std::optional<QPageSize>& paper) {
    return spreadsheet::sheetToPdf(book, activeSheetOf(book), title, paper);
}

void saveWorkbookPdf(const QString& workbookFile, const QString& title, const QString& pdfFile,
                     const std::optional<QPageSize>& paper) {
    // Reading and rendering happen before the try, so their errors propagate unchanged instead of
    // being reworded as save failures.
    const QByteArray pdf = workbookPdf(workbookFile, title, paper);
    try {
        shell::WriteBytesToFile(std::span(reinterpret_cast<const std::uint8_t*>(pdf.constData()),
                                          static_cast<std::size_t>(pdf.size())),
                                pdfFile, /*syncToDisk=*/true);
    } catch (const std::exception& e) {
        QString reason = QString::fromUtf8(e.what());
        const QString prefix = QStringLiteral("Cannot write %1: ").arg(pdfFile);
        if (reason.startsWith(prefix)) reason.remove(0, prefix.size());
        throw spreadsheet::Error("Cannot save " + pdfFile.toStdString() + ": " +
                                 reason.toStdString());
    }
}

void printWorkbook(const QString& workbookFile, QPagedPaintDevice& device) {
    const spreadsheet::Workbook book = openWorkbookFile(workbookFile);
    const spreadsheet::Sheet& sheet = activeSheetOf(book);
    // Paper size and orientation come from the device, as set in the print dialog, and replace the
    // workbook's own paper in the layout.
    const QPageLayout chosen = device.pageLayout();
    const spreadsheet::Paper paper{chosen.pageSize(), chosen.orientation()};
    spreadsheet::printPages(book, sheet, spreadsheet::layOutPages(book, sheet, paper), device);
}

QString workbookTeamName(const QString& workbookFile) {
    try {
        const spreadsheet::Workbook book = openWorkbookFile(workbookFile);
        // The header calls this cell D3. A missing cell or a non-text value, such as a number,
        // gives an empty name.
        const spreadsheet::Cell* cell = activeSheetOf(book).find(2, 3);
        if (cell == nullptr || cell->value.kind != spreadsheet::Value::Kind::Text) return {};
        return QString::fromStdString(cell->value.text).trimmed();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace kelvaron::workbook
