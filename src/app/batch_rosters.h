#pragma once
// What batch does to each roster besides generating it: the team details
// given on the command line fill what the file does not carry, the team
// name comes from the file name when nothing else gives one, a league
// sheet's team gives its roster's output name, and what the reading found
// becomes one line for the user.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "roster/roster.h"

namespace kelvaron::app {

// --team, --season, --organization, --coach, --coach-phone, --coach-email,
// in the order of roster::kRosterBoxes.
struct TeamDetails {
    std::array<std::optional<QString>, 6> boxes;
};

// The options that give TeamDetails, with their box.
struct TeamDetailOption {
    const char* name;  // "--team"
    roster::RosterBox box;
};
inline constexpr std::array<TeamDetailOption, 6> kTeamDetailOptions{{
    {"--team", roster::RosterBox::Team},
    {"--season", roster::RosterBox::Season},
    {"--organization", roster::RosterBox::Organization},
    {"--coach", roster::RosterBox::CoachName},
    {"--coach-phone", roster::RosterBox::CoachPhone},
    {"--coach-email", roster::RosterBox::CoachEmail},
}};

// Fills the boxes of `roster` the file left empty from `details`; when the
// team is still empty, it is the file name without its extension
// (underscores as blanks: "u12_lions.csv" gives "u12 lions"), kept as text.
// Returns what the user is told: 'team name "u12 lions" from the file name'.
QStringList applyTeamDetails(roster::Roster& roster, const TeamDetails& details,
                             const QString& fileName);

// A file name (without extension) for a team's outputs: the team name with
// characters no file name may hold (/ \ : * ? " < > | and controls) as "_",
// no leading dot, at most 100 characters; "team" when nothing is left.
QString outputStemForTeam(const QString& team);

// One line for a roster that has notes or warnings ("kelvaron batch: FILE:
// team name ... ; warning: line 3: ...; warning: ..."), or an empty text.
QString rosterNoticeLine(const QString& label, const QStringList& notes,
                         const QStringList& warnings);

}  // namespace kelvaron::app
