/*
 * Checks PlayerTableModel over a PlayerTable it is given: changes made on the table itself appear
 * in the model, and setData writes straight into the table. After replaceTable the same table
 * variable still drives the model. Text over 1024 characters is refused with an editRefused
 * message naming the limit and the column. The table's current row is reported through
 * tableCurrentRowChanged, as -1 once it moves past the last row.
 */
#include "mainwindow/player_table_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "fake_roster_window.h"

using namespace kelvaron;
using mainwindow::PlayerTableModel;
using roster::PlayerTable;
using test::makePlayerTable;
using test::textRow;

namespace {

TEST(PlayerTableModel, FollowsEveryChangeOfTheTableUnderTheTester) {
    PlayerTable table = makePlayerTable({textRow("A", "1"), textRow("B", "2"), textRow("C", "3")});
    PlayerTableModel model(table);
    // The tester checks every change the table causes, not only those made through the model.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 5);
    QStringList headings;
    for (int c = 0; c < 5; ++c) headings << model.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{"Player Name", "Birthdate", "Phone Number", "Email Address",
                                     "Parent Name"}));

    table.addNew();  // a row of nulls shows as empty cells
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3, 2)).toString(), "");
    // addNew made the new row current, so setValue writes its column 2, seen at (3, 2).
    table.setValue(2, QString("555"));
    EXPECT_EQ(model.data(model.index(3, 2)).toString(), "555");

    table.moveFirst();
    // moveFirst made row 0 current, so "A" is the row deleted.
    table.deleteCurrent();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "B");

    EXPECT_TRUE(model.setData(model.index(1, 4), "Parent"));
    EXPECT_EQ(table.at(1, 4), QString("Parent"));  // straight into the table

    model.replaceTable(makePlayerTable({textRow("X")}));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "X");
    table.addNew();  // the replacement is observed too
    EXPECT_EQ(model.rowCount(), 2);
    // Rebinding keeps the rows already shown.
    model.rebind();
    EXPECT_EQ(model.rowCount(), 2);
}

TEST(PlayerTableModel, RefusesTextLongerThanAFieldWithAMessage) {
    PlayerTable table = makePlayerTable({textRow("Keep")});
    PlayerTableModel model(table);
    QSignalSpy refused(&model, &PlayerTableModel::editRefused);
    // One character over the 1024 limit; the table keeps its old value.
    EXPECT_FALSE(model.setData(model.index(0, 0), QString(1025, 'z')));
    EXPECT_EQ(table.at(0, 0), QString("Keep"));
    ASSERT_EQ(refused.size(), 1);
    const QString message = refused.front().front().toString();
    EXPECT_TRUE(message.contains("1024")) << message.toStdString();
    EXPECT_TRUE(message.contains("Player Name")) << message.toStdString();
    EXPECT_TRUE(model.setData(model.index(0, 0), QString(1024, 'z')));
}

TEST(PlayerTableModel, ReportsTheTablesCurrentRow) {
    PlayerTable table = makePlayerTable({textRow("A"), textRow("B")});
    PlayerTableModel model(table);
    // The table starts at row 0; the first moveNext reports 1, the second -1.
    QSignalSpy current(&model, &PlayerTableModel::tableCurrentRowChanged);
    table.moveNext();
    table.moveNext();  // past the last row
    ASSERT_EQ(current.size(), 2);
    EXPECT_EQ(current[0][0].toInt(), 1);
    EXPECT_EQ(current[1][0].toInt(), -1);
}

}  // namespace
