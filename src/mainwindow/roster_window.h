#pragma once
// What the row commands and the example command need of the main window.
// Form1 implements it with widgets; tests use a plain double.

#include <QString>

#include "roster/player_table.h"
#include "roster/roster.h"
#include "shell/widget_units.h"

namespace kelvaron::mainwindow {

using roster::PlayerTable;
using roster::RosterBox;

// Window pointer shapes (shared with the preview window).
using shell::kPointerCustom;
using shell::kPointerDefault;
using shell::kPointerHourglass;
using shell::MousePointer;

// Grid column widths in twips, in field order.
inline constexpr int kColumnWidthsTwips[] = {2500, 1300, 1300, 1800, 1800};

class RosterWindow {
  public:
    virtual ~RosterWindow() = default;

    // The player table behind the grid.
    virtual PlayerTable& playerTable() = 0;
    // Puts a freshly created table in place of the current one.
    virtual void replacePlayerTable(PlayerTable table) = 0;

    // The text of a roster box.
    virtual QString boxText(RosterBox box) const = 0;
    virtual void setBoxText(RosterBox box, const QString& text) = 0;

    // Binds the grid to the player table again, which redisplays it.
    virtual void bindGrid() = 0;
    // Width of grid column `column` (0-based), in twips.
    virtual void setColumnWidth(int column, int twips) = 0;

    // Freezes and resumes drawing of the window.
    virtual void freezeRedraw() = 0;
    virtual void resumeRedraw() = 0;

    virtual int mousePointer() const = 0;
    virtual void setMousePointer(int pointer) = 0;
};

// The roster as the window shows it: the six boxes and every player row.
roster::Roster rosterOf(RosterWindow& window);

// Shows `roster` in the window: the six boxes and a fresh player table,
// positioned on its first row, bound to the grid.
void showRoster(RosterWindow& window, const roster::Roster& roster);

}  // namespace kelvaron::mainwindow
