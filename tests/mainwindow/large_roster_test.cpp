// A roster of 10,000 players through the grid and the settings store: the
// grid reads the rows in place (a paint asks only for the cells in view, an
// edit announces one cell) and the store keeps every row in order.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <set>

#include "fake_roster_window.h"
#include "fake_user_interaction.h"
#include "mainwindow/form1.h"
#include "mainwindow/player_grid_model.h"
#include "recording_settings_store.h"
#include "roster/roster_persistence.h"
#include "test_context.h"

using namespace kelvaron;
using mainwindow::PlayerGridModel;

namespace {

// The number of players used by every test here.
constexpr int kPlayers = 10000;

// Builds player i from its number alone, so any row can be rebuilt for comparison. For i = 13 the
// month is 1 + 13 % 12 = 2, giving "2/15/2005", and the phone is "555 1013".
test::PlayerRow playerRow(int i) {
    return test::textRow(
        QStringLiteral("Player %1").arg(i), QStringLiteral("%1/15/2005").arg(1 + i % 12),
        QStringLiteral("555 %1").arg(1000 + i % 9000), QStringLiteral("p%1@example.org").arg(i),
        QStringLiteral("Parent %1").arg(i));
}

// Players are numbered from 1, so grid row r holds "Player r+1"; the last row, 9999, holds "Player
// 10000".
std::vector<roster::Player> largeTable() {
    std::vector<test::PlayerRow> rows;
    rows.reserve(kPlayers);
    for (int i = 1; i <= kPlayers; ++i) rows.push_back(playerRow(i));
    return test::makePlayers(rows);
}

// Counts the cells the view asks for.
class CountingModel : public PlayerGridModel {
  public:
    using PlayerGridModel::PlayerGridModel;
    // Counts every call and records the row it asked for; then it answers as the base model does.
    QVariant data(const QModelIndex& index, int role) const override {
        ++calls;
        rows.insert(index.row());
        return PlayerGridModel::data(index, role);
    }
    // mutable because data() is const.
    mutable int calls = 0;
    mutable std::set<int> rows;
};

// Paints the view at the top, in the middle and at the bottom, and checks each paint reads fewer
// than 40 rows. Then an edit must be announced by one dataChanged for that cell alone, and an
// insert by one rowsInserted for that row, with no reset or layout change.
TEST(LargeRoster, GridPaintsOnlyTheRowsInViewAndAnEditAnnouncesOneCell) {
    CountingModel model;
    model.setPlayers(largeTable());
    QTableView view;
    // A 300-pixel-high view shows far fewer than 40 rows, which the bound below relies on.
    view.resize(536, 300);
    view.setModel(&model);
    view.show();
    // Lets the view lay out and show before the first grab.
    QApplication::processEvents();

    // kPlayers is above the scroll bar's maximum; the slider clamps it, so the last pass paints
    // the bottom rows.
    for (int position : {0, kPlayers / 2, kPlayers}) {
        SCOPED_TRACE(position);
        view.verticalScrollBar()->setValue(position);
        // The counters are reset after scrolling, so only the grab's reads are counted.
        model.calls = 0;
        model.rows.clear();
        // grab() paints the viewport at once, reading the cells it shows.
        view.viewport()->grab();
        EXPECT_GT(model.calls, 0);
        EXPECT_LT(model.rows.size(), 40u) << "a paint read rows out of view";
    }
    // The bottom row is in view and shows the table's own values.
    EXPECT_TRUE(model.rows.count(kPlayers - 1));
    EXPECT_EQ(model.data(model.index(kPlayers - 1, 0), Qt::DisplayRole).toString(),
              QStringLiteral("Player %1").arg(kPlayers));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    ASSERT_TRUE(
        model.setData(model.index(kPlayers - 1, 4), QStringLiteral("Edited"), Qt::EditRole));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(kPlayers - 1, 4));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(kPlayers - 1, 4));
    // A reset or layout change would make a view reread everything; one edit must cause neither.
    EXPECT_EQ(reset.size() + layout.size(), 0);
    EXPECT_EQ(model.field(kPlayers - 1, 4), QString("Edited"));

    // A row inserted in the middle is announced as one row.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Inserts one empty player at row 5000, in the middle.
    model.insertPlayers(kPlayers / 2, {roster::Player{}});
    ASSERT_EQ(inserted.size(), 1);
    // rowsInserted carries the parent, the first and the last row; first and last are both 5000
    // for one row.
    EXPECT_EQ(inserted[0][1].toInt(), kPlayers / 2);
    EXPECT_EQ(inserted[0][2].toInt(), kPlayers / 2);
    EXPECT_EQ(model.rowCount(), kPlayers + 1);
    EXPECT_EQ(reset.size(), 0);
}

// Fills the store with 10,000 rows under the keys the roster persistence uses, then checks
// Form_Load puts every row in the grid and scrolling to the bottom leaves the current row at 0.
TEST(LargeRoster, MainWindowLoadsTenThousandRowsIntoTheGrid) {
    test::FakeUserInteraction ui;
    test::RecordingSettingsStore store;
    store.values["RowCount"] = QString::number(kPlayers);
    for (int i = 1; i <= kPlayers; ++i) {
        const test::PlayerRow row = playerRow(i);
        // Five fields per row, keyed by field and 1-based row number; each field of playerRow is
        // set, so the dereference is valid.
        for (int f = 0; f < 5; ++f) store.values[roster::rowKey(f, i)] = *row[f];
    }
    test::ContextOver context{store, ui};
    mainwindow::Form1 form(context);
    ASSERT_TRUE(form.Form_Load());
    EXPECT_TRUE(ui.errorReports().empty()) << ui.errorReports()[0].text.toStdString();
    PlayerGridModel& model = form.playerModel();
    ASSERT_EQ(model.rowCount(), kPlayers);
    form.DataGrid1->scrollToBottom();
    form.DataGrid1->viewport()->grab();
    EXPECT_EQ(form.DataGrid1->currentIndex().row(), 0);
    // Column 3 holds the email, so the last row shows the last player's address.
    EXPECT_EQ(model.data(model.index(kPlayers - 1, 3)).toString(),
              QStringLiteral("p%1@example.org").arg(kPlayers));
}

// Saves a roster with team, coach email and 10,000 players to a file store, then reloads it with a
// new store on the same folder and compares the whole roster.
TEST(LargeRoster, SettingsStoreKeepsTenThousandRowsInOrder) {
    test::FakeUserInteraction ui;
    QTemporaryDir dir;
    roster::Roster roster;
    roster.team = "Flying Bears";
    roster.coachEmail = "coach@example.org";
    roster.players = largeTable();
    {
        shell::FileSettingsStore store(dir.path());
        shell::Trap trap(QStringLiteral("in Kelvaron.Form1.Form_QueryUnload "), ui);
        roster::saveRoster(roster, store, trap);
    }
    shell::FileSettingsStore store(dir.path());
    shell::Trap trap(QStringLiteral("in Kelvaron.Form1.Form_Load "), ui);
    const roster::Roster reloaded = roster::loadRoster(store, trap);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text.toStdString();
    ASSERT_EQ(reloaded.players.size(), static_cast<std::size_t>(kPlayers));
    // Equality covers the team and coach fields as well as every player in order.
    EXPECT_TRUE(reloaded == roster);
}

}  // namespace
