#pragma once
// The files a headless run writes from one generation: the workbook, the
// sheet picture and the printed PDF, any mix of them. Shared by the
// commands that generate without a window.

#include <QString>
#include <optional>

#include "roster/roster.h"
#include "workbook/generation.h"
#include "workbook/picture_generation.h"

namespace kelvaron::app {

struct HeadlessOutputs {
    QString workbook;  // .xls or .xlsx, by its extension
    QString picture;   // .png or .bmp
    QString pdf;       // .pdf
    bool any() const { return !workbook.isEmpty() || !picture.isEmpty() || !pdf.isEmpty(); }
};

struct OutputFailure {
    QString file;
    QString reason;
};

// Makes every output asked for from a generation that succeeded (the
// picture from its layout, encoded by its file's extension; the PDF printed
// from the filled workbook and titled with the team name), each written
// whole beside its target first; then puts them all in place. Every output
// is written or none is: when one cannot be made or placed, those already
// placed are taken back (a new file removed, a replaced one restored). The
// first failure comes back.
std::optional<OutputFailure> writeHeadlessOutputs(const workbook::Generation& generation,
                                                  const workbook::SheetPicture& picture,
                                                  const roster::Roster& roster,
                                                  const HeadlessOutputs& outputs);

}  // namespace kelvaron::app
