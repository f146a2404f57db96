/*
 * Checks parseRosterJson, which turns a JSON roster into a roster::Roster or throws with a
 * message. The tests cover which keys are read and how null differs from a missing key. They also
 * cover how error messages spell the path of a bad key, and the length limits per field, whose
 * messages name the player and the field.
 */
#include "roster/roster_files.h"

#include <gtest/gtest.h>

#include <QFile>

#include "roster_fixtures.h"

using namespace kelvaron;
using roster::parseRosterJson;
using test::refusal;

namespace {

TEST(RosterJson, ReadsEveryKeyAndKeepsNulls) {
    // The first player gives phone as null and the second gives only a name, so the two ways a
    // value can be absent are compared side by side.
    const auto roster = parseRosterJson(R"({"team":"Bears","season":"2026","organization":"Club",
        "coach":{"name":"Ann","phone":"555","email":"a@x.example"},
        "players":[{"name":"Zoë","birthdate":"6/15/2005","phone":null,"email":"z@x","parent":"P"},
                   {"name":"Bo"}]})");
    EXPECT_EQ(roster.team, "Bears");
    EXPECT_EQ(roster.season, "2026");
    EXPECT_EQ(roster.organization, "Club");
    EXPECT_EQ(roster.coachName, "Ann");
    EXPECT_EQ(roster.coachPhone, "555");
    EXPECT_EQ(roster.coachEmail, "a@x.example");
    ASSERT_EQ(roster.players.size(), 2u);
    EXPECT_EQ(roster.players[0].name, QString("Zoë"));
    EXPECT_EQ(roster.players[0].birthdate, QString("6/15/2005"));
    // An explicit null is kept as an empty optional rather than turned into text.
    EXPECT_FALSE(roster.players[0].phone.has_value());
    EXPECT_EQ(roster.players[0].parent, QString("P"));
    // A field left out is empty text, not null.
    EXPECT_EQ(roster.players[1],
              (roster::Player{QString("Bo"), QString(""), QString(""), QString(""), QString("")}));

    // Every key is optional: an empty object yields a default Roster.
    EXPECT_EQ(parseRosterJson("{}"), roster::Roster{});
}

TEST(RosterJson, ErrorsNameTheKey) {
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"teem":"x"})", "\"teem\""},
        {R"({"team":5})", "\"team\" must be a string"},
        {R"({"coach":{"fax":"1"}})", "coach.fax"},
        {R"({"coach":{"phone":[]}})", "\"coach.phone\" must be a string"},
        {R"({"coach":"Ann"})", "\"coach\" must be an object"},
        {R"({"players":[{"name":"a"},{"name":true}]})", "players[1].name"},
        {R"({"players":{}})", "\"players\" must be an array"},
        {R"({"players":["a"]})", "\"players[0]\" must be an object"},
        {R"({"players":[{"nick":"a"}]})", "players[0].nick"},
        {R"([1,2])", "JSON object"},
        {R"({"team":)", "not valid JSON"},
    };
    // Paths count players from zero, as players[1].name for the second player, and a value of the
    // wrong kind names the kind wanted.
    for (const auto& c : cases) {
        const std::string what = refusal([&] { parseRosterJson(c.json); });
        EXPECT_NE(what.find(c.mentions), std::string::npos) << c.json << " -> " << what;
    }
}

TEST(RosterJson, LimitsNameThePlayerAndField) {
    const QString longPhone(1025, QLatin1Char('1'));
    const QByteArray json =
        QStringLiteral(R"({"players":[{"name":"a"},{"name":"b","phone":"%1"}]})")
            .arg(longPhone)
            .toUtf8();
    const std::string what = refusal([&] { parseRosterJson(json); });
    // Limit messages count players from one and use the field's display name, so index 1 is player
    // 2 and phone is Phone Number.
    EXPECT_NE(what.find("player 2"), std::string::npos) << what;
    EXPECT_NE(what.find("Phone Number"), std::string::npos) << what;

    // The team holds at most 32767 characters and a player's phone at most 1024; one more is
    // refused, while the exact limit is accepted.
    const QString longTeam(32768, QLatin1Char('x'));
    const std::string team = refusal(
        [&] { parseRosterJson(QStringLiteral(R"({"team":"%1"})").arg(longTeam).toUtf8()); });
    EXPECT_NE(team.find("Team Name"), std::string::npos) << team;
    const QString fullTeam(32767, QLatin1Char('x'));
    EXPECT_NO_THROW(parseRosterJson(QStringLiteral(R"({"team":"%1"})").arg(fullTeam).toUtf8()));
    const QString fullPhone(1024, QLatin1Char('1'));
    EXPECT_NO_THROW(
        parseRosterJson(QStringLiteral(R"({"players":[{"phone":"%1"}]})").arg(fullPhone).toUtf8()));
}

}  // namespace
