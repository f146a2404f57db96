// What batch does to a roster besides generating it: team details fill what
// the file left empty, the file name gives a missing team name, a team
// gives a safe output name, and the notices make one line.

#include "app/batch_rosters.h"

#include <gtest/gtest.h>

using namespace kelvaron;

namespace {

TEST(BatchRosters, DetailsFillOnlyWhatTheFileLeftEmpty) {
    app::TeamDetails details;
    details.boxes[1] = "2026";
    details.boxes[3] = "Rhea";
    roster::Roster roster;
    roster.coachName = "From the file";
    EXPECT_EQ(app::applyTeamDetails(roster, details, "in/u12_lions.2026.csv"),
              QStringList{"team name \"u12 lions.2026\" from the file name"});
    EXPECT_EQ(roster.team, "u12 lions.2026");
    EXPECT_EQ(roster.season, "2026");
    EXPECT_EQ(roster.coachName, "From the file");

    details.boxes[0] = "=Typed";  // typed on the command line: as typed
    roster::Roster other;
    EXPECT_TRUE(app::applyTeamDetails(other, details, "x.csv").isEmpty());
    EXPECT_EQ(other.team, "=Typed");
    roster::Roster fromName;
    app::applyTeamDetails(fromName, {}, "=1+1.csv");  // from a file: text
    EXPECT_EQ(fromName.team, "'=1+1");
}

TEST(BatchRosters, TeamNamesBecomeSafeFileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"U12 Lions", "U12 Lions"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"..", "_."},
        {"  ", "team"},
        {"Zoë\tÅ", "Zoë Å"},
    };
    for (const auto& [team, stem] : cases) EXPECT_EQ(app::outputStemForTeam(team), stem) << team;
    EXPECT_EQ(app::outputStemForTeam(QString(300, 'x')).size(), 100);
}

TEST(BatchRosters, NoticesMakeOneLineOrNone) {
    EXPECT_EQ(app::rosterNoticeLine("a.csv", {}, {}), "");
    EXPECT_EQ(app::rosterNoticeLine("a.csv", {"team name \"a\" from the file name"},
                                    {"line 3: x", "line 4: y"}),
              "kelvaron batch: a.csv: team name \"a\" from the file name; warning: line 3: x; "
              "warning: line 4: y");
}

}  // namespace
