#pragma once
// The roster the benchmarks measure with: a team, a coach and `players`
// players whose every field is filled and differs from row to row.

#include "roster/roster.h"

namespace kelvaron::bench {

inline roster::Roster rosterOf(int players) {
    roster::Roster roster;
    roster.team = QStringLiteral("Riverside Hawks");
    roster.season = QStringLiteral("2026");
    roster.coachName = QStringLiteral("Rhea Calloway");
    for (int i = 1; i <= players; ++i)
        roster.players.push_back(
            {QStringLiteral("Player %1").arg(i), QStringLiteral("%1/15/2005").arg(1 + i % 12),
             QStringLiteral("555 %1").arg(1000 + i % 9000),
             QStringLiteral("p%1@example.org").arg(i), QStringLiteral("Parent %1").arg(i)});
    return roster;
}

}  // namespace kelvaron::bench
