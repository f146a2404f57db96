// A roster workbook Kelvaron wrote reads back as the roster it was made
// from: the six boxes and every named player, also past the template's 27
// player rows.

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "roster/example_roster.h"
#include "roster/roster_files.h"
#include "workbook/picture_generation.h"
#include "workbook_test_support.h"

namespace kelvaron {
namespace {

TEST(RosterReadBack, AGeneratedWorkbookReadsBackWhole) {
    const QString birthdate = roster::shortDateText(QDate(2012, 3, 14));
    for (int count : {3, 40}) {
        SCOPED_TRACE(count);
        roster::Roster roster = test::rosterOf(count);
        roster.organization = QStringLiteral("Northside League");
        roster.coachName = QStringLiteral("Rhea Calloway");
        roster.coachPhone = QStringLiteral("555 0100");
        roster.coachEmail = QStringLiteral("coach@example.org");
        // What typed input turns into numbers, dates and formulas comes back as typed.
        roster.players[0] = test::player("Ada Quill", birthdate, "5550101", "ada@example.org",
                                         "=\"Mara\"&\" Quill\"");
        roster.players[1].name = QString();  // a row without a name is no player

        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const workbook::Generation generation = workbook::generateWorkbook(roster, scratch.path());
        ASSERT_TRUE(generation.succeeded());

        const roster::RosterImport back = roster::readRosterFile(generation.workbookFile);
        roster::Roster expected = roster;
        expected.players.erase(expected.players.begin() + 1);
        for (roster::Player& player : expected.players)
            if (player.birthdate == QStringLiteral("6/15/2005"))
                player.birthdate = roster::shortDateText(QDate(2005, 6, 15));
        EXPECT_EQ(back.roster, expected);
        EXPECT_EQ(back.summary.source, "a Kelvaron roster workbook");
        EXPECT_TRUE(back.summary.carriesBoxes);
        EXPECT_EQ(back.summary.players, count - 1);
    }
}

}  // namespace
}  // namespace kelvaron
