#pragma once
// Reading players from a 97-2003 workbook (.xls). A roster workbook Kelvaron
// wrote reads back whole: the six boxes and every numbered player, its
// sections found by their labels and headings wherever the rows stand, so a
// template that grew with a long roster reads back too. Any other workbook
// is read from the first sheet that holds a recognised name heading, from
// that heading row on, as a CSV file would be.

#include <QByteArray>

#include "roster/roster_files.h"

namespace kelvaron::roster {

// Throws RosterFileError when the bytes are no readable workbook or hold no
// players.
RosterImport readRosterWorkbook(const QByteArray& bytes);

}  // namespace kelvaron::roster
