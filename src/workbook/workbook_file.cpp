#include "workbook/workbook_file.h"

#include <QFile>
#include <QFileInfo>
#include <span>

#include "shell/file_helpers.h"
#include "spreadsheet/biff8.h"
#include "spreadsheet/xlsx_write.h"

namespace kelvaron::workbook {

using spreadsheet::Error;
using spreadsheet::Workbook;

// Reads a 97-2003 workbook file. Throws Error "File not found: <path>" or
// "Not a workbook: <path> (<reason>)".
spreadsheet::Workbook openWorkbookFile(const QString& path) {
    const std::string name = path.toStdString();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) throw Error("File not found: " + name);
    if (info.isDir()) throw Error("Not a workbook: " + name + " (it is a folder)");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Cannot open " + name + ": " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error("Cannot open " + name + ": " + file.errorString().toStdString());
    return openWorkbookBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                       static_cast<std::size_t>(bytes.size())),
                             path);
}

spreadsheet::Workbook openWorkbookBytes(std::span<const std::uint8_t> bytes, const QString& name) {
    const std::string shown = name.toStdString();
    Workbook book;
    try {
        book = spreadsheet::biff8::readWorkbook(bytes);
    } catch (const std::exception& e) {
        std::string reason = e.what();
        const std::string prefix = "Not a workbook: ";
        if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
        throw Error("Not a workbook: " + shown + " (" + reason + ")");
    }
    if (book.sheets().empty()) throw Error("Not a workbook: " + shown + " (it has no sheets)");
    if (book.activeSheet < 0 || book.activeSheet >= static_cast<int>(book.sheets().size()))
        book.activeSheet = 0;
    return book;
}

// Writes the workbook whole to `path`, written beside it and renamed over
// it. Throws Error "Cannot save <path>: <reason>". The file is a scratch
// copy (the user's own files are written from it and synced then), so it is
// not synced to the disk itself: that wait is most of a small roster's save.
void saveWorkbookFile(const spreadsheet::Workbook& book, const QString& path) {
    const std::string name = path.toStdString();
    const std::vector<std::uint8_t> bytes = spreadsheet::biff8::writeWorkbook(book);
    try {
        shell::WriteBytesToFile(bytes, path);
    } catch (const std::exception& e) {
        // "Cannot write <path>: <reason>" from the file helper; keep the reason.
        std::string reason = e.what();
        const std::string prefix = "Cannot write " + name + ": ";
        if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
        throw Error("Cannot save " + name + ": " + reason);
    }
}

void saveWorkbookXlsxFile(const spreadsheet::Workbook& book, const QString& path) {
    const std::string name = path.toStdString();
    std::vector<std::uint8_t> bytes;
    try {
        bytes = spreadsheet::xlsx::writeWorkbook(book);
    } catch (const std::exception& e) {
        throw Error("Cannot save " + name + ": " + e.what());
    }
    try {
        shell::WriteBytesToFile(bytes, path, /*syncToDisk=*/true);
    } catch (const std::exception& e) {
        std::string reason = e.what();
        const std::string prefix = "Cannot write " + name + ": ";
        if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
        throw Error("Cannot save " + name + ": " + reason);
    }
}

void saveWorkbookFileAsXlsx(const QString& workbookFile, const QString& xlsxFile) {
    saveWorkbookXlsxFile(openWorkbookFile(workbookFile), xlsxFile);
}

}  // namespace kelvaron::workbook
