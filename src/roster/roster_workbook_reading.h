#pragma once
// Reading players from a 97-2003 workbook (.xls). A roster workbook Kelvaron
// wrote reads back whole: the six boxes and every numbered player, its
// sections found by their labels and headings wherever the rows stand, so a
// template that grew with a long roster reads back too. Any other workbook
// is read from the first sheet that holds a recognised name heading, from
// that heading row on, as a CSV file would be.

#include <QByteArray>

#include "roster/roster_files.h"
#include "spreadsheet/model.h"

namespace kelvaron::roster {

// Throws RosterFileError when the bytes are no readable workbook or hold no
// players.
// `options` as for readRosterFile.
RosterImport readRosterWorkbook(const QByteArray& bytes, const ReadOptions& options = {});

// The same for an .xlsx workbook (xlsx_workbook.h).
RosterImport readRosterXlsx(const QByteArray& bytes, const ReadOptions& options = {});

// The players of a workbook already read; `kind` names it in the summary
// ("a workbook", "an .xlsx workbook"). A heading row with merged blocks over
// a second heading row ("Parent" over "Name" and "Email") reads as one row
// of joined headings ("Parent Name", "Parent Email").
RosterImport readRosterBook(const spreadsheet::Workbook& book, const QString& kind,
                            const ReadOptions& options = {});

}  // namespace kelvaron::roster
