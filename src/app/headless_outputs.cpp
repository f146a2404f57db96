/*
 * Writes a headless run's chosen outputs as one set: the workbook, then the PDF, then the picture
 * are each added to a shell::FileSet, and a single commit puts them in place. `making` tracks
 * which output is being made, so an exception that does not name its file is still reported
 * against the right one. A shell::FileWriteError brings its own file and reason, std::bad_alloc is
 * passed on to the caller, and any other std::exception becomes a failure for `making`.
 */
#include "app/headless_outputs.h"

#include <QByteArray>
#include <exception>
#include <new>
#include <span>

#include "shell/file_writing.h"
#include "spreadsheet/biff8.h"
#include "spreadsheet/model.h"
#include "spreadsheet/xlsx_write.h"

namespace kelvaron::app {

namespace {

// A failure's reason without the file's name: the caller names the file.
QString reasonOnly(const QString& path, const std::exception& e) {
    // For path "/tmp/a.pdf" and the message "Cannot write /tmp/a.pdf: disk full", the reason
    // becomes "disk full"; any message without that exact prefix is kept whole.
    QString reason = QString::fromUtf8(e.what());
    const QString prefix = QStringLiteral("Cannot write %1: ").arg(path);
    if (reason.startsWith(prefix)) reason.remove(0, prefix.size());
    return reason;
}

// The match ignores case, so "Roster.XLSX" takes the xlsx writer; every other name, ".xls"
// included, takes the BIFF8 writer.
bool isXlsxFileName(const QString& path) {
    return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}

// The span views the array's bytes without copying them, so it is valid only while `bytes` lives;
// at the PDF's add call that is the end of the full expression holding the temporary array.
std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                     static_cast<std::size_t>(bytes.size()));
}

}  // namespace

std::optional<OutputFailure> writeHeadlessOutputs(const workbook::Generation& generation,
                                                  const workbook::SheetPicture& picture,
                                                  const roster::Roster& roster,
                                                  const HeadlessOutputs& outputs) {
    shell::FileSet files;
    // The output being made, for a failure that does not name its file.
    QString making;
    try {
        if (!outputs.workbook.isEmpty()) {
            making = outputs.workbook;
            // Thrown rather than returned, so the reason reaches the caller through the last
            // handler, attributed to the workbook's file.
            if (!generation.workbook) throw spreadsheet::Error("the workbook was not filled");
            files.add(outputs.workbook,
                      isXlsxFileName(outputs.workbook)
                          ? spreadsheet::xlsx::writeWorkbook(*generation.workbook)
                          : spreadsheet::biff8::writeWorkbook(*generation.workbook),
                      /*syncToDisk=*/true);
        }
        if (!outputs.pdf.isEmpty()) {
            making = outputs.pdf;
            // The team name is trimmed, so "  Hawks " titles the PDF "Hawks", and a name of spaces
            // alone gives "Team roster".
            const QString title = roster.team.trimmed().isEmpty() ? QStringLiteral("Team roster")
                                                                  : roster.team.trimmed();
            files.add(outputs.pdf, bytesOf(workbook::generationPdf(generation, title)),
                      /*syncToDisk=*/true);
        }
        if (!outputs.picture.isEmpty()) {
            making = outputs.picture;
            // An empty picture returns before commit is reached.
            if (!picture)
                return OutputFailure{
                    outputs.picture,
                    QStringLiteral("the sheet has no picture (the roster is empty)")};
            workbook::writePictureFile(files, outputs.picture, *picture);
        }
        files.commit();
    } catch (const shell::FileWriteError& e) {
        return OutputFailure{e.file(), QString::fromStdString(e.reason())};
    } catch (const std::bad_alloc&) {
        // This handler must come before the std::exception one, or running out of memory would be
        // turned into a failure for one file.
        throw;  // the command says it once, for the whole run
    } catch (const std::exception& e) {
        return OutputFailure{making, reasonOnly(making, e)};
    }
    return std::nullopt;
}

}  // namespace kelvaron::app
