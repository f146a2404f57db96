#pragma once
// The scratch files of a generation, all in the folder the caller gives:
// the template ("template.xlt") and the generated workbook
// ("<8 digits>dorvik.xls").

#include <QString>
#include <cstdint>
#include <functional>

namespace kelvaron::workbook {

// The temporary folder: TEMP (or temp), else TMPDIR, else the platform's
// temporary folder. The value is used unchanged (no separator added or cut).
QString temporaryFolder();

QString templateFileName(const QString& folder);  // folder + "/template.xlt"

// A source of random numbers in [0, 1); by default a generator seeded once
// from the system's entropy source. Each defaultRandomFraction() has a
// generator of its own, so generations on several threads share none.
using RandomFraction = std::function<double()>;
RandomFraction defaultRandomFraction();

// The name part of a workbook: eight digits 1 to 9 followed by "dorvik".
QString randomWorkbookStem(const RandomFraction& random);

// Creates a new empty workbook file folder + "/" + stem + ".xls" that no
// file had before (created exclusively, never through a planted link) and
// returns its full name. Draws new names while a name is taken; throws
// after 1000 taken names or when the folder cannot be written.
QString createWorkbookFile(const QString& folder,
                           const RandomFraction& random = defaultRandomFraction());

}  // namespace kelvaron::workbook
