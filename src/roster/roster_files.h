#pragma once
// Reading a roster from the files coaches have: our JSON roster, CSV and
// similar text, and 97-2003 workbooks (.xls). One entry point for the
// window, `generate --roster` and `batch`: readRosterFile.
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
// Workbooks (.xls, told by their content): a roster workbook Kelvaron wrote
// reads back whole (the six boxes and every player); any other workbook is
// read from the first sheet that holds a recognised name heading, from that
// heading row on, the same way as text.

#include <QByteArray>
#include <QString>
#include <stdexcept>

#include "roster/import_summary.h"
#include "roster/roster.h"

namespace kelvaron::roster {

// A roster file that cannot be used; the description names the place.
class RosterFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The longest text a roster box may hold (one cell of the workbook).
inline constexpr int kMaxBoxLength = 32767;
// The largest roster file read; a larger one is refused unread.
inline constexpr qint64 kMaxRosterFileBytes = 64 * 1024 * 1024;

// A roster read from a file, and what the reading found.
struct RosterImport {
    Roster roster;
    ImportSummary summary;
};

// Reads the roster file at `path`. Throws RosterFileError naming the reason
// when it cannot be read or used: nothing of it is used then.
RosterImport readRosterFile(const QString& path);

// The same for the bytes of a file; `fileName` tells JSON by its extension.
RosterImport readRosterBytes(const QByteArray& bytes, const QString& fileName);

// The strict JSON roster, read through Qt's JSON document, which names
// every fault.
Roster parseRosterJson(const QByteArray& bytes);

// Checks the limits: a box over 32,767 characters or a player field over
// 1,024 is an error naming the player and the field.
void checkRosterLimits(const Roster& roster);

}  // namespace kelvaron::roster
