#pragma once
// Reading a roster from a JSON or CSV file for the headless command.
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

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include "roster/player_table.h"
#include "roster/roster_window.h"

namespace kelvaron::workbook {

// A roster input that cannot be used; the description names the place.
class RosterInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The longest text a roster box may hold (one cell of the workbook).
inline constexpr int kMaxBoxLength = 32767;

struct RosterInput {
    // Box texts by box index (0, 1, 2, 13, 14, 15).
    std::array<std::pair<int, QString>, 6> boxes{
        {{0, {}}, {1, {}}, {2, {}}, {13, {}}, {14, {}}, {15, {}}}};
    std::vector<std::array<roster::FieldValue, 5>> players;
};

RosterInput parseRosterJson(const QByteArray& bytes);
RosterInput parseRosterCsv(const QByteArray& bytes);

// Checks the limits: a box over 32,767 characters or a player field over
// 1,024 is an error naming the player and the field.
void checkRosterLimits(const RosterInput& input);

// Puts the roster into the window's boxes and a fresh player table.
void applyRoster(const RosterInput& input, roster::RosterWindow& window);

}  // namespace kelvaron::workbook
