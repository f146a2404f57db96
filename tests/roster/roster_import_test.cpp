// The roster-file reader on files as coaches have them: service exports,
// spreadsheets' CSV in their encodings and separators, workbooks, and files
// it must refuse.

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "roster/date_normalising.h"
#include "roster/example_roster.h"
#include "roster/players_csv.h"
#include "roster/roster_files.h"
#include "roster_fixtures.h"
#include "spreadsheet/biff8.h"
#include "spreadsheet/typed_input.h"

using namespace kelvaron;
using roster::ColumnUse;

namespace {

// The readers as on 31 December 2026: two-digit years complete to it and a birth
// date after it is in the future.
roster::ReadOptions onTheDay(roster::ReadOptions options = {}) {
    options.today = QDate(2026, 12, 31);
    return options;
}
// These wrappers shadow the library readers, so every read in this file uses the fixed today and
// results with two-digit years or future dates do not depend on when the tests run.
roster::RosterImport readRosterBytes(const QByteArray& bytes, const QString& name,
                                     const roster::ReadOptions& options = {}) {
    return roster::readRosterBytes(bytes, name, onTheDay(options));
}
roster::RosterImport readRosterFile(const QString& path, const roster::ReadOptions& options = {}) {
    return roster::readRosterFile(path, onTheDay(options));
}

using test::Fields;
using test::fieldsOf;
using test::refusal;
using test::rosterFixture;
using test::shortDate;

class RosterImportTest : public ::testing::Test {};

// One fixture file and everything its import must report: the players as five text fields, the
// source wording, the columns used and the headings ignored.
struct FixtureCase {
    const char* file;
    const char* source;  // part of the summary's source
    std::vector<Fields> players;
    // Each ColumnUse pairs a roster field with the file headings read into it; two headings, as
    // First Name and Last Name, mean the field is joined from both.
    std::vector<ColumnUse> used;
    QStringList ignored;
};

// Only a path is given to the reader, so it must find each file's kind, encoding and separator
// itself; the expected source text shows what it should have found.
TEST_F(RosterImportTest, RealShapedFilesReadWithTheirColumnsAndDates) {
    const FixtureCase cases[] = {
        {"service_export.csv",
         "a CSV file (comma-separated, UTF-8)",
         {{"Ada Quill", shortDate(2012, 3, 14), "555-0101", "ada@example.org", "Mara Quill"},
          {"Bo Strand", shortDate(2011, 11, 2), "555-0102", "", "Lee Strand, Kim Strand"},
          {"Cy O'Neil", shortDate(2012, 7, 4), "", "cy@example.org", ""}},
         {{"Player Name", {"First Name", "Last Name"}},
          {"Birthdate", {"Birthday"}},
          {"Phone Number", {"Mobile"}},
          {"Email Address", {"Email"}},
          {"Parent Name", {"Parent/Guardian"}}},
         {"Jersey #", "Team"}},
        {"spreadsheet_semicolon.csv",
         "a CSV file (semicolon-separated, Windows-1252)",
         {{"Zoë Müller", shortDate(2011, 6, 15), "0171 2345678", "zoe@example.de", "Jürgen Müller"},
          {"José Peña", shortDate(2012, 4, 3), "", "", "Ana; Luis Peña"},
          {"Francois Œuvre", shortDate(2011, 2, 1), "", "", ""}},
         {{"Player Name", {"Name"}},
          {"Birthdate", {"Date of Birth"}},
          {"Phone Number", {"Phone"}},
          {"Email Address", {"E-mail"}},
          {"Parent Name", {"Parent's name"}}},
         {"Notes"}},
        {"tab_separated.txt",
         "a CSV file (tab-separated, UTF-8)",
         {{"Ada Quill", shortDate(2012, 3, 14), "555 0101", "ada@example.org", "Mara Quill"},
          {"Bo Strand", shortDate(2011, 11, 2), "", "", ""}},
         {{"Player Name", {"Player"}},
          {"Birthdate", {"DOB"}},
          {"Phone Number", {"Cell"}},
          {"Email Address", {"Email Address"}},
          {"Parent Name", {"Guardian"}}},
         {}},
        {"utf16.csv",
         "a CSV file (comma-separated, UTF-16)",
         {{"Kenji Sato", shortDate(2012, 5, 6), "555 0199", "kenji@example.jp", "Emi Sato"},
          {"Åsa Berg", shortDate(1998, 12, 31), "", "", ""}},
         {{"Player Name", {"Athlete"}},
          {"Birthdate", {"Birth Date"}},
          {"Phone Number", {"Telephone"}},
          {"Email Address", {"E-Mail Address"}},
          {"Parent Name", {"Guardian Name"}}},
         {}},
        {"day_first.csv",
         "a CSV file (comma-separated, UTF-8)",
         {{"Ada Quill", shortDate(2011, 2, 1), "", "", ""},
          {"Bo Strand", shortDate(2010, 12, 25), "", "", ""},
          {"Cy Neil", "not known", "", "", ""}},
         {{"Player Name", {"Full Name"}},
          {"Birthdate", {"Birthdate"}},
          {"Phone Number", {"Phone Number"}}},
         {}},
        {"libreoffice.xls",
         "sheet \"libreoffice\" of a workbook",
         {{"Ada Quill", shortDate(2012, 3, 14), "5550101", "", "Mara Quill"},
          {"Bo Strand", shortDate(2011, 11, 2), "", "", "Lee Strand"},
          {"Cy Neil", shortDate(2012, 7, 4), "555 0103", "", ""}},
         {{"Player Name", {"Player Name"}},
          {"Birthdate", {"Birthdate"}},
          {"Phone Number", {"Phone"}},
          {"Parent Name", {"Parent Name"}}},
         {"Shirt"}},
    };
    // SCOPED_TRACE tags each failure with the fixture name, since one loop checks all six files.
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.file);
        const roster::RosterImport import = readRosterFile(rosterFixture(c.file));
        EXPECT_EQ(fieldsOf(import.roster), c.players);
        EXPECT_EQ(import.summary.source, QString::fromUtf8(c.source));
        EXPECT_EQ(import.summary.players, static_cast<int>(c.players.size()));
        // None of these formats fills the team or coach boxes, so carriesBoxes stays false and the
        // team stays empty.
        EXPECT_FALSE(import.summary.carriesBoxes);
        EXPECT_EQ(import.summary.used, c.used);
        EXPECT_EQ(import.summary.ignored, c.ignored);
        EXPECT_EQ(import.roster.team, "");
    }
}

TEST_F(RosterImportTest, TheSummaryNamesCountColumnsAndLeftOutColumns) {
    const auto import = readRosterFile(rosterFixture("service_export.csv"));
    // The summary gives one sentence per line: count and source, used columns with joined headings
    // shown as "A" + "B", ignored headings, and a date from the file with its line that shows the
    // order read; 03/14/2012 can only be month-first, since 14 is no month.
    EXPECT_EQ(import.summary.text(),
              "3 players from a CSV file (comma-separated, UTF-8).\n"
              "Columns used: \"First Name\" + \"Last Name\" as Player Name, \"Birthday\" as "
              "Birthdate, \"Mobile\" as Phone Number, \"Email\" as Email Address, "
              "\"Parent/Guardian\" as Parent Name.\n"
              "Columns ignored: \"Jersey #\", \"Team\".\n"
              "Birth dates read month-first: \"03/14/2012\" on line 2.");
    // A JSON roster has no column mapping, so its summary is a single line, and one player is
    // written in the singular.
    const auto json = readRosterBytes(R"({"team":"Bears","players":[{"name":"Ann"}]})", "t.json");
    EXPECT_EQ(json.summary.text(), "1 player, the team and the coach from a JSON roster file.");
}

// Heading matching ignores case, blanks and punctuation, so "  date-of-birth " finds Birthdate;
// with Surname and Given Name the given name goes first, so Quill and Ada give Ada Quill.
TEST_F(RosterImportTest, HeadingsAreRecognisedIgnoringCaseBlanksAndPunctuation) {
    struct Case {
        const char* csv;
        Fields first;
        QStringList ignored;
    } cases[] = {
        // A heading line below a title, a second phone column left out.
        {"Team export\n\nPLAYER NAME;  date-of-birth ;Phone;Mobile\nAda;2012-03-14;1;2\n",
         {"Ada", shortDate(2012, 3, 14), "1", "", ""},
         {"Mobile"}},
        // A whole name wins over first and last names; only a last name is a name.
        {"First,Last,Name\nA,B,Cy Neil\n", {"Cy Neil", "", "", "", ""}, {"First", "Last"}},
        {"Surname,Given Name\nQuill,Ada\n", {"Ada Quill", "", "", "", ""}, {}},
        {"Family Name\nQuill\n", {"Quill", "", "", "", ""}, {}},
        // Short and long rows: missing fields are empty, extra ones left out.
        {"name,e-mail address,parent/guardian\nAda\nBo,b@x,P,extra\n", {"Ada", "", "", "", ""}, {}},
        // A quoted field may hold separators, quotes and line breaks.
        {"Name,Parent\n\"Quill, Ada\",\"Say \"\"hi\"\"\nagain\"\n",
         {"Quill, Ada", "", "", "", "Say \"hi\"\nagain"},
         {}},
    };
    // Only the first player is compared, so later rows in a case need only be read without a
    // refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.csv);
        const auto import = readRosterBytes(c.csv, "t.csv");
        ASSERT_FALSE(import.roster.players.empty());
        EXPECT_EQ(fieldsOf(import.roster).front(), c.first);
        EXPECT_EQ(import.summary.ignored, c.ignored);
    }
}

// A column is month-first unless some value can only be read day-first; 13/11/2010 has no 13th
// month and makes the column day-first, while 13/13/2010, no date in either order, is passed over.
TEST_F(RosterImportTest, DatesTakeTheColumnsOrderAndTwoDigitYearsThePastCentury) {
    using roster::DateOrder;
    EXPECT_EQ(roster::dateOrderOfColumn({"01/02/2011", "12/11/2010"}), DateOrder::MonthFirst);
    EXPECT_EQ(roster::dateOrderOfColumn({"01/02/2011", "13/11/2010"}), DateOrder::DayFirst);
    // A first part above 12 that is no date either way decides nothing.
    EXPECT_EQ(roster::dateOrderOfColumn({"01/02/2011", "13/13/2010"}), DateOrder::MonthFirst);
    // The year passed is the current one: a two-digit year becomes 20yy unless that is later, then
    // 19yy, so 26 gives 2026 and 27 gives 1927; year-first forms and month names read alike under
    // either order, a trailing time is dropped, and impossible or unparseable text gives a null
    // QDate.
    struct Case {
        const char* text;
        DateOrder order;
        QDate expected;
    } cases[] = {
        {"2012-03-14", DateOrder::DayFirst, {2012, 3, 14}},
        {"2012/3/14 10:30", DateOrder::MonthFirst, {2012, 3, 14}},
        {"3/14/12", DateOrder::MonthFirst, {2012, 3, 14}},
        {"14.3.26", DateOrder::DayFirst, {2026, 3, 14}},
        {"14.3.27", DateOrder::DayFirst, {1927, 3, 14}},  // 2027 is still to come
        {"1/2/1999", DateOrder::DayFirst, {1999, 2, 1}},
        {"14 Mar 2012", DateOrder::MonthFirst, {2012, 3, 14}},
        {"14-Mar-12", DateOrder::MonthFirst, {2012, 3, 14}},
        {"March 14, 2012", DateOrder::DayFirst, {2012, 3, 14}},
        {"2/30/2012", DateOrder::MonthFirst, {}},
        {"12", DateOrder::MonthFirst, {}},
        {"soon", DateOrder::MonthFirst, {}},
        {"1/2/3/4", DateOrder::MonthFirst, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roster::parseDateText(c.text, c.order, 2026), c.expected) << c.text;
}

// A workbook is built in memory and written with the BIFF8 writer; the reader must pass over the
// Notes sheet, which has no heading row, and use Players, whose headings sit on its second row.
TEST_F(RosterImportTest, AnotherWorkbooksCellsReadAsTheyShow) {
    namespace ss = spreadsheet;
    ss::Workbook book;
    book.addSheet("Notes").at(0, 0).value = ss::Value::fromText("Season notes");
    ss::Sheet& sheet = book.addSheet("Players");
    const char* headings[] = {"#", "Name", "DOB", "Phone", "Dues"};
    for (int c = 0; c < 5; ++c) sheet.at(1, c).value = ss::Value::fromText(headings[c]);
    ss::Style dateStyle;
    dateStyle.numberFormat = "dd/mm/yyyy";
    ss::Style percent;
    percent.numberFormat = "0%";
    // Control characters inside a text cell are removed, so this cell reads back as Ada Quill.
    sheet.at(2, 1).value = ss::Value::fromText("Ada\x01 Quill\x7F");
    // A number carrying a date format is read as that date.
    sheet.at(2, 2).value = ss::Value::fromNumber(ss::dateSerial(2012, 3, 14));
    sheet.at(2, 2).style = book.intern(dateStyle);
    // A large whole number reads back with all its digits, not in exponent form.
    sheet.at(2, 3).value = ss::Value::fromNumber(15551234567);
    sheet.at(3, 1).value = ss::Value::fromText("Bo Strand");
    // Text in the date column is parsed like CSV text; 25 is no month, so only the day-first
    // reading, 25 December, works.
    sheet.at(3, 2).value = ss::Value::fromText("25/12/2010");  // a date typed as text
    // A fraction with a percent format reads as it shows, 50%, not 0.5.
    sheet.at(3, 3).value = ss::Value::fromNumber(0.5);
    sheet.at(3, 3).style = book.intern(percent);
    const std::vector<std::uint8_t> bytes = ss::biff8::writeWorkbook(book);
    const auto import = readRosterBytes(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<qsizetype>(bytes.size())),
                                        "club.xls");
    EXPECT_EQ(fieldsOf(import.roster),
              (std::vector<Fields>{{"Ada Quill", shortDate(2012, 3, 14), "15551234567", "", ""},
                                   {"Bo Strand", shortDate(2010, 12, 25), "50%", "", ""}}));
    // The summary names the sheet that was chosen.
    EXPECT_EQ(import.summary.source, "sheet \"Players\" of a workbook");
    EXPECT_EQ(import.summary.ignored, (QStringList{"#", "Dues"}));
}

// Each bad input must be refused with a message saying why, naming the file line and column where
// known. The name is always roster.csv, yet the workbook-style inputs get workbook messages, so
// the contents, not the .csv name, pick the reader.
TEST_F(RosterImportTest, BadFilesAreRefusedNamingWhy) {
    const QByteArray longField(1025, 'x');
    struct Case {
        QByteArray bytes;
        const char* mentions;
    } cases[] = {
        {"Jersey,Team,Position\n7,Bears,Goal\n", "the headings found are \"Jersey\", \"Team\""},
        {QByteArray("\x00\x01\x02\x03junk\xFF\xFE\x00", 12), "binary"},
        {"", "empty"},
        {"\r\n \n\n", "empty"},
        {"Name,Phone\nAda,1\nBo," + longField + "\n", "line 3, column \"Phone\""},
        {"First,Last\nAda," + QByteArray(1020, 'y') + "\nAdam," + QByteArray(1020, 'y') + "\n",
         "line 3: the first and last name together"},
        {"Name,Phone\n\"Ada,1\n", "line 2: a quoted field is not closed"},
        {"Name,Phone\n\"Ada\" x,1\n", "line 2: text after a closing quote"},
        {"Name,Phone\n", "no players"},
        {"PK\x03\x04whatever", "not a readable .xlsx workbook: not a zip archive"},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 and then nothing", "not a readable Excel 97-2003"},
        {"\xFF\xFE"
         "A",
         "UTF-16"},  // an odd number of bytes
        {QByteArray("\xFF\xFE"
                    "A\x00\x00\xD8"
                    "B\x00",
                    8),
         "UTF-16"},  // half a surrogate pair
    };
    // A message only has to contain the expected words; on failure the first 40 input bytes are
    // printed beside it.
    for (const auto& c : cases) {
        const std::string what = refusal([&] { readRosterBytes(c.bytes, "roster.csv"); });
        EXPECT_NE(what.find(c.mentions), std::string::npos)
            << c.bytes.left(40).toStdString() << " -> " << what;
    }
    // A missing file is refused too; only a non-empty message is required.
    EXPECT_FALSE(refusal([&] { readRosterFile(rosterFixture("missing.csv")); }).empty());
    // JSON stays strict, told by its extension.
    EXPECT_NE(refusal([&] { readRosterBytes("Name\nAda\n", "t.json"); }).find("not valid JSON"),
              std::string::npos);
}

// A CSV written by playersCsv must read back as the same players, apart from what the export or
// the reader drops.
TEST_F(RosterImportTest, ExportedPlayersReadBackTheSame) {
    std::vector<roster::Player> players{
        {QString("Quill, Ada"), shortDate(2012, 3, 14), QString(" 555 0101"), std::nullopt,
         QString("Say \"hi\"\nagain")},
        {QString(), QString("0"), QString(), QString(), QString()},  // blank: left out
        {QString("Zoë; Müller"), QString("not known"), QString("1"), QString("z@x"), QString()},
    };
    // The export writes the five field names as headings, ends lines with CRLF and quotes a value
    // that holds a comma.
    const QByteArray csv = roster::playersCsv(players);
    EXPECT_TRUE(
        csv.startsWith("\xEF\xBB\xBFPlayer Name,Birthdate,Phone Number,Email Address,"
                       "Parent Name\r\n\"Quill, Ada\","));
    // The blank row is dropped, a nullopt email comes back as empty text, the phone loses its
    // leading space, and the quoted comma, quotes and line break all survive.
    const auto back = readRosterBytes(csv, "players.csv");
    EXPECT_EQ(fieldsOf(back.roster),
              (std::vector<Fields>{
                  {"Quill, Ada", shortDate(2012, 3, 14), "555 0101", "", "Say \"hi\"\nagain"},
                  {"Zoë; Müller", "not known", "1", "z@x", ""}}));
    // The headings are exactly the five field names, so the reader ignores none.
    EXPECT_TRUE(back.summary.ignored.isEmpty());
}

}  // namespace
