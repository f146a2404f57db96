#pragma once
// Reading a roster from a JSON or CSV file.
//
// JSON: {"team", "season", "organization",
//        "coach": {"name", "phone", "email"},
//        "players": [{"name", "birthdate", "phone", "email", "parent"}]}
// Every key is optional; a player field may be null. Unknown keys and wrong
// types are errors naming the key.
//
// CSV: a header row with the five column headings ("Player Name",
// "Birthdate", "Phone Number", "Email Address", "Parent Name", in any order),
// then one player a row; RFC 4180 quoting; UTF-8 with or without a
// byte-order mark.

#include <QByteArray>
#include <QString>
#include <stdexcept>

#include "roster/roster.h"

namespace kelvaron::roster {

// A roster file that cannot be used; the description names the place.
class RosterFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The longest text a roster box may hold (one cell of the workbook).
inline constexpr int kMaxBoxLength = 32767;

Roster parseRosterJson(const QByteArray& bytes);
Roster parseRosterCsv(const QByteArray& bytes);

// Reads a .json or .csv roster file (told by its extension). Throws
// RosterFileError naming the reason when it cannot be read or used.
Roster readRosterFile(const QString& path);

// Checks the limits: a box over 32,767 characters or a player field over
// 1,024 is an error naming the player and the field.
void checkRosterLimits(const Roster& roster);

}  // namespace kelvaron::roster
