// The roster reader on the files coaches get today: .xlsx from team websites,
// spreadsheets and LibreOffice, headings in the clubs' languages, parents'
// contacts, and rows it must not misread in silence. Each case asserts every
// player's five fields and the summary's warnings.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "roster/column_choice_store.h"
#include "roster/date_normalising.h"
#include "roster/example_roster.h"
#include "roster/players_csv.h"
#include "roster/roster_files.h"
#include "roster/xlsx_workbook.h"
#include "roster_fixtures.h"
#include "spreadsheet/typed_input.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

using namespace kelvaron;
using roster::ColumnUse;
using roster::RosterFileError;
using test::Fields;
using test::fieldsOf;
using test::refusal;
using test::rosterFixture;
using test::shortDate;

namespace {

// The readers as on 1 June 2026: two-digit years complete to it and a birth
// date after it is in the future.
roster::ReadOptions onTheDay(roster::ReadOptions options = {}) {
    // The fixed day keeps results apart from the clock: two-digit years complete against it, and
    // the fixtures' later birth dates are warned about as future ones.
    options.today = QDate(2026, 6, 1);
    return options;
}
// Hides roster::readRosterBytes for the tests below, so every read uses the fixed day while
// keeping any other options passed in.
roster::RosterImport readRosterBytes(const QByteArray& bytes, const QString& name,
                                     const roster::ReadOptions& options = {}) {
    return roster::readRosterBytes(bytes, name, onTheDay(options));
}
// The same for files read from disk by path.
roster::RosterImport readRosterFile(const QString& path, const roster::ReadOptions& options = {}) {
    return roster::readRosterFile(path, onTheDay(options));
}

// An empty fixture that only groups the cases under one suite name.
class RosterFileCasesTest : public ::testing::Test {};

// One expected outcome per fixture file: every player's five fields in order, the source
// description, each role with the headings it came from, headings left unused, the birth-date
// order sentence and every warning in order.
struct FileCase {
    const char* file;
    const char* source;
    std::vector<Fields> players;
    // Each entry pairs a field with the heading or headings feeding it; two headings, such as a
    // given name and a surname, are joined into one field.
    std::vector<ColumnUse> used;
    QStringList ignored;
    QString dates;
    QStringList warnings;
};

TEST_F(RosterFileCasesTest, RealShapedFilesReadWithEveryFieldAndWarning) {
    // The future date and the expected dates are built with shortDate, so they match the form the
    // reader writes dates in on this system.
    const QString future = shortDate(2030, 1, 1);
    // The expected date sentences name the system's own order, so they are built from it rather
    // than written out.
    const QString systemOrder = roster::systemDateOrder() == roster::DateOrder::DayFirst
                                    ? QStringLiteral("day-first")
                                    : QStringLiteral("month-first");
    const FileCase cases[] = {
        {"team_site.xlsx",
         "sheet \"Roster\" of an .xlsx workbook",
         {{"Ada Quill", shortDate(2012, 3, 14), "5550101", "mara@example.org", "Mara Quill"},
          {"Bo Strand", shortDate(2011, 11, 2), "555 0102", "", "Lee Strand"},
          {"Cy Neil", shortDate(2012, 7, 4), "", "'=1+1", ""},
          {"Dee Park", future, "", "", "Ann"}},
         {{"Player Name", {"Player First Name", "Player Last Name"}},
          {"Birthdate", {"DOB"}},
          {"Phone Number", {"Parent Phone"}},
          {"Email Address", {"Parent Email"}},
          {"Parent Name", {"Parent First Name", "Parent Last Name"}}},
         {"Jersey", "Paid"},
         {},
         {"row 7: birth date \"" + future + "\" lies in the future; kept as written"}},
        {"two_row_headings.xlsx",
         "sheet \"Team\" of an .xlsx workbook",
         {{"Ada Quill", shortDate(2012, 3, 14), "555 0101", "mara@example.org", "Mara Quill"},
          {"Bo Strand", shortDate(2011, 11, 2), "555 0102", "", "Lee Strand"}},
         {{"Player Name", {"Player"}},
          {"Birthdate", {"Born"}},
          {"Phone Number", {"Parent/Guardian Mobile"}},
          {"Email Address", {"Parent/Guardian Email"}},
          {"Parent Name", {"Parent/Guardian Name"}}},
         {},
         {},
         {}},
        {"instructions_first.xlsx",
         "sheet \"Players\" of an .xlsx workbook",
         {{"Ada Quill", shortDate(2012, 3, 14), "555 0101", "", ""},
          {"Bo Strand", shortDate(2011, 11, 2), "555 0102", "", ""}},
         {{"Player Name", {"Name"}}, {"Birthdate", {"Birth date"}}, {"Phone Number", {"Phone"}}},
         {},
         {},
         {}},
        {"handmade.xlsx",
         "sheet \"Kids\" of an .xlsx workbook",
         {{"Ada Qu&ill", shortDate(2012, 3, 14), "5550101", "#N/A", "TRUE"},
          {"Bo Strand", shortDate(2011, 11, 2), "'=B12", "12.5", "+A1"}},
         {{"Player Name", {"Name"}},
          {"Birthdate", {"DOB"}},
          {"Phone Number", {"Phone"}},
          {"Email Address", {"Email"}},
          {"Parent Name", {"Parent"}}},
         {},
         {},
         {}},
        {"libreoffice_german.xlsx",
         "sheet \"libreoffice_german\" of an .xlsx workbook",
         {{"Zoë Müller", shortDate(2013, 3, 14), "0171 2345678", "mueller@example.de",
           "Jürgen Müller"},
          {"José Peña", shortDate(2012, 4, 3), "", "pena@example.es", "Ana Peña"}},
         {{"Player Name", {"Vorname", "Nachname"}},
          {"Birthdate", {"Geburtsdatum"}},
          {"Phone Number", {"Telefon"}},
          {"Email Address", {"E-Mail der Eltern"}},
          {"Parent Name", {"Eltern"}}},
         {},
         {},
         {}},
        {"never_silent.csv",
         "a CSV file (comma-separated, UTF-8)",
         {{"Ada Quill", shortDate(2012, 3, 14), "555 0100", "", ""},
          {"Smith, John", shortDate(2012, 3, 15), "555 0101", "", ""},
          {"Bo \"Speedy\" Strand", shortDate(2012, 4, 1), "555 0102", "", ""},
          {"Cy Neil", "32/13/2012", "", "", ""},
          {"Dee Park", "next week", "", "", ""},
          {"Eve Stone", "1/2/2030", "555 0105", "", ""}},
         {{"Player Name", {"Player Name"}},
          {"Birthdate", {"Birthdate"}},
          {"Phone Number", {"Phone"}}},
         {},
         "Birth dates read month-first: \"3/14/2012\" on line 2.",
         {"line 3: 4 fields under 3 headings; \"Smith, John\" read as one name (comma outside "
          "quotes)",
          "line 4: a quote inside an unquoted field, taken as part of the text",
          "line 5: birth date \"32/13/2012\" is not a date; kept as written",
          "line 6: birth date \"next week\" is not a date; kept as written",
          "line 7: 4 fields under 3 headings; read as they stand, \"extra\" left out",
          "line 7: birth date \"1/2/2030\" lies in the future; kept as written"}},
        {"ambiguous_dates.csv",
         "a CSV file (comma-separated, UTF-8)",
         {{"Ada Quill",
           roster::systemDateOrder() == roster::DateOrder::DayFirst ? shortDate(2013, 4, 3)
                                                                    : shortDate(2013, 3, 4),
           "", "", ""},
          {"Bo Strand",
           roster::systemDateOrder() == roster::DateOrder::DayFirst ? shortDate(2013, 8, 7)
                                                                    : shortDate(2013, 7, 8),
           "", "", ""}},
         {{"Player Name", {"Name"}}, {"Birthdate", {"DOB"}}},
         {},
         "Birth dates read " + systemOrder +
             ", the order of this system's dates: each reads either way (\"03/04/2013\" on "
             "line 2).",
         {"every birth date reads day-first and month-first; read " + systemOrder +
          ", the order of this system's dates"}},
        {"german_headings.csv",
         "a CSV file (semicolon-separated, UTF-8)",
         {{"Ada Quill", shortDate(2013, 3, 14), "0171 1", "", "Mara Quill"},
          {"Bo Strand", shortDate(2011, 11, 2), "", "", ""}},
         {{"Player Name", {"Vorname", "Name"}},
          {"Birthdate", {"Geburtsdatum"}},
          {"Phone Number", {"Telefon"}},
          {"Parent Name", {"Eltern"}}},
         {},
         "Birth dates read day-first: \"14.03.2013\" on line 2.",
         {}},
    };
    // Every part of each summary is compared whole, so an extra or reworded warning fails the
    // case.
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        roster::RosterImport import;
        // The assignment sits inside ASSERT_NO_THROW, so a throw ends this case before the checks
        // read a default import.
        ASSERT_NO_THROW(import = readRosterFile(rosterFixture(c.file)));
        EXPECT_EQ(fieldsOf(import.roster), c.players);
        EXPECT_EQ(import.summary.source, QString::fromUtf8(c.source));
        // The summary's player count must match the players actually read.
        EXPECT_EQ(import.summary.players, static_cast<int>(c.players.size()));
        EXPECT_EQ(import.summary.used, c.used);
        EXPECT_EQ(import.summary.ignored, c.ignored);
        EXPECT_EQ(import.summary.dates, c.dates);
        EXPECT_EQ(import.summary.warnings, c.warnings);
    }
}

// Each bad workbook must be refused with a message containing the reason; matching only a part
// leaves room for more detail, such as where in the part the damage lies.
TEST_F(RosterFileCasesTest, BadXlsxFilesAreRefusedNamingWhy) {
    const struct {
        const char* file;
        const char* mentions;
    } cases[] = {
        {"no_sheet.xlsx", "not a readable .xlsx workbook: the workbook holds no worksheet"},
        {"damaged.xlsx", "part xl/worksheets/kids.xml is damaged (line 1"},
        {"bomb.xlsx", "part xl/worksheets/kids.xml unpacks to more than 64 MB"},
        {"doctype.xlsx", "part xl/worksheets/kids.xml holds a document type declaration"},
    };
    for (const auto& c : cases) {
        const std::string what = refusal([&] { readRosterFile(rosterFixture(c.file)); });
        EXPECT_NE(what.find(c.mentions), std::string::npos) << c.file << " -> " << what;
    }
    // The zip signature alone is not enough: bytes that begin with it and then hold junk are
    // refused as not a zip archive.
    const std::string notZip =
        refusal([] { readRosterBytes(QByteArray("PK\x03\x04 and then junk"), "team.xlsx"); });
    EXPECT_NE(notZip.find("not a readable .xlsx workbook: not a zip archive"), std::string::npos)
        << notZip;
}

// One CSV text with the fields expected for its first player and the headings expected to go
// unused.
struct TextCase {
    const char* csv;
    Fields first;
    QStringList ignored;
};

// Only the first player is compared, so each text needs just one data row to test its headings.
void expectFirstPlayers(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.csv);
        roster::RosterImport import;
        ASSERT_NO_THROW(import = readRosterBytes(QByteArray(c.csv), "t.csv"));
        ASSERT_FALSE(import.roster.players.empty());
        EXPECT_EQ(fieldsOf(import.roster).front(), c.first);
        EXPECT_EQ(import.summary.ignored, c.ignored);
    }
}

// Headings in several languages map to the five fields. Where a surname and a given-name column
// both appear, the name is joined given name first whatever the column order: "Nom;Prénom" with
// "Quill;Ada" gives "Ada Quill". Slashes, dashes and dots in dates, and tab or semicolon
// separators, all give the same result.
TEST_F(RosterFileCasesTest, HeadingsInTheClubsLanguages) {
    const QString date = shortDate(2013, 3, 14);
    expectFirstPlayers({
        {"Nom;Prénom;Date de naissance;Téléphone;Courriel;Responsable légal\n"
         "Quill;Ada;14/03/2013;06 1;a@x.fr;Mara\n",
         {"Ada Quill", date, "06 1", "a@x.fr", "Mara"},
         {}},
        {"NOMBRE,APELLIDOS,FECHA DE NACIMIENTO,TELÉFONO,CORREO ELECTRÓNICO,PADRE O TUTOR\n"
         "Ada,Quill,14/03/2013,600 1,a@x.es,Mara\n",
         {"Ada Quill", date, "600 1", "a@x.es", "Mara"},
         {}},
        {"Cognome,Nome,Data di nascita,Cellulare,E-mail,Genitore\n"
         "Quill,Ada,14/03/2013,333 1,a@x.it,Mara\n",
         {"Ada Quill", date, "333 1", "a@x.it", "Mara"},
         {}},
        {"Voornaam\tAchternaam\tGeboortedatum\tTelefoon\tE-mailadres\tOuder/verzorger\n"
         "Ada\tQuill\t14-03-2013\t06 1\ta@x.nl\tMara\n",
         {"Ada Quill", date, "06 1", "a@x.nl", "Mara"},
         {}},
        {"Nome,Sobrenome,Data de nascimento,Telemóvel,E-mail,Responsável\n"
         "Ada,Quill,14/03/2013,91 1,a@x.pt,Mara\n",
         {"Ada Quill", date, "91 1", "a@x.pt", "Mara"},
         {}},
        {"Spieler;Geb.-Datum;Handy;E-Mail-Adresse;Erziehungsberechtigter\n"
         "Ada Quill;14.03.2013;0171 1;a@x.de;Mara\n",
         {"Ada Quill", date, "0171 1", "a@x.de", "Mara"},
         {}},
        // A lone "Nom" or "Nombre" is the whole name.
        {"Nom,Naissance\nAda Quill,14/03/2013\n", {"Ada Quill", date, "", "", ""}, {}},
        {"Nombre\nAda Quill\n", {"Ada Quill", "", "", "", ""}, {}},
    });
}

// A contact's columns fill phone, email and parent name only where the player has no column of its
// own; a contact column that loses is listed as ignored, and a contact's given and family names
// are joined.
TEST_F(RosterFileCasesTest, ContactsFillWhatThePlayerHasNoColumnFor) {
    expectFirstPlayers({
        // Mother's and father's columns, in either order of words.
        {"Player,Mother's Name,Mother's Cell,Email Father\nAda,Mara,555 1,dad@x\n",
         {"Ada", "", "555 1", "dad@x", "Mara"},
         {}},
        // The player's own phone wins; the parent's is left out and named.
        {"Name,Phone,Parent 1 Phone,Parent 1 Email,Guardian First Name,Guardian Last Name\n"
         "Ada,555 0,555 1,p@x,Mara,Quill\n",
         {"Ada", "", "555 0", "p@x", "Mara Quill"},
         {"Parent 1 Phone"}},
        // The first contact of two wins.
        {"Name,Emergency Contact,Emergency Contact Phone,Parent Email,Father Email\n"
         "Ada,Mara Quill,555 9,m@x,f@x\n",
         {"Ada", "", "555 9", "m@x", "Mara Quill"},
         {"Father Email"}},
        {"Nombre,Teléfono del padre,Correo de la madre,Madre\nAda,600 1,m@x,Mara\n",
         {"Ada", "", "600 1", "m@x", "Mara"},
         {}},
    });
    // The summary names each contact column with the field it fills, in the order of the fields
    // rather than the file's columns.
    const auto import =
        readRosterBytes("Player,Parent Email,Parent Phone\nAda,p@x,555 1\n", "t.csv");
    EXPECT_NE(import.summary.text().indexOf(
                  "\"Parent Phone\" as Phone Number, \"Parent Email\" as Email Address"),
              -1)
        << import.summary.text().toStdString();
}

// Text starting with = gets an apostrophe in front; text starting with +, - or @, and text already
// starting with an apostrophe, stays as it is.
TEST_F(RosterFileCasesTest, TextThatLooksLikeAFormulaStaysText) {
    const auto import = readRosterBytes(
        "Name,Phone,Email,Parent\n=1+1,=B12,+A1,@SUM(A1:A2)\n'=x,-A1,'t Hart,Ann\n", "t.csv");
    EXPECT_EQ(fieldsOf(import.roster),
              (std::vector<Fields>{{"'=1+1", "", "'=B12", "+A1", "@SUM(A1:A2)"},
                                   {"'=x", "", "-A1", "'t Hart", "Ann"}}));
    // JSON text gets the same apostrophe, in the team box as in player names.
    const auto json =
        readRosterBytes(R"({"team":"=Lions","players":[{"name":"=A1","phone":"555"}]})", "t.json");
    EXPECT_EQ(json.roster.team, "'=Lions");
    EXPECT_EQ(json.roster.players.front().name, QString("'=A1"));
    // Typed input writes the marked text as the text it is; a typed "=" still
    // makes a formula.
    namespace ss = spreadsheet;
    // Typed input with an apostrophe before = makes no formula and stores the text without the
    // apostrophe: "'=B12" stores "=B12".
    for (const char* marked : {"'=1+1", "'=B12", "'=SUM(A1:A2)"}) {
        const ss::TypedInput input = ss::interpretTypedInput(marked);
        EXPECT_TRUE(input.formula.empty()) << marked;
        EXPECT_EQ(input.value, ss::Value::fromText(std::string(marked + 1))) << marked;
    }
    // Without the apostrophe, = starts a formula stored without the =; "+A1" stays text, and "'t
    // Hart" keeps its apostrophe.
    EXPECT_EQ(ss::interpretTypedInput("=1+1").formula, "1+1");
    EXPECT_EQ(ss::interpretTypedInput("+A1").value, ss::Value::fromText("+A1"));
    EXPECT_EQ(ss::interpretTypedInput("'t Hart").value, ss::Value::fromText("'t Hart"));
}

// Reading with a group column keeps that column off the ignored list; splitByGroup then makes one
// roster per team, sets each roster's team box to it, and leaves out a player with nothing under
// the column, with a warning.
TEST_F(RosterFileCasesTest, ALeagueSheetSplitsIntoOneRosterPerTeam) {
    const roster::RosterImport import = readRosterFile(rosterFixture("league.csv"), {"TEAM", {}});
    EXPECT_TRUE(import.summary.ignored.isEmpty());
    QStringList warnings;
    const auto teams = roster::splitByGroup(import, "TEAM", warnings);
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[0].team, "Lions");
    EXPECT_EQ(teams[0].roster.team, "Lions");
    EXPECT_EQ(fieldsOf(teams[0].roster),
              (std::vector<Fields>{{"Ada Quill", shortDate(2012, 3, 14), "", "m@x", ""},
                                   {"Cy Neil", shortDate(2012, 7, 4), "", "", ""}}));
    EXPECT_EQ(teams[1].roster.team, "Bears");
    EXPECT_EQ(fieldsOf(teams[1].roster),
              (std::vector<Fields>{{"Bo Strand", shortDate(2011, 11, 2), "", "", ""}}));
    EXPECT_EQ(warnings, QStringList{"line 5: nothing under \"TEAM\"; the player is left out"});

    // A group column missing from the headings is refused for CSV and .xlsx alike; the CSV message
    // goes on to list the headings found.
    for (const auto& [file, mentions] : std::vector<std::pair<const char*, const char*>>{
             {"service_export.csv", "no column \"Club\" to split by; the headings are \"First"},
             {"team_site.xlsx", "no column \"Club\" to split by"}}) {
        try {
            readRosterFile(rosterFixture(file), {"Club", {}});
            // Reaching here means nothing was refused, which fails the case.
            ADD_FAILURE() << file;
        } catch (const RosterFileError& e) {
            EXPECT_NE(std::string(e.what()).find(mentions), std::string::npos) << e.what();
        }
    }
    // A JSON file read with a group column is refused too.
    EXPECT_THROW(readRosterBytes(R"({"players":[]})", "t.json", {"Team", {}}), RosterFileError);
}

// Columns chosen by hand override the reader's matching: "kid" becomes the name, and "mobile",
// given no role, lands among the ignored with "Shirt".
TEST_F(RosterFileCasesTest, ColumnsChosenByHandWinAndAreRememberedByHeadingSet) {
    using roster::ColumnRole;
    const QByteArray csv = "Kid;Mobile;Shirt\nAda;555 1;7\n";
    const roster::ColumnChoices choices{{"kid", ColumnRole::Name}, {"mobile", std::nullopt}};
    const auto import = readRosterBytes(csv, "t.csv", {QString(), choices});
    EXPECT_EQ(fieldsOf(import.roster), (std::vector<Fields>{{"Ada", "", "", "", ""}}));
    EXPECT_EQ(import.summary.ignored, (QStringList{"Mobile", "Shirt"}));
    // The preview keeps the headings as written in the file, and the store is looked up with them.
    EXPECT_EQ(import.preview.headings, (QStringList{"Kid", "Mobile", "Shirt"}));

    QTemporaryDir folder;
    const roster::ColumnChoiceStore store(folder.filePath("sub/column-choices.json"));
    // A store in a fresh temporary folder holds no choices for any heading set.
    EXPECT_TRUE(store.choicesFor(import.preview.headings).empty());
    store.remember(import.preview.headings, choices);
    store.remember({"Other"}, {{"other", ColumnRole::Parent}});
    // A heading set matches with case and a trailing full stop ignored, but only as a whole: a set
    // without "Shirt" finds nothing, and each remembered set keeps its own choices.
    EXPECT_EQ(store.choicesFor({"KID", "mobile", "Shirt."}), choices);
    EXPECT_TRUE(store.choicesFor({"Kid", "Mobile"}).empty());
    EXPECT_EQ(store.choicesFor({"Other"}), (roster::ColumnChoices{{"other", ColumnRole::Parent}}));
}

// Players read from a CSV, written out by playersCsv and read again must come out equal, so
// nothing read depends on the first file in a way the written CSV loses.
TEST_F(RosterFileCasesTest, WhatWasReadReadsBackTheSameFromOurCsv) {
    const char* cases[] = {
        // A future date (kept as written) decides no order: 07.06.2011 is
        // read in the system's order, and so again from our CSV.
        "Name,DOB\nAda,15.06.6011\nBo,07.06.2011\n",
        // A field listing headings with another separator does not make
        // that separator the file's.
        "Player Name,Birthdate,Phone Number,Email Address,Parent Name\n"
        "Ada,,,,\"x;Date of Birth;Phone;E-mail;Parent name;Notes\"\n",
    };
    for (const char* csv : cases) {
        SCOPED_TRACE(csv);
        const auto first = readRosterBytes(csv, "t.csv").roster.players;
        const auto second = readRosterBytes(roster::playersCsv(first), "again.csv").roster.players;
        EXPECT_EQ(second, first);
    }
    // The far-future date is kept as written and warned about, and decides no order; the other
    // date reads either way, so the system's order is used and named.
    const auto future = readRosterBytes(cases[0], "t.csv");
    EXPECT_EQ(future.summary.warnings.back(),
              "line 2: birth date \"15.06.6011\" lies in the future; kept as written");
    EXPECT_TRUE(future.summary.dates.contains("the order of this system's dates"));
}

// Reads the .xlsx straight into a workbook to see each cell's kind: a number, an error value and a
// boolean keep their kinds, where the roster read gave them as the texts "5550101", "#N/A" and
// "TRUE".
TEST_F(RosterFileCasesTest, XlsxCellsKeepTheirKinds) {
    QFile file(rosterFixture("handmade.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList warnings;
    namespace ss = spreadsheet;
    const ss::Workbook book = roster::readXlsxWorkbook(file.readAll(), warnings);
    ASSERT_EQ(book.sheets().size(), 1u);
    const ss::Sheet& sheet = book.sheets().front();
    EXPECT_EQ(sheet.name(), "Kids");
    EXPECT_EQ(sheet.find(2, 3)->value, ss::Value::fromNumber(5550101));
    EXPECT_EQ(sheet.find(2, 4)->value, ss::Value::fromError(ss::ErrorCode::NA));
    EXPECT_EQ(sheet.find(2, 5)->value, ss::Value::fromBool(true));
    EXPECT_EQ(sheet.find(3, 1)->value, ss::Value::fromText("Bo Strand"));
    // The cell holds the result the formula showed and is not marked as a formula.
    EXPECT_FALSE(sheet.find(3, 1)->isFormula());  // the result as shown, never the formula
    // A date cell holds its serial number, the same one dateSerial gives for that day.
    EXPECT_EQ(sheet.find(3, 2)->value, ss::Value::fromNumber(ss::dateSerial(2011, 11, 2)));
    EXPECT_TRUE(warnings.isEmpty());
}

}  // namespace
