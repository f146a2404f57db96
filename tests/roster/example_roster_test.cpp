/*
 * Checks the built-in example roster: its fixed boxes, and three players whose birth dates are
 * counted back from a given year. Applying the example to an existing roster empties the boxes the
 * example leaves empty, sweeps out blank players and appends the example players after the filled
 * ones, in their order. A cell counts as blank when it is null, only spaces, or text that reads
 * wholly as the number zero; a player is blank only when all five cells are. Short date text must
 * have a four-digit year and read back in the system's date format.
 */
#include "roster/example_roster.h"

#include <gtest/gtest.h>

using namespace kelvaron;
using roster::FieldValue;
using roster::Player;
using roster::Roster;

namespace {

// A null cell, distinct from an empty string under optional equality; the blank-cell rules treat
// both as blank.
const FieldValue kNull = std::nullopt;

// Builds a player from texts only, so every cell is present even when empty and compares unequal
// to a null cell.
Player textPlayer(const QString& name, const QString& birthdate = {}, const QString& phone = {},
                  const QString& email = {}, const QString& parent = {}) {
    return Player{name, birthdate, phone, email, parent};
}

// The three example players for the current year `y`.
std::vector<Player> examplePlayers(int y) {
    // Each birth date is the given year minus a fixed age, with a fixed month and day, so the
    // expected players follow whatever year the test passes.
    return {
        textPlayer("Tavish Orlund", roster::shortDateText(QDate(y - 21, 6, 15)), "", "",
                   "Orrin & Maelle"),
        textPlayer("Bram Wexley", roster::shortDateText(QDate(y - 22, 7, 11)), "",
                   "bram.wexley@flyingbears.example", ""),
        textPlayer("Dale Ruvenko", roster::shortDateText(QDate(y - 19, 4, 25)), "989 115 116", "",
                   ""),
    };
}

// Takes the first vector by value, so the caller's vector is not changed and the joined copy is
// returned.
std::vector<Player> concat(std::vector<Player> a, const std::vector<Player>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ExampleRoster, IsTheFlyingBearsWithBirthDatesCountedBackFromTheYear) {
    const Roster example = roster::exampleRoster(2026);
    EXPECT_EQ(example.team, "Flying Bears");
    EXPECT_EQ(example.season, "");
    EXPECT_EQ(example.organization, "Roviruz Erir Irezodo");
    EXPECT_EQ(example.coachName, "Corvin Pellaway III");
    EXPECT_EQ(example.coachPhone, "");
    EXPECT_EQ(example.coachEmail, "coach@flyingbears.example");
    EXPECT_EQ(example.players, examplePlayers(2026));
    // The first birth date moves with the year: 2030 minus 21 gives the 2009 expected here.
    EXPECT_EQ(roster::exampleRoster(2030).players[0].birthdate,
              roster::shortDateText(QDate(2009, 6, 15)));
}

TEST(ExampleRoster, ApplyingToTheFirstRunRosterGivesTheExampleTeam) {
    Roster roster;
    roster.season = "2024/25";
    roster.coachPhone = "555 0000";
    roster.organization = "Old club";
    // Sixteen players with every cell empty are all blank, so the sweep removes every one and only
    // the three example players remain.
    roster.players = std::vector<Player>(16, textPlayer(""));

    roster::applyExampleRoster(roster, 2026);

    // The boxes the example leaves empty are emptied too; the sixteen blank
    // players are gone.
    EXPECT_EQ(roster, roster::exampleRoster(2026));
}

TEST(ExampleRoster, BlankCellsAreNullBlanksOrZeroNumbers) {
    struct Case {
        FieldValue cell;
        bool blank;
    };
    const Case cases[] = {
        {kNull, true},
        {QString(""), true},
        {QString("   "), true},
        {QString("0"), true},
        {QString(" 0"), true},
        {QString("0.0"), true},
        {QString("-0"), true},
        {QString("0e3"), true},
        {QString("0abc"), false},
        {QString("0 km"), false},
        {QString("abc"), false},
        {QString("0,5"), false},
        {QString("1"), false},
    };
    // The message prints the cell, or "<null>" for a null cell, so a failing case names its input.
    for (const Case& c : cases)
        EXPECT_EQ(roster::isBlankCell(c.cell), c.blank) << c.cell.value_or("<null>").toStdString();
}

TEST(ExampleRoster, SweepsBlankPlayersAndKeepsFilledOnesInOrder) {
    const std::vector<Player> before{
        Player{kNull, QString("0"), kNull, kNull, kNull},  // the row Insert makes: blank
        textPlayer("Only a name"),
        Player{kNull, kNull, kNull, kNull, kNull},
        textPlayer("", "", "555 1234"),              // only a phone number
        textPlayer(" 0", "0.0", "-0", "  ", "0e3"),  // zeros and blanks
        textPlayer("", "0abc"),                      // starts with a digit, but holds data
        textPlayer("", "", "", "", "abc"),
        textPlayer("", "", "", "0,5"),
        Player{QString(""), kNull, QString(""), kNull, QString("")},
    };
    // The players expected to survive each hold at least one cell that is not blank: a name, a
    // phone, "0abc", "abc" or "0,5" each count as data.
    const std::vector<Player> kept{before[1], before[3], before[5], before[6], before[7]};
    // A player's blank verdict must be the opposite of whether it appears in the kept list.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(roster::isBlankPlayer(before[i]),
                  std::find(kept.begin(), kept.end(), before[i]) == kept.end())
            << i;

    const std::pair<std::vector<Player>, std::vector<Player>> cases[] = {
        {before, kept},
        {{}, {}},
        {{textPlayer("A"), textPlayer("")}, {textPlayer("A")}},  // the last player blank
        {{textPlayer(""), textPlayer("A"), textPlayer("")}, {textPlayer("A")}},
    };
    // Blank players are dropped wherever they stand, including first and last, the filled ones
    // keep their order, and the example players follow them.
    for (const auto& [players, filled] : cases) {
        Roster roster;
        roster.players = players;
        roster::applyExampleRoster(roster, 2026);
        EXPECT_EQ(roster.players, concat(filled, examplePlayers(2026)));
    }
}

// Applying does not look for an example already present, so a second call appends the three
// players again.
TEST(ExampleRoster, ApplyingTwiceAppendsTheExamplePlayersTwice) {
    Roster roster;
    roster::applyExampleRoster(roster, 2026);
    roster::applyExampleRoster(roster, 2026);
    EXPECT_EQ(roster.players, concat(examplePlayers(2026), examplePlayers(2026)));
}

TEST(ExampleRoster, BirthDatesFollowTheYearGiven) {
    Roster roster;
    roster::applyExampleRoster(roster, 2030);
    EXPECT_EQ(roster.players, examplePlayers(2030));
}

TEST(ExampleRoster, ShortDateTextHasAFourDigitYearAndReadsBack) {
    const QString text = roster::shortDateText(QDate(1999, 6, 15));
    EXPECT_TRUE(text.contains("1999")) << text.toStdString();
    // Under the C locale the text is read back with US English rules, where the short format is
    // month/day/year, as the exact "6/15/1999" check below shows.
    const QLocale locale = QLocale::system().language() == QLocale::C
                               ? QLocale(QLocale::English, QLocale::UnitedStates)
                               : QLocale::system();
    EXPECT_EQ(locale.toDate(text, roster::shortDateFormat()), QDate(1999, 6, 15));
    if (QLocale::system().language() == QLocale::C) {
        EXPECT_EQ(text, "6/15/1999");
    }
}

}  // namespace
