/*
 * Checks a record-set style table of player rows and its cursor, which can sit before the first
 * row (BOF), after the last (EOF), or on the gap a deleted row left. Moves count from the cursor
 * and stop at the ends, and bookmarks find their row again after other rows are added or deleted.
 * Fields must all be appended before open(), addNew needs an opened table, and values hold at most
 * 1024 characters. Reading, deleting or bookmarking with no current row, or using a row or field
 * index out of range, throws std::runtime_error.
 */
#include "roster/player_table.h"

#include <gtest/gtest.h>

#include "fake_roster_window.h"

using namespace kelvaron;
using roster::PlayerTable;
using test::makePlayerTable;
using test::textRow;

namespace {

// Four rows whose first field is A to D, so the value read shows which row is current.
PlayerTable abcd() {
    return makePlayerTable({textRow("A"), textRow("B"), textRow("C"), textRow("D")});
}

// With no rows the cursor is at both ends at once, and moveFirst leaves it there.
TEST(PlayerTable, EmptyTableIsBothEofAndBof) {
    PlayerTable table = PlayerTable::standard();
    EXPECT_EQ(table.fieldCount(), 5);
    EXPECT_EQ(table.fieldNames(), PlayerTable::standardFieldNames());
    EXPECT_TRUE(table.isEOF());
    EXPECT_TRUE(table.isBOF());
    table.moveFirst();
    EXPECT_TRUE(table.isEOF());
    EXPECT_THROW(table.value(0), std::runtime_error);
    EXPECT_THROW(table.moveNext(), std::runtime_error);
}

// The new row's fields are all null, not empty text.
TEST(PlayerTable, AddNewAppendsANullRowAndMakesItCurrent) {
    PlayerTable table = abcd();
    table.addNew();
    EXPECT_EQ(table.recordCount(), 5);
    EXPECT_EQ(table.position(), 4);
    for (int f = 0; f < 5; ++f) EXPECT_FALSE(table.value(f).has_value());
    table.setValue(1, QString("0"));
    EXPECT_EQ(table.at(4, 1), QString("0"));
    // at() and setAt() check the row index against the row count: row 5 of 5 rows and row -1 both
    // throw.
    EXPECT_THROW(table.at(5, 0), std::runtime_error);
    EXPECT_THROW(table.setAt(-1, 0, QString()), std::runtime_error);
}

// After deleteCurrent the cursor stays on the gap the row left, at neither end and with no current
// row; moveNext then reaches the row that followed it, C.
TEST(PlayerTable, DeleteKeepsThePositionOnTheRemovedRowUntilTheNextMove) {
    PlayerTable table = abcd();
    table.move(1);  // B
    table.deleteCurrent();
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_FALSE(table.hasCurrentRow());
    EXPECT_FALSE(table.isEOF());
    EXPECT_FALSE(table.isBOF());
    EXPECT_THROW(table.value(0), std::runtime_error);
    EXPECT_THROW(table.deleteCurrent(), std::runtime_error);
    table.moveNext();
    EXPECT_EQ(table.value(0), QString("C"));

    table.deleteCurrent();  // C
    // From the gap left by C, the previous row is A, because B was deleted before.
    table.movePrevious();
    EXPECT_EQ(table.value(0), QString("A"));

    table.moveLast();  // D, the last row
    table.deleteCurrent();
    // Deleting the last row and moving next reaches EOF, not another row.
    table.moveNext();
    EXPECT_TRUE(table.isEOF());
}

TEST(PlayerTable, MoveCountsFromTheCurrentRowAndStopsAtTheEnds) {
    PlayerTable table = abcd();
    table.move(2);
    EXPECT_EQ(table.value(0), QString("C"));
    table.move(-1);
    EXPECT_EQ(table.value(0), QString("B"));
    // A move past either end stops at EOF or BOF instead of throwing.
    table.move(10);
    EXPECT_TRUE(table.isEOF());
    table.move(-10);
    EXPECT_TRUE(table.isBOF());
    table.moveFirst();
    table.move(1);
    table.deleteCurrent();  // B
    // A move of one from a deleted row lands on the row after it, as moveNext does.
    table.move(1);          // the row after the deleted one
    EXPECT_EQ(table.value(0), QString("C"));
}

// The bookmark taken on C still finds it after A is deleted and a row added, now at position 1;
// once C itself is deleted the bookmark throws, and with no current row no new bookmark can be
// taken.
TEST(PlayerTable, BookmarksFindTheirRowAfterOtherRowsChange) {
    PlayerTable table = abcd();
    table.move(2);
    const PlayerTable::Bookmark c = table.bookmark();
    table.moveFirst();
    EXPECT_NE(table.bookmark(), c);
    table.deleteCurrent();  // A
    table.addNew();
    table.setBookmark(c);
    EXPECT_EQ(table.value(0), QString("C"));
    EXPECT_EQ(table.position(), 1);
    table.deleteCurrent();
    EXPECT_THROW(table.setBookmark(c), std::runtime_error);
    EXPECT_THROW(table.bookmark(), std::runtime_error);
}

TEST(PlayerTable, FieldsHoldAtMost1024Characters) {
    PlayerTable table = abcd();
    table.setValue(4, QString(1024, 'x'));
    EXPECT_EQ(table.value(4)->size(), 1024);
    // A 1025-character value throws and leaves the old value; field index 5 is out of range for
    // five fields.
    EXPECT_THROW(table.setValue(4, QString(1025, 'y')), std::runtime_error);
    EXPECT_EQ(table.value(4)->size(), 1024);  // the old value stays
    EXPECT_THROW(table.setValue(5, QString()), std::runtime_error);
    table.setValue(0, std::nullopt);
    EXPECT_FALSE(table.value(0).has_value());
}

// open() fixes the field list: appending a field afterwards throws, and so does opening a second
// time.
TEST(PlayerTable, FieldsAreAppendedOnlyBeforeOpening) {
    PlayerTable table;
    table.appendField("Player Name");
    EXPECT_THROW(table.addNew(), std::runtime_error);  // not open
    table.open();
    EXPECT_THROW(table.appendField("Late"), std::runtime_error);
    EXPECT_THROW(table.open(), std::runtime_error);
}

}  // namespace
