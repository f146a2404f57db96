#pragma once
// The roster files under tests/fixtures/roster/ and the dates they hold, as
// the reader writes them (this system's short date); players as their five
// fields, and what a reader's refusal says.

#include <QDate>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "roster/example_roster.h"
#include "roster/roster.h"
#include "roster/roster_files.h"

namespace kelvaron::test {

inline QString rosterFixture(const char* name) {
    return QStringLiteral(KELVARON_SOURCE_DIR "/tests/fixtures/roster/") + QLatin1String(name);
}

inline QString shortDate(int year, int month, int day) {
    return roster::shortDateText(QDate(year, month, day));
}

using Fields = std::array<QString, 5>;

// Each player's five fields, a null one as "<null>".
inline std::vector<Fields> fieldsOf(const roster::Roster& roster) {
    std::vector<Fields> out;
    for (const roster::Player& player : roster.players) {
        Fields fields;
        for (int f = 0; f < 5; ++f) fields[f] = player.field(f).value_or(QStringLiteral("<null>"));
        out.push_back(fields);
    }
    return out;
}

// The description of the RosterFileError `read` throws; "" when it accepts.
template <class Read>
std::string refusal(Read&& read) {
    try {
        read();
    } catch (const roster::RosterFileError& e) {
        return e.what();
    }
    return {};
}

}  // namespace kelvaron::test
