#pragma once
// Reading the worksheets of an Office Open XML workbook (.xlsx) into
// the engine's model, for the roster reader: cell values (shared and inline
// strings, numbers, booleans, errors, formulas' shown results, ISO dates),
// each number's format (so dates are told by it), the 1904 date system and
// merged blocks. The archive is opened with libzip, the XML read with
// QXmlStreamReader (no document type declarations: a part with one is
// refused, so no entity can grow it).
//
// Limits, so a hostile file cannot take the machine: at most 10,000 archive
// entries; a part read is at most 64 MB unpacked and all parts read together
// at most 128 MB, counted as they unpack (the sizes the archive claims are
// not trusted); at most 1,000,000 cells in all sheets and 1,000,000 shared
// strings. Cells
// past row 65,536 or column IV (256) are left out, with a warning.

#include <QByteArray>
#include <QStringList>

#include "spreadsheet/model.h"

namespace kelvaron::roster {

inline constexpr int kMaxXlsxEntries = 10'000;
inline constexpr qint64 kMaxXlsxPartBytes = 64LL * 1024 * 1024;
inline constexpr qint64 kMaxXlsxTotalBytes = 128LL * 1024 * 1024;
inline constexpr int kMaxXlsxCells = 1'000'000;
inline constexpr int kMaxXlsxSharedStrings = 1'000'000;

// True when the bytes start as a zip archive does.
bool looksLikeZip(const QByteArray& bytes);

// The .xlsx's worksheets with their names, in the workbook's order (chart
// sheets left out), so the roster reader chooses among them as it does for
// a 97-2003 workbook. Throws RosterFileError naming the reason (not a zip
// archive, no worksheet, a limit passed, damaged XML with its part and
// line). `warnings` receives what was left out.
spreadsheet::Workbook readXlsxWorkbook(const QByteArray& bytes, QStringList& warnings);

}  // namespace kelvaron::roster
