#pragma once
// The roster files under tests/fixtures/roster/ and the dates they hold, as
// the reader writes them (this system's short date).

#include <QDate>
#include <QString>

#include "roster/example_roster.h"

namespace kelvaron::test {

inline QString rosterFixture(const char* name) {
    return QStringLiteral(KELVARON_SOURCE_DIR "/tests/fixtures/roster/") + QLatin1String(name);
}

inline QString shortDate(int year, int month, int day) {
    return roster::shortDateText(QDate(year, month, day));
}

}  // namespace kelvaron::test
