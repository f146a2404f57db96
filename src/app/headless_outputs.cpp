#include "app/headless_outputs.h"

#include <QByteArray>
#include <QFile>
#include <span>
#include <utility>
#include <vector>

#include "shell/file_helpers.h"
#include "spreadsheet/model.h"
#include "spreadsheet/render.h"
#include "spreadsheet/xlsx_write.h"

namespace kelvaron::app {

QString reasonOnly(const QString& path, const std::exception& e) {
    QString reason = QString::fromUtf8(e.what());
    const QString prefix = QStringLiteral("Cannot write %1: ").arg(path);
    if (reason.startsWith(prefix)) reason.remove(0, prefix.size());
    return reason;
}

namespace {

bool isXlsxFileName(const QString& path) {
    return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}

// Writes bytes to `path` whole or not at all, synced to the disk; the
// reason when it fails.
std::optional<QString> writeWhole(const QString& path, const QByteArray& bytes) {
    try {
        shell::WriteBytesToFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size())),
                                path, /*syncToDisk=*/true);
    } catch (const std::exception& e) {
        return reasonOnly(path, e);
    }
    return std::nullopt;
}

}  // namespace

std::optional<OutputFailure> writeHeadlessOutputs(const workbook::Generation& generation,
                                                  const workbook::SheetPicture& picture,
                                                  const roster::Roster& roster,
                                                  const HeadlessOutputs& outputs) {
    // Files made in memory, written once all of them could be made.
    std::vector<std::pair<QString, QByteArray>> files;

    if (!outputs.workbook.isEmpty() && isXlsxFileName(outputs.workbook)) {
        // The .xlsx is written from the workbook the .xls was saved from.
        try {
            if (!generation.workbook) throw spreadsheet::Error("the workbook was not saved");
            const std::vector<std::uint8_t> bytes =
                spreadsheet::xlsx::writeWorkbook(*generation.workbook);
            files.emplace_back(outputs.workbook,
                               QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<qsizetype>(bytes.size())));
        } catch (const std::exception& e) {
            return OutputFailure{outputs.workbook, QString::fromUtf8(e.what())};
        }
    } else if (!outputs.workbook.isEmpty()) {
        QFile workbookFile(generation.workbookFile);
        if (!workbookFile.open(QIODevice::ReadOnly))
            return OutputFailure{generation.workbookFile, workbookFile.errorString()};
        files.emplace_back(outputs.workbook, workbookFile.readAll());
    }

    if (!outputs.pdf.isEmpty()) {
        const QString title =
            roster.team.trimmed().isEmpty() ? QStringLiteral("Team roster") : roster.team.trimmed();
        try {
            files.emplace_back(outputs.pdf, workbook::generationPdf(generation, title));
        } catch (const std::exception& e) {
            return OutputFailure{outputs.pdf, QString::fromUtf8(e.what())};
        }
    }

    if (!outputs.picture.isEmpty()) {
        if (!picture)
            return OutputFailure{outputs.picture,
                                 QStringLiteral("the sheet has no picture (the roster is empty)")};
        try {
            workbook::writePictureFile(outputs.picture, *picture);
        } catch (const std::exception& e) {
            return OutputFailure{outputs.picture, reasonOnly(outputs.picture, e)};
        }
    }

    for (const auto& [path, bytes] : files)
        if (auto error = writeWhole(path, bytes)) return OutputFailure{path, *error};
    return std::nullopt;
}

}  // namespace kelvaron::app
