/*
 * Tests loadRoster and saveRoster against a recording store that logs every read and write, holds
 * values by key and fails chosen keys, and against a file store for a round trip. Each call runs
 * under a shell::Trap carrying a routine label. A failing step becomes one report holding the
 * problem, the label and a statement number, and the load or save goes on with the next step.
 * Stored keys are RowCount, six box keys such as "0 Team Name", and five keys per row made by
 * rowKey(field, row), with rows counted from 1.
 */
#include "roster/roster_persistence.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "fake_user_interaction.h"
#include "recording_settings_store.h"

using namespace kelvaron;
using roster::Player;
using roster::Roster;
using test::RecordingSettingsStore;

namespace {

// Each report holds its label followed by "at line", the statement number and two carriage
// returns, which the tests below match.
const QString kLoadLabel = "in Kelvaron2021/08/31.Form1.Form_Load ";
const QString kCloseLabel = "in Kelvaron2021/08/31.Form1.Form_QueryUnload ";

// The helpers build a Trap that shows failures through ui, so ui.messages and ui.errorReports()
// hold what a user would have seen.
Roster load(shell::SettingsStore& store, shell::UserInteraction& ui) {
    shell::Trap trap(kLoadLabel, ui);
    return roster::loadRoster(store, trap);
}

void save(const Roster& roster, shell::SettingsStore& store, shell::UserInteraction& ui) {
    shell::Trap trap(kCloseLabel, ui);
    roster::saveRoster(roster, store, trap);
}

// Fills one stored row through rowKey, so tests need not spell keys; field indices run 0 to 4.
void storeRow(RecordingSettingsStore& store, int row, const QStringList& fields) {
    for (int f = 0; f < fields.size(); ++f) store.values[roster::rowKey(f, row)] = fields[f];
}

Player textPlayer(const QString& name, const QString& birthdate = {}, const QString& phone = {},
                  const QString& email = {}, const QString& parent = {}) {
    return Player{name, birthdate, phone, email, parent};
}

// With nothing stored, the load still reads every key in a fixed order: the count, then rows 1 to
// 16 field by field, then the six boxes; the recorded reads pin that order.
TEST(RosterLoad, FirstRunGivesSixteenEmptyPlayersAndEmptyBoxes) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    const Roster roster = load(store, ui);

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(roster.players, std::vector<Player>(16, textPlayer("")));
    EXPECT_EQ(roster.team, "");
    EXPECT_EQ(roster.coachEmail, "");

    QStringList expected{"RowCount"};
    for (int r = 1; r <= 16; ++r)
        for (int f = 0; f < 5; ++f) expected << roster::rowKey(f, r);
    expected << "0 Team Name"
             << "1 Year / Season"
             << "2 Organization"
             << "13 Coach's Name"
             << "14 Phone Number"
             << "15 Email Address";
    EXPECT_EQ(store.reads, expected);
}

TEST(RosterLoad, StoredRowCountGivesTheNumberOfRows) {
    struct Case {
        const char* stored;
        int rows;
    };
    // Halves round to the even neighbour (0.5 gives 0, 1.5 and 2.5 give 2, 3.5 gives 4); leading
    // blanks and trailing text are skipped, exponents work, text or negatives give 0, and large
    // values stop at 65535.
    const Case cases[] = {{"3", 3},   {"0", 0},         {"2.5", 2},        {"3.5", 4},
                          {"abc", 0}, {"-5", 0},        {" 7 rows", 7},    {"1e2", 100},
                          {"", 0},    {"0.5", 0},       {"1.5", 2},        {"+4", 4},
                          {".", 0},   {"1e999", 65535}, {"1000000", 65535}};
    for (const Case& c : cases) EXPECT_EQ(roster::storedRowCount(c.stored), c.rows) << c.stored;
}

TEST(RosterLoad, ReadsOnlyTheStoredNumberOfRowsInOrder) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    store.values["RowCount"] = "3";
    // Four rows are stored but the count says 3, so row 4 is never read; text values keep their
    // outer blanks.
    for (int r = 1; r <= 4; ++r) storeRow(store, r, {QString("P%1").arg(r), "d", "p", "e", "m"});
    store.values["1 Year / Season"] = " 2024 / 25 ";
    const Roster roster = load(store, ui);

    ASSERT_EQ(roster.players.size(), 3u);
    EXPECT_EQ(roster.players[2], textPlayer("P3", "d", "p", "e", "m"));
    EXPECT_FALSE(store.reads.contains("RowSource 4"));
    EXPECT_EQ(roster.season, " 2024 / 25 ");
    EXPECT_TRUE(ui.messages.empty());
}

TEST(RosterLoad, AHugeStoredRowCountIsBounded) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    store.values["RowCount"] = "1000000";
    EXPECT_EQ(load(store, ui).players.size(), static_cast<std::size_t>(roster::kMaxStoredRows));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(RosterLoad, AFailingStepIsReportedWithItsNumberAndTheRestStillLoads) {
    struct Case {
        const char* failingKey;
        int line;
    };
    // The boxes are statements 174 to 184; a row's fields 150 to 158.
    const Case cases[] = {{"0 Team Name", 174},
                          {"13 Coach's Name", 180},
                          {"15 Email Address", 184},
                          {"RowSource 2", 150},
                          {"RowSource4 1", 158}};
    // Each failing key yields exactly one report with its statement number, and every other value
    // still loads; the boxes step by two, so 2 Organization falls at 178.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingKey);
        test::FakeUserInteraction ui;
        RecordingSettingsStore store;
        store.values["RowCount"] = "2";
        storeRow(store, 1, {"A", "1", "2", "3", "4"});
        storeRow(store, 2, {"B", "1", "2", "3", "4"});
        store.values["2 Organization"] = "Org";
        store.values["14 Phone Number"] = "555";
        store.failingReads = {c.failingKey};
        const Roster roster = load(store, ui);

        const auto reports = ui.errorReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].text.startsWith(QString("read failed: %1\r\n%2at line %3\r\r")
                                                   .arg(c.failingKey, kLoadLabel)
                                                   .arg(c.line)))
            << reports[0].text.toStdString();
        EXPECT_EQ(roster.organization, "Org");
        EXPECT_EQ(roster.coachPhone, "555");
        EXPECT_EQ(roster.players.size(), 2u);
    }
}

// A 1025-character phone is over the limit, so it comes back as nullopt with one report at 154;
// the 1024-character parent name in row 2 fits.
TEST(RosterLoad, AStoredFieldLongerThanAFieldHoldsIsReportedAndLeftNull) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    store.values["RowCount"] = "2";
    storeRow(store, 1, {"A", "1", QString(1025, 'x'), "3", "4"});
    storeRow(store, 2, {"B", "1", "2", "3", QString(1024, 'y')});
    const Roster roster = load(store, ui);

    const auto reports = ui.errorReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].text.contains(kLoadLabel + "at line 154\r\r"))
        << reports[0].text.toStdString();
    ASSERT_EQ(roster.players.size(), 2u);
    EXPECT_EQ(roster.players[0],
              (Player{QString("A"), QString("1"), std::nullopt, QString("3"), QString("4")}));
    EXPECT_EQ(roster.players[1], textPlayer("B", "1", "2", "3", QString(1024, 'y')));
}

TEST(RosterLoad, ADamagedStoreIsReportedOnceAtItsStepAndTheDefaultsLoad) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    const QString problem = "The settings file /x/Kelvaron.conf could not be read";
    // readProblem makes the store itself report damage; the load reports it once, at 146, ahead of
    // any key, and the sixteen default rows still load.
    store.readProblem = problem;
    const Roster roster = load(store, ui);
    const auto reports = ui.errorReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].text.startsWith(problem + "\r\n" + kLoadLabel + "at line 146\r\r"));
    EXPECT_EQ(roster.players.size(), 16u);
}

TEST(RosterLoad, CollectsFailuresWithoutAMessageBoxUnderACollectingTrap) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    store.failingReads = {"2 Organization"};
    std::vector<shell::TrapReport> reports;
    // collectInto sends reports to a vector instead of the user, each holding the label, the
    // statement number and the message.
    shell::Trap trap(kLoadLabel, shell::collectInto(reports));
    roster::loadRoster(store, trap);
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (shell::TrapReport{kLoadLabel, 178, "read failed: 2 Organization"}));
}

TEST(RosterSave, WritesBoxesRowCountAndRowsInOrderThenCommitsOnce) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    Roster roster;
    roster.team = "Bears";
    roster.season = "2024 / 25";
    roster.organization = "Org";
    roster.coachName = "  Coach O'Neil  ";
    roster.coachPhone = "555";
    roster.coachEmail = "c@d.e";
    roster.players = {textPlayer("Ann", "1/2/2010", "555", "a@b.c", "Mom"),
                      Player{QString(""), QString("0"), std::nullopt, std::nullopt, std::nullopt}};
    save(roster, store, ui);

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(store.commits, 1);
    // The order is the boxes, then RowCount, then rows field by field, with one commit at the end;
    // rowKey puts field 3 of row 1, the email, under RowSource3 1.
    QStringList expected{"0 Team Name",     "1 Year / Season",  "2 Organization", "13 Coach's Name",
                         "14 Phone Number", "15 Email Address", "RowCount"};
    for (int r = 1; r <= 2; ++r)
        for (int f = 0; f < 5; ++f) expected << roster::rowKey(f, r);
    EXPECT_EQ(store.writes, expected);
    EXPECT_EQ(store.values["RowCount"], "2");
    EXPECT_EQ(store.values["0 Team Name"], "Bears");
    EXPECT_EQ(store.values["13 Coach's Name"], "  Coach O'Neil  ");
    EXPECT_EQ(store.values["15 Email Address"], "c@d.e");
    EXPECT_EQ(store.values["RowSource3 1"], "a@b.c");
    // The row the Insert command makes: null fields are saved as empty text.
    EXPECT_EQ(store.values["RowSource 2"], "");
    EXPECT_EQ(store.values["RowSource1 2"], "0");
    EXPECT_EQ(store.values["RowSource4 2"], "");
}

TEST(RosterSave, ShrinkingKeepsTheKeysOfLongerRostersButLoadsOnlyTheCount) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    Roster twenty;
    for (int r = 1; r <= 20; ++r) twenty.players.push_back(textPlayer(QString("P%1").arg(r)));
    save(twenty, store, ui);
    // Saving five over twenty rewrites the count but leaves rows 6 to 20 stored; the count alone
    // keeps the load from reading them.
    Roster five = twenty;
    five.players.resize(5);
    save(five, store, ui);
    EXPECT_EQ(store.values["RowCount"], "5");
    EXPECT_EQ(store.values["RowSource 20"], "P20");
    EXPECT_EQ(load(store, ui).players, five.players);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(RosterSave, NoPlayersSavesACountOfZeroAndLoadsNone) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    save(Roster{}, store, ui);
    // With no players only the count is written, and no row keys at all.
    EXPECT_EQ(store.values["RowCount"], "0");
    EXPECT_FALSE(store.values.count("RowSource 1"));
    EXPECT_TRUE(load(store, ui).players.empty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST(RosterSave, AStoreThatCannotBeWrittenIsReportedAtItsSteps) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    store.commitFailure =
        "Cannot save the settings file /ro/Marrowfen/Kelvaron.conf: Permission denied";
    // Three writes and the commit fail: each write failure is reported at its own statement as it
    // happens, the commit failure comes last with its message first, and the writes in between
    // still land.
    store.failingWrites = {"14 Phone Number", "RowCount", "RowSource2 1"};
    Roster roster;
    roster.players = {textPlayer("A"), textPlayer("B")};
    save(roster, store, ui);
    const auto reports = ui.errorReports();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_TRUE(reports[0].text.contains(kCloseLabel + "at line 106\r\r"));
    EXPECT_TRUE(reports[1].text.contains(kCloseLabel + "at line 110\r\r"));
    EXPECT_TRUE(reports[2].text.contains(kCloseLabel + "at line 124\r\r"));
    EXPECT_TRUE(
        reports[3].text.startsWith(store.commitFailure + "\r\n" + kCloseLabel + "at line 132\r\r"));
    EXPECT_EQ(store.values["15 Email Address"], "");  // the other writes went on
    EXPECT_EQ(store.values["RowSource 2"], "B");
}

TEST(RosterPersistence, RoundTripThroughTheFileStore) {
    test::FakeUserInteraction ui;
    QTemporaryDir dir;
    Roster roster;
    roster.team = "Bären";
    roster.season = "2024 / 25";
    roster.coachEmail = "  blank  ";
    // The values hold characters a text settings file could take as syntax or strip: brackets, =,
    // quotes, ;, #, a backslash, a line break, a tab and outer blanks.
    roster.players = {textPlayer(" Zoë ", "1/2/2010", "", "x=y#z\\n", "Line\nbreak"),
                      textPlayer("[Section]", "=", "\"quoted\"", ";comment", "tab\there")};
    {
        shell::FileSettingsStore store(dir.path());
        save(roster, store, ui);
    }
    shell::FileSettingsStore store(dir.path());
    EXPECT_EQ(load(store, ui), roster);
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
