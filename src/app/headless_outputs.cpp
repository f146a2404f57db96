#include "app/headless_outputs.h"

#include <QFile>
#include <span>
#include <utility>
#include <vector>

#include "app/gui_module.h"
#include "app/headless_run.h"
#include "shell/file_helpers.h"

namespace kelvaron::app {

QString reasonOnly(const QString& path, const std::exception& e) {
    QString reason = QString::fromUtf8(e.what());
    const QString prefix = QStringLiteral("Cannot write %1: ").arg(path);
    if (reason.startsWith(prefix)) reason.remove(0, prefix.size());
    return reason;
}

namespace {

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

workbook::GenerationOptions generationOptionsFor(const HeadlessOutputs& outputs) {
    workbook::GenerationOptions options;
    // The picture file is drawn strip by strip as it is encoded; no whole
    // image is needed.
    options.pictureStrips = !outputs.picture.isEmpty();
    return options;
}

std::optional<OutputFailure> writeHeadlessOutputs(const workbook::Generation& generation,
                                                  const roster::Roster& roster,
                                                  const HeadlessOutputs& outputs) {
    MadeFiles files;

    if (!outputs.workbook.isEmpty()) {
        QFile workbookFile(generation.workbookFile);
        if (!workbookFile.open(QIODevice::ReadOnly))
            return OutputFailure{generation.workbookFile, workbookFile.errorString()};
        files.emplace_back(outputs.workbook, workbookFile.readAll());
    }

    // The picture is made while it is written, so it goes before the other
    // files: when it cannot be made, nothing has been written.
    if (needsDrawing(outputs))
        if (auto failed = guiModule().makeDrawnOutputs(generation, roster, outputs, files))
            return failed;

    for (const auto& [path, bytes] : files)
        if (auto error = writeWhole(path, bytes)) return OutputFailure{path, *error};
    return std::nullopt;
}

}  // namespace kelvaron::app
