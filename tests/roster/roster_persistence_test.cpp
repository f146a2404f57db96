#include "roster/roster_persistence.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "fake_roster_window.h"
#include "fake_user_interaction.h"
#include "recording_settings_store.h"

using namespace kelvaron;
using roster::PlayerTable;
using test::FakeRosterWindow;
using test::makePlayerTable;
using test::RecordingSettingsStore;
using test::tableRows;
using test::textRow;

namespace {

const QString kLoadLabel = "in Kelvaron2021/08/31.Form1.Form_Load ";
const QString kCloseLabel = "in Kelvaron2021/08/31.Form1.Form_QueryUnload ";

void load(FakeRosterWindow& window, shell::SettingsStore& store) {
    shell::Trap trap(kLoadLabel);
    roster::LoadRoster(window, store, trap);
}

void save(FakeRosterWindow& window, shell::SettingsStore& store) {
    shell::Trap trap(kCloseLabel);
    roster::SaveRoster(window, store, trap);
}

void storeRow(RecordingSettingsStore& store, int row, const QStringList& fields) {
    for (int f = 0; f < fields.size(); ++f) store.values[roster::rowKey(f, row)] = fields[f];
}

TEST(RosterLoad, FirstRunGivesSixteenEmptyRowsAndEmptyBoxes) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    FakeRosterWindow window(PlayerTable{});
    load(window, store);

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(window.playerTable().recordCount(), 16);
    for (const auto& row : tableRows(window.playerTable()))
        for (const auto& field : row) EXPECT_EQ(field, QString(""));
    EXPECT_EQ(window.playerTable().position(), 0);
    for (int index : roster::kBoxIndexes) EXPECT_EQ(window.boxText(index), "");
    EXPECT_EQ(window.columnWidths,
              (std::map<int, int>{{0, 2500}, {1, 1300}, {2, 1300}, {3, 1800}, {4, 1800}}));
    // The grid is bound after the rows are read, the widths after binding.
    EXPECT_EQ(window.calls.indexOf("replacePlayerTable"), 0);
    EXPECT_LT(window.calls.indexOf("bindGrid"), window.calls.indexOf("setColumnWidth(0,2500)"));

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
    for (int r = 1; r <= 4; ++r) storeRow(store, r, {QString("P%1").arg(r), "d", "p", "e", "m"});
    store.values["1 Year / Season"] = " 2024 / 25 ";
    FakeRosterWindow window(PlayerTable{});
    load(window, store);

    ASSERT_EQ(window.playerTable().recordCount(), 3);
    EXPECT_EQ(tableRows(window.playerTable())[2], textRow("P3", "d", "p", "e", "m"));
    EXPECT_FALSE(store.reads.contains("RowSource 4"));
    EXPECT_EQ(window.boxText(1), " 2024 / 25 ");
    EXPECT_TRUE(ui.messages.empty());
}

TEST(RosterLoad, AHugeStoredRowCountIsBounded) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    store.values["RowCount"] = "1000000";
    FakeRosterWindow window(PlayerTable{});
    load(window, store);
    EXPECT_EQ(window.playerTable().recordCount(), roster::kMaxStoredRows);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(RosterLoad, AFailingStepIsReportedOnceAndTheRestStillLoads) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    store.values["RowCount"] = "2";
    storeRow(store, 1, {"A", "1", "2", "3", "4"});
    storeRow(store, 2, {"B", "1", "2", "3", "4"});
    store.values["2 Organization"] = "Org";
    store.values["14 Phone Number"] = "555";
    store.failingReads = {"13 Coach's Name"};
    FakeRosterWindow window(PlayerTable{});
    load(window, store);

    const auto reports = ui.errorReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].text.startsWith("read failed: 13 Coach's Name\r\n" + kLoadLabel +
                                           "at line 180\r\r"));
    EXPECT_EQ(window.boxText(2), "Org");
    EXPECT_EQ(window.boxText(14), "555");
    EXPECT_EQ(window.playerTable().recordCount(), 2);
}

TEST(RosterLoad, ADamagedStoreIsReportedOnceAndTheDefaultsLoad) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    store.readProblem = "The settings file /x/Kelvaron.conf could not be read";
    FakeRosterWindow window(PlayerTable{});
    load(window, store);
    const auto reports = ui.errorReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].text.contains("Kelvaron.conf could not be read\r\n" + kLoadLabel +
                                         "at line 146"));
    EXPECT_EQ(window.playerTable().recordCount(), 16);
}

TEST(RosterSave, WritesBoxesRowCountAndRowsInOrderThenCommitsOnce) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    FakeRosterWindow window(
        makePlayerTable({textRow("Ann", "1/2/2010", "555", "a@b.c", "Mom"),
                         {QString(""), QString("0"), std::nullopt, std::nullopt, std::nullopt}}));
    window.playerTable().moveLast();
    window.boxes = {{0, "Bears"}, {1, "2024 / 25"}, {2, "Org"}, {13, "  Coach O'Neil  "},
                    {14, "555"},  {15, "c@d.e"}};
    save(window, store);

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(store.commits, 1);
    QStringList expected{"0 Team Name",     "1 Year / Season",  "2 Organization", "13 Coach's Name",
                         "14 Phone Number", "15 Email Address", "RowCount"};
    for (int r = 1; r <= 2; ++r)
        for (int f = 0; f < 5; ++f) expected << roster::rowKey(f, r);
    EXPECT_EQ(store.writes, expected);
    EXPECT_EQ(store.values["RowCount"], "2");
    EXPECT_EQ(store.values["13 Coach's Name"], "  Coach O'Neil  ");
    EXPECT_EQ(store.values["RowSource3 1"], "a@b.c");
    // The row the Insert command makes: null fields are saved as empty text.
    EXPECT_EQ(store.values["RowSource 2"], "");
    EXPECT_EQ(store.values["RowSource1 2"], "0");
    EXPECT_EQ(store.values["RowSource4 2"], "");
}

TEST(RosterSave, ShrinkingKeepsTheKeysOfLongerRostersButLoadsOnlyTheCount) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    std::vector<test::PlayerRow> twenty;
    for (int r = 1; r <= 20; ++r) twenty.push_back(textRow(QString("P%1").arg(r)));
    FakeRosterWindow window(makePlayerTable(twenty));
    save(window, store);
    FakeRosterWindow shrunk(
        makePlayerTable(std::vector<test::PlayerRow>(twenty.begin(), twenty.begin() + 5)));
    save(shrunk, store);
    EXPECT_EQ(store.values["RowCount"], "5");
    EXPECT_EQ(store.values["RowSource 20"], "P20");

    FakeRosterWindow reloaded(PlayerTable{});
    load(reloaded, store);
    EXPECT_EQ(reloaded.playerTable().recordCount(), 5);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(RosterSave, AnEmptyTableSavesACountOfZeroWithoutReports) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    FakeRosterWindow window(makePlayerTable({textRow("Gone")}));
    window.playerTable().deleteCurrent();  // the position stays on the removed row
    save(window, store);
    EXPECT_EQ(store.values["RowCount"], "0");
    EXPECT_FALSE(store.values.count("RowSource 1"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(RosterSave, AStoreThatCannotBeWrittenIsReportedByTheCloseProcedure) {
    test::FakeUserInteraction ui;
    RecordingSettingsStore store;
    store.commitFailure =
        "Cannot save the settings file /ro/Marrowfen/Kelvaron.conf: Permission denied";
    store.failingWrites = {"RowSource2 1"};
    FakeRosterWindow window(makePlayerTable({textRow("A"), textRow("B")}));
    save(window, store);
    const auto reports = ui.errorReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].text.contains(kCloseLabel + "at line 124\r\r"));
    EXPECT_TRUE(
        reports[1].text.startsWith(store.commitFailure + "\r\n" + kCloseLabel + "at line 132\r\r"));
    EXPECT_EQ(store.values["RowSource 2"], "B");  // the other writes went on
}

TEST(RosterPersistence, RoundTripThroughTheFileStore) {
    test::FakeUserInteraction ui;
    QTemporaryDir dir;
    FakeRosterWindow window(
        makePlayerTable({textRow(" Zoë ", "1/2/2010", "", "x=y#z\\n", "Line\nbreak")}));
    window.boxes = {{0, "Bären"}, {1, "2024 / 25"}, {15, "  blank  "}};
    {
        shell::FileSettingsStore store(dir.path());
        save(window, store);
    }
    shell::FileSettingsStore store(dir.path());
    FakeRosterWindow reloaded(PlayerTable{});
    load(reloaded, store);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(tableRows(reloaded.playerTable()), tableRows(window.playerTable()));
    for (int index : roster::kBoxIndexes) EXPECT_EQ(reloaded.boxText(index), window.boxText(index));
}

}  // namespace
