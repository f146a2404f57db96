/*
 * Checks that showRoster writes a roster into a fake window and that rosterOf reads the same
 * roster back. The fake logs each call it gets, so the test can compare the exact order of box
 * writes and the single row reset with what it expects.
 */
#include "mainwindow/roster_window.h"

#include <gtest/gtest.h>

#include "fake_roster_window.h"

using namespace kelvaron;
using roster::RosterBox;

namespace {

TEST(RosterWindow, ShowsARosterAndReadsItBack) {
    roster::Roster roster;
    roster.team = "Bears";
    roster.season = "2026";
    roster.coachEmail = "c@d.e";
    // The first player mixes a null field with an empty string, and the second has only a name, so
    // the round trip must keep null and empty apart.
    roster.players = {roster::Player{QString("Ann"), QString("1/2/2010"), std::nullopt, QString(""),
                                     QString("Mom")},
                      roster::Player{QString("Bo"), {}, {}, {}, {}}};
    test::FakeRosterWindow window(test::makePlayers({test::textRow("Old")}));
    window.boxes[RosterBox::Organization] = "Old club";

    mainwindow::showRoster(window, roster);

    EXPECT_EQ(window.boxes[RosterBox::Team], "Bears");
    EXPECT_EQ(window.boxes[RosterBox::Organization], "");  // every box is replaced
    // The six boxes, then every row anew at once, the first one current.
    QStringList calls;
    // The expected box calls are built from kRosterBoxes in that table's own order, so a box added
    // to the table changes the expectation with it.
    for (const roster::RosterBoxInfo& box : roster::kRosterBoxes)
        calls << QStringLiteral("setBoxText(%1)").arg(static_cast<int>(box.box));
    calls << "resetPlayers";
    EXPECT_EQ(window.calls, calls);
    EXPECT_EQ(window.currentRow(), 0);
    EXPECT_EQ(mainwindow::rosterOf(window), roster);
}

}  // namespace
