#pragma once
// The example team: the roster "Load Sample/Example Data" brings in, with
// birth dates counted back from the current year.

#include <QDate>
#include <QString>

#include "roster/roster.h"

namespace kelvaron::roster {

// This system's short date format, as its pattern and as the text of a date:
// the system locale's short date (US English for the C locale) with a
// four-digit year. Its order and separator are those the spreadsheet engine's
// typed input takes from the system locale.
QString shortDateText(const QDate& date);
QString shortDateFormat();

// The birth date of an example player: `yearsBefore` whole years before
// (month, day) of `currentYear`, in the short date format.
QString exampleBirthdate(int currentYear, int yearsBefore, int month, int day);

// A cell the sample command counts as blank: null, empty text, only blanks,
// or text that is a number equal to zero ("0", "0.0", " -0 ", "0e3"). Text
// that merely starts with a digit ("0abc", "0 km") or is no number at all
// ("abc") holds data and is not blank, so the sweep never removes a typed name.
bool isBlankCell(const FieldValue& value);

// A player every field of which is blank (see isBlankCell).
bool isBlankPlayer(const Player& player);

// The example team's six boxes and its three players for `currentYear`.
Roster exampleRoster(int currentYear);

// Puts the example team into `roster`: its six boxes replace the roster's,
// blank players are swept away and the three example players are appended.
void applyExampleRoster(Roster& roster, int currentYear);

}  // namespace kelvaron::roster
