#include "mainwindow/roster_history.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>

#include "fake_roster_window.h"
#include "fake_user_interaction.h"
#include "mainwindow/row_commands.h"

using namespace kelvaron;
using test::PlayerRow;
using test::textRow;

namespace {

std::vector<PlayerRow> fiveRows() {
    return {textRow("A"), textRow("B"), textRow("C"), textRow("D"), textRow("E")};
}

// Undo and Redo of a row command bring back the rows and the current row of
// each side, changing only the rows that differ.
TEST(RosterChangeCommand, UndoAndRedoBringBackTheRowsAndTheCurrentRow) {
    struct Case {
        const char* name;
        int current;
        std::function<void(mainwindow::RosterWindow&, shell::UserInteraction&)> command;
    };
    const Case cases[] = {
        {"Insert", 1, mainwindow::insertRowBelowSelection},
        {"Insert without a current row", -1, mainwindow::insertRowBelowSelection},
        {"Delete", 2, mainwindow::deleteSelectedRow},
        {"Delete of the last row", 4, mainwindow::deleteSelectedRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeUserInteraction ui;
        ui.answers = {shell::kResultYes};
        test::FakeRosterWindow window(test::makePlayers(fiveRows()));
        window.setCurrentRow(c.current);
        const mainwindow::RosterState before = mainwindow::RosterState::of(window);
        c.command(window, ui);
        const mainwindow::RosterState after = mainwindow::RosterState::of(window);
        auto step = mainwindow::RosterChangeCommand::between(window, c.name, before, after);
        ASSERT_TRUE(step);
        step->redo();  // the command's own run: nothing more happens
        EXPECT_EQ(window.players(), after.players);
        window.calls.clear();
        QSignalSpy changed(&window.playerModel(), &QAbstractItemModel::dataChanged);

        step->undo();
        EXPECT_EQ(window.players(), before.players);
        // No current row before: the first row is current after Undo.
        EXPECT_EQ(window.currentRow(), std::max(c.current, 0));
        step->redo();
        EXPECT_EQ(window.players(), after.players);
        EXPECT_EQ(window.currentRow(), after.currentRow);
        EXPECT_TRUE(window.calls.isEmpty());  // rows inserted and removed, never all anew
        EXPECT_TRUE(changed.isEmpty());       // the rows that stayed are not touched
    }
}

}  // namespace
