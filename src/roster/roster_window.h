#pragma once
// What the roster commands, roster load/save and the generation need of the
// main window. Form1 implements it with widgets; tests use a plain double.

#include <QString>

#include "roster/player_table.h"
#include "shell/widget_units.h"

namespace kelvaron::roster {

// Window pointer shapes (shared with the preview window).
using shell::kPointerCustom;
using shell::kPointerDefault;
using shell::kPointerHourglass;
using shell::MousePointer;

// Indexes of the six roster boxes (Text1) and their captions (Label4).
inline constexpr int kBoxIndexes[] = {0, 1, 2, 13, 14, 15};

class RosterWindow {
public:
    virtual ~RosterWindow() = default;

    // The player table behind the grid.
    virtual PlayerTable& playerTable() = 0;
    // Puts a freshly created table in place of the current one.
    virtual void replacePlayerTable(PlayerTable table) = 0;

    // Text1(index) and Label4(index), for the indexes of kBoxIndexes.
    virtual QString boxText(int index) const = 0;
    virtual void setBoxText(int index, const QString& text) = 0;
    virtual QString labelCaption(int index) const = 0;

    // Binds the grid to the player table again, which redisplays it.
    virtual void bindGrid() = 0;
    // Width of grid column `column` (0-based), in twips.
    virtual void setColumnWidth(int column, int twips) = 0;

    // Freezes and resumes drawing of the window.
    virtual void freezeRedraw() = 0;
    virtual void resumeRedraw() = 0;

    virtual int mousePointer() const = 0;
    virtual void setMousePointer(int pointer) = 0;

    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
};

}  // namespace kelvaron::roster
