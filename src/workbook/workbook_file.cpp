#include "workbook/workbook_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <span>

#include "spreadsheet/biff8.h"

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
    Workbook book;
    try {
        book = spreadsheet::biff8::readWorkbook(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                      static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception& e) {
        std::string reason = e.what();
        const std::string prefix = "Not a workbook: ";
        if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
        throw Error("Not a workbook: " + name + " (" + reason + ")");
    }
    if (book.sheets().empty()) throw Error("Not a workbook: " + name + " (it has no sheets)");
    if (book.activeSheet < 0 || book.activeSheet >= static_cast<int>(book.sheets().size()))
        book.activeSheet = 0;
    return book;
}

// Writes the workbook whole to `path`, written beside it and renamed over
// it. Throws Error "Cannot save <path>: <reason>".
void saveWorkbookFile(const spreadsheet::Workbook& book, const QString& path) {
    const std::string name = path.toStdString();
    const std::vector<std::uint8_t> bytes = spreadsheet::biff8::writeWorkbook(book);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error("Cannot save " + name + ": " + file.errorString().toStdString());
    const auto size = static_cast<qint64>(bytes.size());
    // Flushed before the commit: a failed flush of a small file is otherwise
    // missed and an empty file would take the workbook's place.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush() ||
        !file.commit())
        throw Error("Cannot save " + name + ": " + file.errorString().toStdString());
}

}  // namespace kelvaron::workbook
