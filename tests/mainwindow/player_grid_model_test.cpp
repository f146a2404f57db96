/*
 * Checks PlayerGridModel on its own: its five headed columns, and inserts, removals and
 * replacements under QAbstractItemModelTester, which fails at once on any ill-announced change.
 * Edits to missing rows or columns and text over 1024 characters are refused: setData returns
 * false and emits editRefused, while setField, insertPlayers, setPlayers, field and removePlayers
 * throw std::runtime_error and leave the rows unchanged. A selection model's current row keeps
 * pointing at the same player through inserts and removals.
 */
#include "mainwindow/player_grid_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>

#include "fake_roster_window.h"

using namespace kelvaron;
using mainwindow::PlayerGridModel;
using roster::Player;
using test::makePlayers;
using test::PlayerRow;
using test::tableRows;
using test::textRow;

namespace {

TEST(PlayerGridModel, EveryChangeIsAnnouncedUnderTheTester) {
    PlayerGridModel model;
    // Fatal mode stops the test at the first change the model announces inconsistently.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setPlayers(makePlayers({textRow("A", "1"), textRow("B", "2"), textRow("C", "3")}));

    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 5);
    QStringList headings;
    for (int c = 0; c < 5; ++c) headings << model.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{"Player Name", "Birthdate", "Phone Number", "Email Address",
                                     "Parent Name"}));
    // Vertical headings are 1-based: row 2 is headed 3.
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toInt(), 3);

    model.insertPlayers(3, {Player{}});  // a row of nulls shows as empty cells
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3, 2)).toString(), "");
    // The empty-looking cell holds no value, not an empty string.
    EXPECT_FALSE(model.field(3, 2).has_value());
    model.setField(3, 2, QString("555"));
    EXPECT_EQ(model.data(model.index(3, 2)).toString(), "555");

    // Removes one row starting at row 0, so "B" moves up to row 0.
    model.removePlayers(0, 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "B");

    EXPECT_TRUE(model.setData(model.index(1, 4), "Parent"));
    EXPECT_EQ(model.field(1, 4), QString("Parent"));

    // Replacing rows: longer, shorter and equal in length.
    model.replacePlayers(1, 1, makePlayers({textRow("X"), textRow("Y")}));
    // Replacing one row at 1 with two rows: the four rows become "B", "X", "Y" and the inserted
    // row that holds only "555".
    EXPECT_EQ(tableRows(model.players()),
              (std::vector<PlayerRow>{textRow("B", "2"), textRow("X"), textRow("Y"),
                                      PlayerRow{std::nullopt, std::nullopt, QString("555"),
                                                std::nullopt, std::nullopt}}));
    // Three rows from row 0 are replaced by one, so 4 - 3 + 1 = 2 rows remain.
    model.replacePlayers(0, 3, makePlayers({textRow("Z")}));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.field(0, 0), QString("Z"));
    // Replacing no rows at the end with none changes nothing.
    model.replacePlayers(2, 0, {});
    EXPECT_EQ(model.rowCount(), 2);
}

TEST(PlayerGridModel, RowsThatDoNotExistAndOverlongFieldsAreRefusedUnchanged) {
    PlayerGridModel model;
    model.setPlayers(makePlayers({textRow("Keep")}));
    QSignalSpy refused(&model, &PlayerGridModel::editRefused);
    // 1025 characters is one over the limit; exactly 1024 is accepted below.
    EXPECT_FALSE(model.setData(model.index(0, 0), QString(1025, 'z')));
    EXPECT_EQ(model.field(0, 0), QString("Keep"));
    ASSERT_EQ(refused.size(), 1);
    const QString message = refused.front().front().toString();
    EXPECT_TRUE(message.contains("1024")) << message.toStdString();
    EXPECT_TRUE(message.contains("Player Name")) << message.toStdString();
    EXPECT_TRUE(model.setData(model.index(0, 0), QString(1024, 'z')));

    Player overlong;
    overlong.email = QString(1025, 'e');
    // Called directly, setField throws rather than emitting editRefused.
    EXPECT_THROW(model.setField(0, 1, QString(1025, 'z')), std::runtime_error);
    EXPECT_THROW(model.insertPlayers(0, {overlong}), std::runtime_error);
    EXPECT_THROW(model.setPlayers({overlong}), std::runtime_error);
    // Row 1 doesn't exist in a one-row model, and column 5 is past the last of columns 0 to 4.
    EXPECT_THROW(model.field(1, 0), std::runtime_error);
    EXPECT_THROW(model.field(0, 5), std::runtime_error);
    EXPECT_THROW(model.removePlayers(1, 1), std::runtime_error);
    // Row 2 is past the end; with one row only positions 0 and 1 are valid.
    EXPECT_THROW(model.insertPlayers(2, {Player{}}), std::runtime_error);
    // None of the throwing calls changed the row.
    EXPECT_EQ(tableRows(model.players()), (std::vector<PlayerRow>{textRow(QString(1024, 'z'))}));
}

TEST(PlayerGridModel, AViewsCurrentRowFollowsInsertedAndRemovedRows) {
    PlayerGridModel model;
    model.setPlayers(makePlayers({textRow("A"), textRow("B"), textRow("C")}));
    QItemSelectionModel selection(&model);
    selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect);

    // An empty row inserted above "B" pushes it from row 1 to row 2.
    model.insertPlayers(0, {Player{}});
    EXPECT_EQ(selection.currentIndex().row(), 2);  // still "B"
    model.removePlayers(0, 1);
    EXPECT_EQ(selection.currentIndex().row(), 1);
    EXPECT_EQ(selection.currentIndex().data().toString(), "B");
}

}  // namespace
