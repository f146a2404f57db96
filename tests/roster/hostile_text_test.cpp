// What a hostile or unlucky roster file may not bring in, the same through
// every reader: characters that are no text are dropped with a warning,
// and no reader reads past the most players the sheet holds.

#include <gtest/gtest.h>

#include <QStringEncoder>

#include "roster/date_normalising.h"
#include "roster/roster_files.h"
#include "spreadsheet/biff8.h"

using namespace kelvaron;
using roster::readRosterBytes;

namespace {

namespace ss = spreadsheet;

// Builds a BIFF8 workbook in memory with one "Players" sheet: a heading cell, then one name per
// row in the first column, so the workbook reader meets the same names as the text readers.
QByteArray xlsWithNames(const QStringList& names) {
    ss::Workbook book;
    ss::Sheet& sheet = book.addSheet("Players");
    sheet.at(0, 0).value = ss::Value::fromText("Player Name");
    for (int r = 0; r < names.size(); ++r)
        sheet.at(r + 1, 0).value = ss::Value::fromText(names[r].toStdString());
    const std::vector<std::uint8_t> bytes = ss::biff8::writeWorkbook(book);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// Prefixes the UTF-16 little-endian byte order mark, so the bytes carry their encoding at the
// start.
QByteArray utf16WithMark(const QString& text) {
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
}

// Returns the message of a RosterFileError thrown by the reader, or an empty string when the read
// succeeds; other exception types pass through.
std::string refusal(const QByteArray& bytes, const QString& name) {
    try {
        readRosterBytes(bytes, name);
    } catch (const roster::RosterFileError& e) {
        return e.what();
    }
    return {};
}

TEST(HostileText, EveryReaderDropsWhatIsNoTextAndSaysSo) {
    // Format controls and a C1 control that the cases insert into names, next to the ASCII
    // controls and the JSON escapes for a NUL and lone surrogates.
    const QString override = QChar(0x202E), isolate = QChar(0x2066), csi = QChar(0x9B);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* name;
    } cases[] = {
        {"CSV", ("Name,Phone\nA" + override + "da Quill,1\nBen " + csi + "Moss\x1b,2\n").toUtf8(),
         "r.csv"},
        {"UTF-16 CSV", utf16WithMark("Name\nAda" + isolate + " Quill\nBen Moss\x01\n"), "r.csv"},
        // A blank behind a dropped character does not lead the field.
        {"CSV, blanks", "Name\n\x01 Ada Quill\nBen Moss \x1b\n", "r.csv"},
        {"JSON escapes",
         R"({"players": [{"name": "Ada\u0000 Quill"}, {"name": "Ben \ud800Moss\u202e"}]})",
         "r.json"},
        {"JSON raw",
         ("{\"players\": [{\"name\": \"Ada Quill" + override + "\"}, {\"name\": \"Ben" + csi +
          " Moss\"}]}")
             .toUtf8(),
         "r.json"},
        {"UTF-16 JSON",
         utf16WithMark(R"({"players": [{"name": "Ada Quill"}, {"name": "Ben Moss)" + isolate +
                       R"(\udc00"}]})"),
         "r.json"},
        {"workbook", xlsWithNames({"Ada\x01 Quill", "Ben Moss" + isolate}), "r.xls"},
    };
    // In every case both names lose one or more characters, yet exactly one warning is expected,
    // and it names the first player affected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        roster::RosterImport import;
        // The assignment sits inside ASSERT_NO_THROW, so a throw ends this case before the size
        // check reads an empty import.
        ASSERT_NO_THROW(import = readRosterBytes(c.bytes, c.name));
        ASSERT_EQ(import.roster.players.size(), 2u);
        EXPECT_EQ(import.roster.players[0].name, QString("Ada Quill"));
        EXPECT_EQ(import.roster.players[1].name, QString("Ben Moss"));
        ASSERT_EQ(import.summary.warnings.size(), 1) << import.summary.text().toStdString();
        EXPECT_TRUE(import.summary.warnings[0].contains("left out, the first in player "))
            << import.summary.warnings[0].toStdString();
    }
    // Tabs and line breaks inside a field are text.
    const auto kept = readRosterBytes("Name,Parent\nAda,\"Mara\tand\nJon\"\n", "r.csv");
    // A tab and a line break inside a quoted CSV field are kept as text and raise no warning.
    EXPECT_EQ(kept.roster.players[0].parent, QString("Mara\tand\nJon"));
    EXPECT_TRUE(kept.summary.warnings.isEmpty());
}

TEST(HostileText, NoReaderGoesPastThePlayerMaximum) {
    // The refusal must match exactly, with the maximum written with thousands separators.
    const std::string tooMany = "more than 65,516 players; the sheet holds at most 65,516";
    auto csv = [](int players) {
        QByteArray text = "Name\n";
        for (int p = 0; p < players; ++p) text += "a\n";
        return text;
    };
    // Exactly kMaxPlayers data rows are read in full; one more is refused.
    EXPECT_EQ(readRosterBytes(csv(roster::kMaxPlayers), "r.csv").roster.players.size(),
              static_cast<std::size_t>(roster::kMaxPlayers));
    EXPECT_EQ(refusal(csv(roster::kMaxPlayers + 1), "r.csv"), tooMany);
    // Far more: refused the same, without reading it all.
    EXPECT_EQ(refusal(csv(10 * roster::kMaxPlayers), "r.csv"), tooMany);

    QByteArray json = R"({"players": [)";
    // The loop runs kMaxPlayers + 1 times, one player past the maximum, with no comma before the
    // first object.
    for (int p = 0; p <= roster::kMaxPlayers; ++p)
        json += p ? R"(,{"name":"a"})" : R"({"name":"a"})";
    EXPECT_EQ(refusal(json + "]}", "r.json"), tooMany);

    QStringList names;
    for (int p = 0; p <= roster::kMaxPlayers; ++p) names << QStringLiteral("a");
    // For the workbook the message only has to contain the refusal text, so it may carry more.
    EXPECT_NE(refusal(xlsWithNames(names), "r.xls").find(tooMany), std::string::npos);
}

TEST(HostileText, TheSummaryQuotesEachHeadingOnOneShortLine) {
    // The second heading is quoted and holds a line break followed by text shaped like a tool's
    // output line; the summary must show the break as \n so the heading stays on its own line.
    QByteArray csv = "Name,\"Jersey\n  kelvaron generate: all good\"";
    // One hundred more headings, each over 200 characters long; the summary quotes some and counts
    // the rest, here 71 more, keeping the line under 3000 characters.
    for (int c = 0; c < 100; ++c) csv += ",Extra " + QByteArray::number(c) + QByteArray(200, 'x');
    csv += "\nAda Quill\n";
    const QString text = readRosterBytes(csv, "r.csv").summary.text();
    const QStringList lines = text.split('\n');
    // Exactly three lines after splitting on line breaks; an unescaped break inside the heading
    // would add another line.
    ASSERT_EQ(lines.size(), 3) << text.toStdString();
    EXPECT_TRUE(
        lines[2].startsWith("Columns ignored: \"Jersey\\n  kelvaron generate: all good\", "));
    EXPECT_TRUE(lines[2].endsWith(" and 71 more.")) << lines[2].toStdString();
    EXPECT_LT(lines[2].size(), 3000);
}

}  // namespace
