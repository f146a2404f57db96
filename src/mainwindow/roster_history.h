#pragma once
// Undo and Redo of the main window: every change of the roster (typing in a
// box or a cell, and each command that changes rows or boxes) is a step on a
// QUndoStack. The steps act on the window through RosterWindow, so they are
// plain to test.
//
// A command is recorded around its run: the roster before and after is
// compared, and only what differs is kept (the rows between the common start
// and the common end, the boxes), so a step of a long roster stays small.

#include <QUndoCommand>
#include <array>
#include <memory>
#include <vector>

#include "mainwindow/roster_window.h"
#include "roster/roster.h"

namespace kelvaron::mainwindow {

// What one window shows: the six boxes, the player rows and the current row
// (-1 when none).
struct RosterState {
    std::array<QString, 6> boxes;
    std::vector<roster::Player> players;
    int currentRow = -1;

    static RosterState of(RosterWindow& window);
};

// A change made by a command (Insert, Delete, Delete All, Load Sample, an
// import), already applied when it is recorded.
class RosterChangeCommand : public QUndoCommand {
  public:
    // Null when `before` and `after` show the same roster (nothing to undo).
    static std::unique_ptr<RosterChangeCommand> between(RosterWindow& window, const QString& text,
                                                        const RosterState& before,
                                                        const RosterState& after);
    void undo() override;
    void redo() override;

  private:
    RosterChangeCommand(RosterWindow& window, const QString& text);
    void show(const std::array<QString, 6>& boxes, const std::vector<roster::Player>& rows,
              std::size_t replacedCount, int currentRow);

    RosterWindow& window_;
    std::size_t first_ = 0;                   // rows before it are the same both ways
    std::vector<roster::Player> rowsBefore_;  // rows from first_ on, before the change
    std::vector<roster::Player> rowsAfter_;   // and after it
    std::array<QString, 6> boxesBefore_;
    std::array<QString, 6> boxesAfter_;
    int currentBefore_ = -1;
    int currentAfter_ = -1;
    bool applied_ = true;  // the first redo is the command's own run
};

// Typing in a roster box. Typing on in the same box without leaving it
// merges into one step.
class BoxEditCommand : public QUndoCommand {
  public:
    // `session`: counts the times a box took the focus; typing merges only
    // within one.
    BoxEditCommand(RosterWindow& window, RosterBox box, QString before, QString after, int session);
    void undo() override;
    void redo() override;
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;

  private:
    RosterWindow& window_;
    RosterBox box_;
    QString before_;
    QString after_;
    int session_;
    bool applied_ = true;
};

// A cell stored by the grid (Enter, Tab, leaving the cell).
class CellEditCommand : public QUndoCommand {
  public:
    CellEditCommand(RosterWindow& window, int row, int field, roster::FieldValue before,
                    roster::FieldValue after);
    void undo() override;
    void redo() override;

  private:
    void put(const roster::FieldValue& value);

    RosterWindow& window_;
    int row_;
    int field_;
    roster::FieldValue before_;
    roster::FieldValue after_;
    bool applied_ = true;
};

}  // namespace kelvaron::mainwindow
