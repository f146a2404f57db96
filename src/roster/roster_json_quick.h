#pragma once
// A quick way through the JSON roster for the files it usually is: one
// object with the team boxes as strings, "coach" as an object of strings and
// "players" as an array of objects whose five keys hold strings or null. It
// reads the bytes once, straight into the roster, where Qt's parser builds a
// document first (about four times the work for a long roster).
//
// Anything else (a key it does not know, a key twice, another type, a byte
// order mark, a number, a string that is not plain UTF-8, malformed JSON)
// gives nullopt, and the caller reads the file with Qt's parser, which
// reports the fault. What it accepts, it reads as parseRosterJson does
// without it.

#include <QByteArray>
#include <optional>

#include "roster/roster.h"

namespace kelvaron::roster {

std::optional<Roster> quickRosterJson(const QByteArray& bytes);

}  // namespace kelvaron::roster
