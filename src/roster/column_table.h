#pragma once
// Players from a table of text under a heading row, the same for a CSV file
// and for a sheet of someone else's workbook: the heading row is the first
// row holding a recognised name heading; each recognised column fills its
// field, a first and a last name are joined, the rest is left out; birth
// dates are put in the short date form. The heading row is looked for among
// the first 20 rows that are not blank.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "roster/heading_names.h"
#include "roster/import_summary.h"
#include "roster/roster.h"
#include "roster/roster_files.h"

namespace kelvaron::roster {

struct TableCell {
    QString text;
    // A cell that already holds a date (a workbook's date cell); its text is
    // then not looked at.
    QDate date;
};

struct TableRow {
    int number = 0;  // line or row number, from 1, for messages
    std::vector<TableCell> cells;
};

// How many cells of `row` are recognised headings.
int recognisedHeadingCount(const std::vector<TableCell>& row, const ColumnChoices& choices = {});
// True when one of the cells names the player (a name, first or last name).
bool holdsNameHeading(const std::vector<TableCell>& row, const ColumnChoices& choices = {});

// The headings stand at the top, below a title or two at most: a data row
// further down that happens to read "Player" is no heading row.
inline constexpr std::size_t kHeadingSearchRows = 20;
// The heading row: the first of the first kHeadingSearchRows rows that holds
// a name heading, or nullopt when none does.
std::optional<std::size_t> headingRowOf(const std::vector<TableRow>& rows,
                                        const ColumnChoices& choices = {});

struct TableReading {
    std::vector<Player> players;
    std::vector<ColumnUse> used;
    QStringList ignored;
    QString dates;         // how the birth dates were read (ImportSummary::dates)
    QStringList warnings;  // each naming its line or row
    // With a column to split by: each player's text in it and its place
    // ("line 5"), in the order of `players`.
    QStringList groups;
    QStringList places;
    ColumnPreview preview;
};

// Reads the players of `rows` (blank rows already left out). `place` names
// a row in messages ("line", "row"). `today` tells birth dates in the
// future and completes two-digit years. Throws UnmatchedColumnsError when no
// row holds a name heading (naming the headings of the first row), and
// RosterFileError when there
// are no players under the headings, or when a field is longer than a
// player field holds (naming the row and the column).
//
// Contacts: a parent's, guardian's or emergency contact's phone, e-mail and
// name fill the player's phone, e-mail and parent's name when the file has
// no player column for them. Never silent: a row with more fields than
// headings, a birth date that is no date or in the future, and a birth-date
// order chosen without evidence are warnings naming the row. `separator`,
// when not null, says the rows are text split by it, where an unquoted comma in a name splits it:
// such a row whose birth date reads as a date only with the name joined
// again is read joined (with its warning).
// `splitColumn`, when not empty, is the heading of a column whose text each
// player's entry in `groups` takes (a league sheet's team column); a file
// without it is refused naming its headings.
TableReading readPlayerColumns(const std::vector<TableRow>& rows, const QString& place,
                               const QDate& today, QChar separator = QChar(),
                               const QString& splitColumn = QString(),
                               const ColumnChoices& choices = {});

// The import of a reading: its players and what the summary says of them,
// `source` naming the file. `readerWarnings` (the reader's own, such as an
// unclosed quote) join the reading's, all in the order of their places.
RosterImport importOfReading(TableReading reading, const QString& source,
                             const QStringList& readerWarnings = {});

}  // namespace kelvaron::roster
