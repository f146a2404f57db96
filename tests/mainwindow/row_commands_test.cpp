/*
 * Tests the Insert Below, Delete Selected Row and Delete All commands against a fake roster window
 * and a fake user interaction. The fake window logs calls such as freezeRedraw, resetPlayers and
 * setColumnWidth, and runs an onCall hook on each one, which the tests use to change the model or
 * throw in the middle of a command. The fake interaction records every message with its text,
 * style and title, and answers questions from its answers list, taking the default button when no
 * answer is queued. Expected tables are built by helper functions, so each test states its result
 * as rows rather than as calls.
 */
#include "mainwindow/row_commands.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fake_roster_window.h"
#include "fake_user_interaction.h"
#include "roster/roster_persistence.h"

using namespace kelvaron;
using roster::FieldValue;
using roster::RosterBox;
using test::PlayerRow;
using test::textRow;

namespace {

// Shorthand for a missing field value, used where a row must hold a null rather than an empty
// string.
const FieldValue kNull = std::nullopt;

// Three rows with nulls in different places, to see that values, nulls and
// order all survive a rewrite.
std::vector<PlayerRow> threeRows() {
    return {
        PlayerRow{QString("Ann"), QString("1/2/03"), kNull, QString("ann@x.example"), kNull},
        PlayerRow{kNull, kNull, QString("555 1234"), kNull, kNull},
        PlayerRow{QString("Cy"), QString(""), QString(" "), kNull, QString("Dee")},
    };
}

// The row insertRowBelowSelection is expected to create: an empty name, "0" in the second field
// and nulls elsewhere. Tests compare against this exact value, so a change to a new row's contents
// must be made here too.
const PlayerRow kInsertedRow{QString(""), QString("0"), kNull, kNull, kNull};

// Returns a copy of rows with kInsertedRow at index at, so the row that was there moves down one;
// at equal to rows.size() appends. For example, threeRows() with at 1 gives Ann, the inserted row,
// then the other two rows.
std::vector<PlayerRow> withInserted(std::vector<PlayerRow> rows, int at) {
    rows.insert(rows.begin() + at, kInsertedRow);
    return rows;
}

// Builds count distinct rows, P0 with "0" in its third field up to P(count-1), so a large table
// can be checked row by row after an insert.
std::vector<PlayerRow> numberedRows(int count) {
    std::vector<PlayerRow> rows;
    for (int r = 0; r < count; ++r)
        rows.push_back(PlayerRow{QString("P%1").arg(r), kNull, QString::number(r), kNull, kNull});
    return rows;
}

// The label the failed-deletion test expects in the error report, just before the line number.
const QString kDeleteLabel = "in Kelvaron2021/08/31.Form1.PushButton1_Click ";

}  // namespace

// --- Insert Below Selected Row -------------------------------------------

TEST(InsertBelowSelectedRow, PutsTheNewRowBelowTheSelectedRowAndSelectsIt) {
    // Each selected row, the last one included, must get the new row right below it, at selected +
    // 1.
    for (int selected : {0, 1, 2}) {
        SCOPED_TRACE(selected);
        test::FakeUserInteraction ui;
        test::FakeRosterWindow window(test::makePlayers(threeRows()));
        window.boxes[RosterBox::Team] = "Team";
        window.setCurrentRow(selected);

        mainwindow::insertRowBelowSelection(window, ui);

        EXPECT_EQ(test::tableRows(window.players()), withInserted(threeRows(), selected + 1));
        EXPECT_GE(window.currentRow(), 0);
        EXPECT_EQ(window.currentRow(), selected + 1);
        EXPECT_TRUE(ui.messages.empty());  // no question, no notice, no failure
        // The boxes map must hold only the Team entry set above, which shows that inserting a row
        // writes no box.
        EXPECT_EQ(window.boxes, (std::map<RosterBox, QString>{{RosterBox::Team, "Team"}}));
    }
}

// Edits made through the model before each insert must survive the next insert, and the second new
// row must land at index 2, below the first new row, because the first insert made its own row
// current.
TEST(InsertBelowSelectedRow, TwiceInARowPutsTheSecondBelowTheFirst) {
    test::FakeUserInteraction ui;
    test::FakeRosterWindow window(test::makePlayers(threeRows()));
    window.setCurrentRow(0);
    window.playerModel().setField(window.currentRow(), 0, QString("changed"));

    mainwindow::insertRowBelowSelection(window, ui);
    // This edits the row just inserted, which is the current row after the first insert.
    window.playerModel().setField(window.currentRow(), 0, QString("first new"));
    mainwindow::insertRowBelowSelection(window, ui);

    std::vector<PlayerRow> expected = threeRows();
    expected[0][0] = QString("changed");
    PlayerRow firstNew = kInsertedRow;
    firstNew[0] = QString("first new");
    expected.insert(expected.begin() + 1, firstNew);
    expected.insert(expected.begin() + 2, kInsertedRow);
    EXPECT_EQ(test::tableRows(window.players()), expected);
    EXPECT_EQ(window.currentRow(), 2);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(InsertBelowSelectedRow, HandlesTablesBeyondFiveHundredRows) {
    // 499 rows become 500, and 600 rows (past what a fixed buffer of 500
    // would hold) keep every row.
    for (auto [count, selected] : {std::pair{499, 498}, std::pair{500, 10}, std::pair{600, 550}}) {
        SCOPED_TRACE(count);
        test::FakeUserInteraction ui;
        test::FakeRosterWindow window(test::makePlayers(numberedRows(count)));
        window.setCurrentRow(selected);

        mainwindow::insertRowBelowSelection(window, ui);

        EXPECT_EQ(test::tableRows(window.players()),
                  withInserted(numberedRows(count), selected + 1));
        EXPECT_EQ(window.currentRow(), selected + 1);
        EXPECT_TRUE(ui.messages.empty());
    }
}

// With current row -1 the insert appends; the empty table shows this also works with zero rows,
// giving one row at index 0.
TEST(InsertBelowSelectedRow, WithoutACurrentRowAppendsAtTheEndAndSelectsIt) {
    for (const auto& rows : {std::vector<PlayerRow>{}, threeRows()}) {
        SCOPED_TRACE(rows.size());
        test::FakeUserInteraction ui;
        test::FakeRosterWindow window(test::makePlayers(rows));
        window.setCurrentRow(-1);

        mainwindow::insertRowBelowSelection(window, ui);

        EXPECT_EQ(test::tableRows(window.players()),
                  withInserted(rows, static_cast<int>(rows.size())));
        EXPECT_EQ(window.currentRow(), static_cast<int>(rows.size()));
        EXPECT_TRUE(ui.messages.empty());
    }
}

// The table already holds kMaxPlayerRows rows, so one more would pass the limit: the command must
// show exactly one notice and leave the rows and the current row as they were.
TEST(InsertBelowSelectedRow, AtTheRowLimitSaysSoAndChangesNothing) {
    test::FakeUserInteraction ui;
    test::FakeRosterWindow window(
        std::vector<roster::Player>(roster::kMaxPlayerRows, test::makePlayers({textRow("P")})[0]));
    window.setCurrentRow(3);
    window.calls.clear();

    mainwindow::insertRowBelowSelection(window, ui);

    EXPECT_EQ(window.playerModel().playerCount(), roster::kMaxPlayerRows);
    EXPECT_EQ(window.currentRow(), 3);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message gets the count the table would have reached, kMaxPlayerRows + 1, not the limit
    // itself.
    EXPECT_EQ(ui.messages[0].text, roster::tooManyRowsMessage(roster::kMaxPlayerRows + 1));
    // The notice is a plain message, not an error report.
    EXPECT_TRUE(ui.errorReports().empty());
}

// --- Delete Selected Row ---------------------------------------------------

TEST(DeleteSelectedRow, AnsweredYesDeletesTheRowInsideARedrawFreeze) {
    test::FakeUserInteraction ui;
    ui.answers = {shell::kResultYes};
    test::FakeRosterWindow window(test::makePlayers(threeRows()));
    window.setCurrentRow(2);
    int rowsWhenFrozen = -1;
    // The hook records the row count at the moment freezeRedraw is logged; 3 shows that the freeze
    // comes before the row is removed.
    window.onCall = [&](const QString& call) {
        if (call == "freezeRedraw") rowsWhenFrozen = window.playerModel().playerCount();
    };

    mainwindow::deleteSelectedRow(window, ui);

    ASSERT_EQ(ui.messages.size(), 2u);
    // The question shows the current row's first field, here Cy, in parentheses after a CR LF.
    EXPECT_EQ(ui.messages[0].text, "Do you really want delete this row ?\r\n(Cy)");
    EXPECT_EQ(ui.messages[0].style, 260);
    EXPECT_EQ(ui.messages[0].title, "Question");
    EXPECT_EQ(ui.messages[1].text, "Row deleted.");
    EXPECT_EQ(ui.messages[1].style, 0);
    EXPECT_EQ(ui.messages[1].title, "");  // the application title
    // Only the freeze and the resume are logged: the row is removed from the model without
    // resetPlayers, so the rest of the table is not rebuilt.
    EXPECT_EQ(window.calls, (QStringList{"freezeRedraw", "resumeRedraw"}));
    EXPECT_EQ(rowsWhenFrozen, 3);
    EXPECT_EQ(test::tableRows(window.players()),
              (std::vector<PlayerRow>{threeRows()[0], threeRows()[1]}));
    // The last row was deleted: the new last row is the current one.
    EXPECT_GE(window.currentRow(), 0);
    EXPECT_EQ(window.currentRow(), 1);
}

// After row 0 is deleted the former row 1 is current, so the insert goes below it at index 1, and
// the next delete asks about the inserted row, whose empty name shows as ().
TEST(DeleteSelectedRow, TheRowBelowBecomesCurrentSoDeleteAndInsertActOnIt) {
    test::FakeUserInteraction ui;
    // Two answers, one for each delete question; the insert asks nothing.
    ui.answers = {shell::kResultYes, shell::kResultYes};
    test::FakeRosterWindow window(test::makePlayers(threeRows()));
    window.setCurrentRow(0);

    mainwindow::deleteSelectedRow(window, ui);
    ASSERT_GE(window.currentRow(), 0);
    EXPECT_EQ(window.currentRow(), 0);  // the former second row
    mainwindow::insertRowBelowSelection(window, ui);
    EXPECT_EQ(test::tableRows(window.players()),
              (std::vector<PlayerRow>{threeRows()[1], kInsertedRow, threeRows()[2]}));
    EXPECT_EQ(window.currentRow(), 1);

    mainwindow::deleteSelectedRow(window, ui);  // the inserted row
    // The third message is the second delete's question, since messages 0 and 1 were the first
    // delete's question and confirmation.
    EXPECT_EQ(ui.messages[2].text, "Do you really want delete this row ?\r\n()");
    EXPECT_EQ(test::tableRows(window.players()),
              (std::vector<PlayerRow>{threeRows()[1], threeRows()[2]}));
}

// Run once with an explicit No and once with no queued answer, where the fake takes the question's
// default button; both runs must leave the rows, the current row and the call log untouched.
TEST(DeleteSelectedRow, AnsweredNoOrWithTheDefaultButtonChangesNothing) {
    for (bool answerNo : {true, false}) {
        SCOPED_TRACE(answerNo ? "No" : "default button");
        test::FakeUserInteraction ui;
        if (answerNo) ui.answers = {shell::kResultNo};
        test::FakeRosterWindow window(test::makePlayers(threeRows()));
        window.setCurrentRow(1);

        mainwindow::deleteSelectedRow(window, ui);

        ASSERT_EQ(ui.messages.size(), 1u);
        // A row without a name is asked about with "()".
        EXPECT_EQ(ui.messages[0].text, "Do you really want delete this row ?\r\n()");
        EXPECT_EQ(test::tableRows(window.players()), threeRows());
        EXPECT_EQ(window.currentRow(), 1);
        EXPECT_TRUE(window.calls.isEmpty());
    }
}

// With no current row, on an empty table and on a filled one, the command shows one OK-only notice
// and asks nothing, so the queued Yes goes unused.
TEST(DeleteSelectedRow, WithoutACurrentRowDeletesNothingAndSaysSo) {
    for (const auto& rows : {std::vector<PlayerRow>{}, threeRows()}) {
        SCOPED_TRACE(rows.size());
        test::FakeUserInteraction ui;
        ui.answers = {shell::kResultYes};
        test::FakeRosterWindow window(test::makePlayers(rows));
        window.setCurrentRow(-1);
        // Clears the calls made while the fake was built, so the isEmpty check below sees only the
        // command's own calls.
        window.calls.clear();

        mainwindow::deleteSelectedRow(window, ui);

        EXPECT_EQ(test::tableRows(window.players()), rows);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "There is no selected row to delete.");
        EXPECT_EQ(ui.messages[0].style, shell::kOkOnly);
        EXPECT_TRUE(window.calls.isEmpty());
    }
}

TEST(DeleteSelectedRow, TheLastRowLeavesNoCurrentRow) {
    test::FakeUserInteraction ui;
    ui.answers = {shell::kResultYes};
    // No row is set current here, yet the deletion goes ahead, so the fake starts with its first
    // row current; deleting that only row must leave -1, no current row.
    test::FakeRosterWindow window(test::makePlayers({textRow("Only")}));

    mainwindow::deleteSelectedRow(window, ui);

    EXPECT_TRUE(window.players().empty());
    EXPECT_EQ(window.currentRow(), -1);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, "Row deleted.");
}

// The hook empties the model when freezeRedraw is logged, so the confirmed row no longer exists
// when the command removes it. The command must then send an error report in place of the
// confirmation.
TEST(DeleteSelectedRow, AFailedDeletionIsReportedAndNotCalledDone) {
    test::FakeUserInteraction ui;
    ui.answers = {shell::kResultYes};
    test::FakeRosterWindow window(test::makePlayers(threeRows()));
    window.setCurrentRow(0);
    // The rows are gone from under the command between the question and the deletion.
    window.onCall = [&](const QString& call) {
        if (call == "freezeRedraw") window.playerModel().setPlayers({});
    };

    mainwindow::deleteSelectedRow(window, ui);

    EXPECT_TRUE(window.players().empty());
    // resumeRedraw still comes last after the failure, so the window is not left with redraw
    // frozen.
    EXPECT_EQ(window.calls, (QStringList{"freezeRedraw", "resetPlayers", "resumeRedraw"}));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.errorReports().size(), 1u);
    // The report carries the deletion's label and a line number, followed by two carriage returns.
    EXPECT_TRUE(ui.messages[1].text.contains(kDeleteLabel + "at line 104\r\r"));
}

// --- Delete All --------------------------------------------------------------

TEST(DeleteAll, AnsweredYesLeavesSixteenEmptyRowsAndTheBoxes) {
    test::FakeUserInteraction ui;
    ui.answers = {shell::kResultYes};
    test::FakeRosterWindow window(test::makePlayers(numberedRows(40)));
    // Row 30 is current beforehand, to show that the current row goes back to 0 after the clear.
    window.setCurrentRow(30);
    window.boxes = {{RosterBox::Team, "Team"}, {RosterBox::CoachEmail, "coach@x.example"}};

    mainwindow::deleteAllRows(window, ui);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Do you really want clear ?");
    EXPECT_EQ(ui.messages[0].style, 260);
    EXPECT_EQ(ui.messages[0].title, "Question");
    EXPECT_EQ(test::tableRows(window.players()), std::vector<PlayerRow>(16, textRow("")));
    EXPECT_EQ(window.currentRow(), 0);
    // The table is reset once, then each of the five columns gets a fixed width in column order;
    // Delete All must keep this exact sequence.
    EXPECT_EQ(window.calls, (QStringList{"resetPlayers", "setColumnWidth(0,2500)",
                                         "setColumnWidth(1,1300)", "setColumnWidth(2,1300)",
                                         "setColumnWidth(3,1800)", "setColumnWidth(4,1800)"}));
    EXPECT_EQ(window.boxes,
              (std::map<RosterBox, QString>{{RosterBox::Team, "Team"},
                                            {RosterBox::CoachEmail, "coach@x.example"}}));
}

// Without a queued answer the question's default is taken, and the 40 rows and the call log must
// stay as they were.
TEST(DeleteAll, AnsweredNoChangesNothing) {
    test::FakeUserInteraction ui;  // the default button: No
    test::FakeRosterWindow window(test::makePlayers(numberedRows(40)));

    mainwindow::deleteAllRows(window, ui);

    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(test::tableRows(window.players()), numberedRows(40));
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST(DeleteAll, AFailingColumnWidthIsReportedWithItsNumberAndTheRestGoesOn) {
    test::FakeUserInteraction ui;
    ui.answers = {shell::kResultYes};
    // A default-built fake window, with no rows passed in.
    test::FakeRosterWindow window;
    // Throwing on the third column's width makes one setColumnWidth call fail; the test expects a
    // single error report that starts with the exception text, the command's label and its line,
    // and the widths after it still set, column 4 to 1800.
    window.onCall = [](const QString& call) {
        if (call == "setColumnWidth(2,1300)") throw std::runtime_error("no column");
    };

    mainwindow::deleteAllRows(window, ui);

    ASSERT_EQ(ui.errorReports().size(), 1u);
    EXPECT_TRUE(ui.errorReports()[0].text.startsWith(
        "no column\r\nin Kelvaron2021/08/31.Form1.PushButton3_Click at line 140\r\r"));
    EXPECT_EQ(window.columnWidths[4], 1800);
}
