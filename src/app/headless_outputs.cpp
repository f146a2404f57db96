#include "app/headless_outputs.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <span>
#include <utility>
#include <vector>

#include "shell/file_helpers.h"
#include "workbook/roster_pdf.h"

namespace kelvaron::app {

namespace {

// Writes bytes to `path` whole or not at all, synced to the disk; the
// reason when it fails.
std::optional<QString> writeWhole(const QString& path, const QByteArray& bytes) {
    try {
        shell::WriteBytesToFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size())),
                                path, /*syncToDisk=*/true);
    } catch (const std::exception& e) {
        // The caller names the file already: keep the reason only.
        QString reason = QString::fromUtf8(e.what());
        const QString prefix = QStringLiteral("Cannot write %1: ").arg(path);
        if (reason.startsWith(prefix)) reason.remove(0, prefix.size());
        return reason;
    }
    return std::nullopt;
}

}  // namespace

workbook::GenerationOptions generationOptionsFor(const HeadlessOutputs& outputs) {
    workbook::GenerationOptions options;
    options.picture = !outputs.picture.isEmpty();
    return options;
}

std::optional<OutputFailure> writeHeadlessOutputs(const workbook::Generation& generation,
                                                  const roster::Roster& roster,
                                                  const HeadlessOutputs& outputs) {
    std::vector<std::pair<QString, QByteArray>> files;

    if (!outputs.workbook.isEmpty()) {
        QFile workbookFile(generation.workbookFile);
        if (!workbookFile.open(QIODevice::ReadOnly))
            return OutputFailure{generation.workbookFile, workbookFile.errorString()};
        files.emplace_back(outputs.workbook, workbookFile.readAll());
    }

    if (!outputs.picture.isEmpty()) {
        if (generation.picture.isNull())
            return OutputFailure{outputs.picture,
                                 QStringLiteral("the sheet has no picture (the roster is empty)")};
        QByteArray pictureBytes;
        QBuffer buffer(&pictureBytes);
        buffer.open(QIODevice::WriteOnly);
        const QByteArray format = QFileInfo(outputs.picture).suffix().toUpper().toLatin1();
        // PNG at a light compression: several times faster to write than the
        // default level, for a file only slightly larger.
        if (!generation.picture.save(&buffer, format.constData(), format == "PNG" ? 80 : -1))
            return OutputFailure{outputs.picture,
                                 QStringLiteral("the picture could not be encoded")};
        files.emplace_back(outputs.picture, pictureBytes);
    }

    if (!outputs.pdf.isEmpty()) {
        const QString title =
            roster.team.trimmed().isEmpty() ? QStringLiteral("Team roster") : roster.team.trimmed();
        try {
            files.emplace_back(outputs.pdf, workbook::workbookPdf(generation.workbookFile, title));
        } catch (const std::exception& e) {
            return OutputFailure{outputs.pdf, QString::fromUtf8(e.what())};
        }
    }

    for (const auto& [path, bytes] : files)
        if (auto error = writeWhole(path, bytes)) return OutputFailure{path, *error};
    return std::nullopt;
}

}  // namespace kelvaron::app
