#pragma once
// Reading a roster from the files coaches have: our JSON roster, CSV and
// similar text, 97-2003 workbooks (.xls) and .xlsx workbooks. One entry
// point for the window, `generate --roster` and `batch`: readRosterFile.
//
// JSON (told by the .json extension), strict:
//   {"team", "season", "organization",
//    "coach": {"name", "phone", "email"},
//    "players": [{"name", "birthdate", "phone", "email", "parent"}]}
// Every key is optional; a player field may be null. Unknown keys and wrong
// types are errors naming the key.
//
// Text (CSV): comma-, semicolon- or tab-separated, the separator that gives
// the heading line the most recognised headings; UTF-8 with or without a
// byte-order mark, UTF-16 with one, otherwise Windows-1252; RFC 4180
// quoting; blank lines skipped. Headings are recognised ignoring case,
// blanks and punctuation (heading_names.cpp has the list); other columns are
// left out and named in the summary. Birth dates are put in the short date
// form (date_normalising.h).
//
// Workbooks (.xls and .xlsx, told by their content; xlsx_workbook.h reads
// an .xlsx): a roster workbook Kelvaron wrote
// reads back whole (the six boxes and every player); any other workbook is
// read from the first sheet that holds a recognised name heading, from that
// heading row on, the same way as text.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <stdexcept>

#include "roster/heading_names.h"
#include "roster/import_summary.h"
#include "roster/roster.h"

namespace kelvaron::roster {

// A roster file that cannot be used; the description names the place.
class RosterFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The file has no column of player names: the reason, and the first row's
// columns for matching them by hand.
class UnmatchedColumnsError : public RosterFileError {
  public:
    UnmatchedColumnsError(const std::string& what, ColumnPreview preview)
        : RosterFileError(what), preview(std::move(preview)) {}
    ColumnPreview preview;
};

// How a file is read besides what it holds.
struct ReadOptions {
    // A column whose text each player's entry in RosterImport::groups takes
    // (CSV and workbooks only; a league sheet's team column).
    QString splitColumn;
    // Targets chosen by hand for the file's columns (CSV and workbooks).
    ColumnChoices columns;
    // Today's date: a birth date after it is a typo, and its year completes
    // two-digit years.
    QDate today = QDate::currentDate();
};

// The longest text a roster box may hold (one cell of the workbook).
inline constexpr int kMaxBoxLength = 32767;
// The largest roster file read; a larger one is refused unread, and a roster
// read from a pipe or a device is refused once it grows past it.
inline constexpr qint64 kMaxRosterFileBytes = 64 * 1024 * 1024;
// The most players the roster sheet holds: its player table grows down to
// the last row of the sheet (65,536) with the rows below the table (the
// spacer, the staff section and the count) moved along. Readers stop at the
// first player past it.
inline constexpr int kMaxPlayers = 65516;
// "more than 65,516 players; the sheet holds at most 65,516"
QString tooManyPlayersMessage();

// A roster read from a file, and what the reading found.
struct RosterImport {
    Roster roster;
    ImportSummary summary;
    // Read with a column to split by: each player's text in it and the line
    // or row it stands on ("line 5"), in the order of the players.
    QStringList groups;
    QStringList places;
    // The columns read, with their first rows (CSV and other workbooks).
    ColumnPreview preview;
};

// Reads the roster file at `path`. Throws RosterFileError naming the reason
// when it cannot be read or used: nothing of it is used then.
RosterImport readRosterFile(const QString& path, const ReadOptions& options = {});

// The bytes of the roster file at `path`, for reading them more than once
// (with other columns). Throws RosterFileError when the file cannot be read
// or is larger than a roster file can be.
QByteArray readRosterFileBytes(const QString& path);

// The same for the bytes of a file; `fileName` tells JSON by its extension.
RosterImport readRosterBytes(const QByteArray& bytes, const QString& fileName,
                             const ReadOptions& options = {});

// A league sheet split into one roster per team: the players of each text
// of the column read with readRosterFile(path, column), in the order the
// teams first appear, the team box holding the text. Players with nothing
// in the column are left out, each with a warning in `warnings`.
struct TeamRoster {
    QString team;  // as the file writes it
    Roster roster;
};
std::vector<TeamRoster> splitByGroup(const RosterImport& import, const QString& column,
                                     QStringList& warnings);

// The strict JSON roster, read through Qt's JSON document, which names
// every fault.
Roster parseRosterJson(const QByteArray& bytes);

// Text from a file stays text: a value typed input would take as a formula
// (it starts with "=") is given a leading apostrophe, which the workbook's
// filling takes as "the rest is text" (as a spreadsheet does with typed
// input). Every text the readers return is marked so; typed input in the
// window is not, and keeps making formulas.
QString textKeptAsText(const QString& text);

// Checks the limits: a box over 32,767 characters or a player field over
// 1,024 is an error naming the player and the field.
void checkRosterLimits(const Roster& roster);

}  // namespace kelvaron::roster
