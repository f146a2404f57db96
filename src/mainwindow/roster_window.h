#pragma once
// What the row commands and the example command need of the main window.
// Form1 implements it with widgets; tests use a plain double.

#include <QString>

#include "mainwindow/player_grid_model.h"
#include "roster/roster.h"
#include "shell/widget_units.h"

namespace kelvaron::mainwindow {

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

    // The player rows the grid shows.
    virtual PlayerGridModel& playerModel() = 0;
    const std::vector<roster::Player>& players() { return playerModel().players(); }
    // The grid's current row (its selected row), -1 when there is none.
    virtual int currentRow() const = 0;
    // Makes row `row` current and selects it; -1, or a row that does not
    // exist, leaves no row current.
    virtual void setCurrentRow(int row) = 0;

    // The text of a roster box.
    virtual QString boxText(RosterBox box) const = 0;
    virtual void setBoxText(RosterBox box, const QString& text) = 0;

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

// Shows `roster` in the window: the six boxes and its players in place of
// every row, the first row current.
void showRoster(RosterWindow& window, const roster::Roster& roster);

}  // namespace kelvaron::mainwindow
