#include "roster/roster_files.h"

#include <gtest/gtest.h>

#include <QFile>

#include "roster/roster_json_quick.h"

using namespace kelvaron;
using roster::parseRosterJson;
using roster::RosterFileError;

namespace {

// The description of the RosterFileError `parse` throws; "" when it accepts.
template <class Parse>
std::string refusal(Parse&& parse) {
    try {
        parse();
    } catch (const RosterFileError& e) {
        return e.what();
    }
    return {};
}

TEST(RosterJson, ReadsEveryKeyAndKeepsNulls) {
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
    EXPECT_FALSE(roster.players[0].phone.has_value());
    EXPECT_EQ(roster.players[0].parent, QString("P"));
    // A field left out is empty text, not null.
    EXPECT_EQ(roster.players[1],
              (roster::Player{QString("Bo"), QString(""), QString(""), QString(""), QString("")}));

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
    EXPECT_NE(what.find("player 2"), std::string::npos) << what;
    EXPECT_NE(what.find("Phone Number"), std::string::npos) << what;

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

// The quick way reads the usual files, leaves the rest to Qt's document,
// and reads what it takes to the same roster.
TEST(RosterJson, TheQuickWayReadsWhatQtsDocumentReads) {
    struct Case {
        QByteArray json;
        bool quick;  // whether the quick way takes it
    } cases[] = {
        {R"({})", true},
        {" \n{ \"team\" : \"Bears\" ,\"players\":[ ]}\t\r\n", true},
        {R"({"team":"","coach":{"name":"Ann","phone":"","email":"a@x"},"players":[{}]})", true},
        {R"({"players":[{"name":"Zoë","birthdate":null,"phone":"555","email":"e","parent":"P"}]})",
         true},
        {"{\"team\":\"\xe6\x97\xa5\xf0\x9f\x8f\x88 \xef\xbf\xbe\"}", true},
        {R"({"team":"a\"b\\c\/d\b\f\n\r\t\u00e9\u0000\ud83c\udfc8"})", true},
        // Left to the document: its faults and what the quick way does not read.
        {R"({"team":"a","team":"b"})", false},
        {R"({"players":[{"name":"a","name":"b"}]})", false},
        {R"({"team":"\ud800"})", false},
        {R"({"team":"\udc00x"})", false},
        {"{\"team\":\"a\x01\"}", false},
        {"\xef\xbb\xbf{\"team\":\"x\"}", false},
        {"{\"team\":\"\xed\xa0\x80\"}", false},
        {"{\"team\":\"\xc0\xaf\"}", false},
        {"{\"team\":\"\xf4\x90\x80\x80\"}", false},
        {"{\"team\":\"\xe2\x82\"}", false},
        {R"({"t\u0065am":"x"})", false},
        {R"({"team":5})", false},
        {R"({"players":[{"name":nul}]})", false},
        {R"({"players":[{"name":null}],})", false},
        {R"({"team":"x"} x)", false},
        {R"({"team":"x")", false},
        {R"([])", false},
    };
    for (const Case& c : cases) {
        const std::optional<roster::Roster> quick = roster::quickRosterJson(c.json);
        EXPECT_EQ(quick.has_value(), c.quick) << c.json.toStdString();
        if (!quick) continue;
        roster::Roster document;
        ASSERT_NO_THROW(document = roster::readRosterJsonDocument(c.json)) << c.json.toStdString();
        EXPECT_EQ(*quick, document) << c.json.toStdString();
    }

    // Our own fixture and a long roster go the quick way.
    QFile fixture(QStringLiteral(KELVARON_SOURCE_DIR "/tests/fixtures/roster27.json"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll();
    const std::optional<roster::Roster> quick = roster::quickRosterJson(bytes);
    ASSERT_TRUE(quick.has_value());
    EXPECT_EQ(quick->players.size(), 27u);
    EXPECT_EQ(*quick, roster::readRosterJsonDocument(bytes));
}

}  // namespace
