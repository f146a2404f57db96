/*
 * Reads a roster from JSON or CSV into numbered boxes and five-field player rows, then applies it
 * to the roster data. In these tests JSON keys fill boxes 0 to 2 (team, season, organization) and
 * 13 to 15 (coach name, phone, email), and player fields go to slots 0 to 4 (name, birthdate,
 * phone, email, parent). Every refusal is a RosterInputError whose message points at the key, or
 * at the player and field. Applying the parsed input sets the boxes and replaces the player table,
 * leaving it at its first record.
 */
#include <gtest/gtest.h>

#include "roster/roster_data.h"
#include "workbook/roster_input.h"

using namespace kelvaron;
using workbook::parseRosterCsv;
using workbook::parseRosterJson;
using workbook::RosterInputError;

namespace {
// Searches the parsed (index, text) pairs; "?" stands for a box the parser never produced, so a
// missing box fails the comparison instead of passing as empty text.
QString box(const workbook::RosterInput& input, int index) {
    for (const auto& [i, text] : input.boxes)
        if (i == index) return text;
    return "?";
}
}  // namespace

TEST(RosterJson, ReadsEveryKeyAndKeepsNulls) {
    // The second player has only a name, which shows how keys that are absent differ from keys
    // that are null.
    const auto input = parseRosterJson(R"({"team":"Bears","season":"2026","organization":"Club",
        "coach":{"name":"Ann","phone":"555","email":"a@x.example"},
        "players":[{"name":"Zoë","birthdate":"6/15/2005","phone":null,"email":"z@x","parent":"P"},
                   {"name":"Bo"}]})");
    EXPECT_EQ(box(input, 0), "Bears");
    EXPECT_EQ(box(input, 1), "2026");
    EXPECT_EQ(box(input, 2), "Club");
    EXPECT_EQ(box(input, 13), "Ann");
    EXPECT_EQ(box(input, 14), "555");
    EXPECT_EQ(box(input, 15), "a@x.example");
    ASSERT_EQ(input.players.size(), 2u);
    EXPECT_EQ(input.players[0][0], QString("Zoë"));
    // An explicit null phone is kept as no value at all, not as empty text.
    EXPECT_FALSE(input.players[0][2].has_value());
    EXPECT_EQ(input.players[1][0], QString("Bo"));
    // An absent parent key gives empty text, unlike the null phone above.
    EXPECT_EQ(input.players[1][4], QString(""));
}

// Each input must be refused, and the message must contain the given fragment. Key paths count
// players from zero, so the second player's name is players[1].name.
TEST(RosterJson, ErrorsNameTheKey) {
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"teem":"x"})", "\"teem\""},
        {R"({"team":5})", "\"team\" must be a string"},
        {R"({"coach":{"fax":"1"}})", "coach.fax"},
        {R"({"players":[{"name":"a"},{"name":true}]})", "players[1].name"},
        {R"({"players":{}})", "\"players\" must be an array"},
        {R"({"players":[{"nick":"a"}]})", "players[0].nick"},
        {R"([1,2])", "JSON object"},
        {R"({"team":)", "not valid JSON"},
    };
    for (const auto& c : cases) {
        try {
            parseRosterJson(c.json);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const RosterInputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.json << " → " << e.what();
        }
    }
}

// The same second player is reported as "player 2", counted from one, and with the field's column
// title instead of its JSON key.
TEST(RosterJson, LimitsNameThePlayerAndField) {
    const QString longPhone(1025, QLatin1Char('1'));
    const QByteArray json =
        QStringLiteral(R"({"players":[{"name":"a"},{"name":"b","phone":"%1"}]})").arg(longPhone).toUtf8();
    try {
        parseRosterJson(json);
        FAIL();
    } catch (const RosterInputError& e) {
        EXPECT_NE(std::string(e.what()).find("player 2"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Phone Number"), std::string::npos);
    }
    // The team limit lies between 32767 characters, which pass, and 32768, which are refused.
    const QString longTeam(32768, QLatin1Char('x'));
    EXPECT_THROW(parseRosterJson(QStringLiteral(R"({"team":"%1"})").arg(longTeam).toUtf8()), RosterInputError);
    const QString fullTeam(32767, QLatin1Char('x'));
    EXPECT_NO_THROW(parseRosterJson(QStringLiteral(R"({"team":"%1"})").arg(fullTeam).toUtf8()));
}

// A byte order mark before the header, columns in a different order from the fields, quoted
// commas, doubled quotes, a newline inside quotes, and both CRLF and LF line ends.
TEST(RosterCsv, QuotingBomAndColumnOrder) {
    const QByteArray csv =
        "\xEF\xBB\xBF"
        "Parent Name,Player Name,Birthdate,Phone Number,Email Address\r\n"
        "\"Orrin & Maelle\",\"Orlund, Tavish\",6/15/2005,,\r\n"
        "\"Line1\nLine2\",\"Say \"\"hi\"\"\",,555,b@x\n";
    const auto input = parseRosterCsv(csv);
    ASSERT_EQ(input.players.size(), 2u);
    // The parent column comes first in the file but still lands in slot 4, so columns are matched
    // by their titles.
    EXPECT_EQ(input.players[0][0], QString("Orlund, Tavish"));
    EXPECT_EQ(input.players[0][4], QString("Orrin & Maelle"));
    EXPECT_EQ(input.players[0][2], QString(""));
    EXPECT_EQ(input.players[1][0], QString("Say \"hi\""));
    EXPECT_EQ(input.players[1][4], QString("Line1\nLine2"));
    EXPECT_EQ(input.players[1][3], QString("b@x"));
}

TEST(RosterCsv, BadFilesAreRefused) {
    const char* cases[] = {
        "",
        "Player Name,Birthdate,Phone Number,Email Address\n",                   // a column missing
        "Player Name,Birthdate,Phone Number,Email Address,Parent Name,Age\n",   // unknown column
        "Player Name,Birthdate,Phone Number,Email Address,Parent Name\na,b\n",  // short record
        "Player Name,Birthdate,Phone Number,Email Address,Parent Name\n\"a,b,c,d,e\n",  // open quote
    };
    // Empty input, a missing or unknown column, a short record and an unclosed quote must all
    // throw.
    for (const char* csv : cases) EXPECT_THROW(parseRosterCsv(csv), RosterInputError) << csv;
}

// The null phone stays without a value in the table, and box 15 has no JSON key here, so it reads
// as empty text.
TEST(RosterInput, ApplyFillsBoxesAndAFreshTable) {
    roster::RosterData data;
    auto input = parseRosterJson(R"({"team":"T","players":[{"name":"A"},{"name":"B","phone":null}]})");
    workbook::applyRoster(input, data);
    EXPECT_EQ(data.boxText(0), "T");
    EXPECT_EQ(data.boxText(15), "");
    ASSERT_EQ(data.playerTable().recordCount(), 2);
    EXPECT_EQ(data.playerTable().at(1, 0), QString("B"));
    EXPECT_FALSE(data.playerTable().at(1, 2).has_value());
    EXPECT_EQ(data.playerTable().position(), 0);
}
