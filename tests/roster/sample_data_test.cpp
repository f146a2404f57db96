/*
 * Tests the sample-data handler PushButton7_Click against a fake roster window. The handler
 * removes blank player rows and appends three example players whose birthdates are set from a
 * given or clock-derived year. It also sets the six roster boxes to fixed example text, clearing
 * two of them. Each test builds a FakeRosterWindow from PlayerRow values, runs the handler, then
 * compares the resulting table rows and boxes and checks that no message reached the fake user
 * interaction.
 */
#include "roster/sample_data.h"

#include <gtest/gtest.h>

#include "fake_roster_window.h"
#include "fake_user_interaction.h"

using namespace kelvaron;
using roster::FieldValue;
using test::PlayerRow;
using test::textRow;

namespace {

// A missing cell value, unlike an empty QString; the sweep must treat both as blank.
const FieldValue kNull = std::nullopt;

// The three example players for the current year `y`.
std::vector<PlayerRow> examplePlayers(int y) {
    // Ages are fixed offsets from y: with y = 2026 the birth years are 2005, 2004 and 2007.
    return {
        textRow("Tavish Orlund", roster::shortDateText(QDate(y - 21, 6, 15)), "", "",
                "Orrin & Maelle"),
        textRow("Bram Wexley", roster::shortDateText(QDate(y - 22, 7, 11)), "",
                "bram.wexley@flyingbears.example", ""),
        textRow("Dale Ruvenko", roster::shortDateText(QDate(y - 19, 4, 25)), "989 115 116", "", ""),
    };
}

// Appends b to a copy of a; used to build the expected table with kept rows first and example
// players after.
std::vector<PlayerRow> concat(std::vector<PlayerRow> a, const std::vector<PlayerRow>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(SampleData, DefaultRosterBecomesTheExampleTeam) {
    test::FakeUserInteraction ui;
    // Sixteen blank rows: all must be swept, leaving exactly the three example players.
    test::FakeRosterWindow window(test::makePlayerTable(std::vector<PlayerRow>(16, textRow(""))));
    // Boxes are keyed by number; these stale values show that the handler clears boxes 1 and 14
    // and replaces box 2.
    window.boxes = {{1, "2024/25"}, {14, "555 0000"}, {2, "Old club"}};

    // The year is passed explicitly so the expected birthdates do not depend on today's date.
    roster::PushButton7_Click(window, 2026);

    EXPECT_EQ(test::tableRows(window.playerTable()), examplePlayers(2026));
    EXPECT_EQ(window.boxes, (std::map<int, QString>{{0, "Flying Bears"},
                                                    {1, ""},
                                                    {2, "Roviruz Erir Irezodo"},
                                                    {13, "Corvin Pellaway III"},
                                                    {14, ""},
                                                    {15, "coach@flyingbears.example"}}));
    // The grid is rebound exactly once and as the last call, after the rows changed; column widths
    // are left alone.
    EXPECT_EQ(window.calls.filter("bindGrid").size(), 1);
    EXPECT_EQ(window.calls.last(), "bindGrid");
    EXPECT_TRUE(window.calls.filter("setColumnWidth").isEmpty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST(SampleData, SweepsBlankRowsAndKeepsFilledOnesInOrder) {
    // A blank row has every cell null, empty, whitespace, or a number that reads as zero. Text
    // that only starts with a digit, such as "0abc", counts as data, as does "0,5".
    const std::vector<PlayerRow> before{
        PlayerRow{kNull, QString("0"), kNull, kNull, kNull},  // the row Insert makes: blank
        textRow("Only a name"),
        PlayerRow{kNull, kNull, kNull, kNull, kNull},
        textRow("", "", "555 1234"),              // only a phone number
        textRow(" 0", "0.0", "-0", "  ", "0e3"),  // zeros and blanks
        textRow("", "0abc"),                      // starts with a digit, but holds data
        textRow("", "", "", "", "abc"),
        textRow("", "", "", "0,5"),
        PlayerRow{QString(""), kNull, QString(""), kNull, QString("")},
    };
    // Rows 1, 3, 5, 6 and 7 hold data, and their relative order must survive the sweep.
    const std::vector<PlayerRow> kept{before[1], before[3], before[5], before[6], before[7]};

    test::FakeUserInteraction ui;
    test::FakeRosterWindow window(test::makePlayerTable(before));
    roster::PushButton7_Click(window, 2026);

    EXPECT_EQ(test::tableRows(window.playerTable()), concat(kept, examplePlayers(2026)));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(SampleData, LastRowBlankAndEmptyTableAreHandled) {
    // Covers an empty table and tables whose last row is blank, so the sweep works with nothing to
    // remove and when removing at the end.
    for (const auto& rows :
         {std::vector<PlayerRow>{}, std::vector<PlayerRow>{textRow("A"), textRow("")},
          std::vector<PlayerRow>{textRow(""), textRow("A"), textRow("")}}) {
        test::FakeUserInteraction ui;
        test::FakeRosterWindow window(test::makePlayerTable(rows));
        roster::PushButton7_Click(window, 2026);
        // Each non-empty case has exactly one filled row, "A".
        const std::vector<PlayerRow> kept =
            rows.empty() ? std::vector<PlayerRow>{} : std::vector<PlayerRow>{textRow("A")};
        EXPECT_EQ(test::tableRows(window.playerTable()), concat(kept, examplePlayers(2026)));
        EXPECT_TRUE(ui.messages.empty());
    }
}

// The example players are appended, not de-duplicated: they are not blank, so a second run keeps
// the first three and adds three more.
TEST(SampleData, RunningTwiceAppendsTheExamplePlayersTwice) {
    test::FakeUserInteraction ui;
    test::FakeRosterWindow window;
    roster::PushButton7_Click(window, 2026);
    roster::PushButton7_Click(window, 2026);
    EXPECT_EQ(test::tableRows(window.playerTable()),
              concat(examplePlayers(2026), examplePlayers(2026)));
}

TEST(SampleData, BirthDatesFollowTheClocksYear) {
    test::FakeUserInteraction ui;
    // With no year argument the handler asks the installed clock; 2030 gives birth years 2009,
    // 2008 and 2011.
    roster::setCurrentYearClock([] { return 2030; });
    test::FakeRosterWindow window;
    roster::PushButton7_Click(window);
    // An empty function restores the default clock, which the last check expects to read the
    // system date's year.
    roster::setCurrentYearClock({});

    const auto rows = test::tableRows(window.playerTable());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], roster::shortDateText(QDate(2009, 6, 15)));
    EXPECT_EQ(rows[1][1], roster::shortDateText(QDate(2008, 7, 11)));
    EXPECT_EQ(rows[2][1], roster::shortDateText(QDate(2011, 4, 25)));
    EXPECT_EQ(roster::currentYear(), QDate::currentDate().year());
}

TEST(SampleData, ShortDateTextHasAFourDigitYearAndReadsBack) {
    const QString text = roster::shortDateText(QDate(1999, 6, 15));
    EXPECT_TRUE(text.contains("1999")) << text.toStdString();
    // When the system locale is C the test expects the US English short format, so it parses with
    // that locale instead.
    const QLocale locale = QLocale::system().language() == QLocale::C
                               ? QLocale(QLocale::English, QLocale::UnitedStates)
                               : QLocale::system();
    // The text must read back through shortDateFormat in the same locale, so format and text
    // agree.
    EXPECT_EQ(locale.toDate(text, roster::shortDateFormat()), QDate(1999, 6, 15));
    if (QLocale::system().language() == QLocale::C) {
        EXPECT_EQ(text, "6/15/1999");
    }
}
