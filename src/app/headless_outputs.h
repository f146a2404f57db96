#pragma once
// The files a headless run writes from one generation: the workbook, the
// sheet picture and the printed PDF, any mix of them. Shared by the
// commands that generate without a window.

#include <QByteArray>
#include <QString>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "roster/roster.h"
#include "workbook/generation.h"

namespace kelvaron::app {

struct HeadlessOutputs {
    QString workbook;  // .xls
    QString picture;   // .png or .bmp
    QString pdf;       // .pdf
    bool any() const { return !workbook.isEmpty() || !picture.isEmpty() || !pdf.isEmpty(); }
};

// What the generation has to make for these outputs: the one place that
// decides whether the picture is drawn.
workbook::GenerationOptions generationOptionsFor(const HeadlessOutputs& outputs);

struct OutputFailure {
    QString file;
    QString reason;
};

// Makes every output asked for from a generation that succeeded (the
// picture encoded by its file's extension, the PDF printed from the saved
// workbook and titled with the team name), then writes each file whole or
// not at all. Nothing is written when one cannot be made; the first
// failure comes back.
std::optional<OutputFailure> writeHeadlessOutputs(const workbook::Generation& generation,
                                                  const roster::Roster& roster,
                                                  const HeadlessOutputs& outputs);

// A failure's reason without the file's name: the caller names the file.
QString reasonOnly(const QString& path, const std::exception& e);

// Files made in memory, to be written once all of them could be made.
using MadeFiles = std::vector<std::pair<QString, QByteArray>>;

// The drawn outputs of writeHeadlessOutputs (with Qt Gui, in the drawing
// module): the PDF added to `files`, then the picture file written. The
// first failure comes back.
std::optional<OutputFailure> makeDrawnOutputs(const workbook::Generation& generation,
                                              const roster::Roster& roster,
                                              const HeadlessOutputs& outputs, MadeFiles& files);

}  // namespace kelvaron::app
