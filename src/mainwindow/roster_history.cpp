/*
 * Provides the roster window's undo commands. RosterState captures the six boxes, the players and
 * the current row. RosterChangeCommand::between compares two such states and keeps only the
 * changed run of rows in the middle, plus both sets of boxes and current rows, and replays them
 * through replacePlayers. BoxEditCommand and CellEditCommand each record one box or one cell. In
 * all three commands, redo skips the change once while applied_ is set and clears the flag.
 */
#include "mainwindow/roster_history.h"

#include <algorithm>

namespace kelvaron::mainwindow {

RosterState RosterState::of(RosterWindow& window) {
    RosterState state;
    for (std::size_t i = 0; i < roster::kRosterBoxes.size(); ++i)
        state.boxes[i] = window.boxText(roster::kRosterBoxes[i].box);
    state.players = window.players();
    state.currentRow = window.currentRow();
    return state;
}

// --- RosterChangeCommand ---

RosterChangeCommand::RosterChangeCommand(RosterWindow& window, const QString& text)
    : QUndoCommand(text), window_(window) {}

// Returns nullptr when the boxes and players are equal, even if the current row moved. Example:
// going from [A,B,C,D] to [A,X,D] gives first 1 and same 1, so rowsBefore is [B,C] and rowsAfter
// is [X].
std::unique_ptr<RosterChangeCommand> RosterChangeCommand::between(RosterWindow& window,
                                                                  const QString& text,
                                                                  const RosterState& before,
                                                                  const RosterState& after) {
    if (before.boxes == after.boxes && before.players == after.players) return nullptr;
    std::unique_ptr<RosterChangeCommand> command(new RosterChangeCommand(window, text));
    const std::vector<roster::Player>& a = before.players;
    const std::vector<roster::Player>& b = after.players;
    // The rows the change left alone at the start and at the end are not kept.
    std::size_t first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first]) ++first;
    std::size_t same = 0;
    // The suffix is limited to what lies past first, so prefix and suffix never share a row.
    // Example: going from [A,A] to [A] gives first 1 and same 0.
    while (same < a.size() - first && same < b.size() - first &&
           a[a.size() - 1 - same] == b[b.size() - 1 - same])
        ++same;
    command->first_ = first;
    command->rowsBefore_.assign(a.begin() + static_cast<std::ptrdiff_t>(first),
                                a.end() - static_cast<std::ptrdiff_t>(same));
    command->rowsAfter_.assign(b.begin() + static_cast<std::ptrdiff_t>(first),
                               b.end() - static_cast<std::ptrdiff_t>(same));
    command->boxesBefore_ = before.boxes;
    command->boxesAfter_ = after.boxes;
    command->currentBefore_ = before.currentRow;
    command->currentAfter_ = after.currentRow;
    return command;
}

void RosterChangeCommand::undo() {
    // Undo puts rowsBefore_ in place of the rowsAfter_.size() rows at first_; redo does the
    // reverse. In the [B,C] to [X] example, undo replaces 1 row with 2.
    show(boxesBefore_, rowsBefore_, rowsAfter_.size(), currentBefore_);
}

void RosterChangeCommand::redo() {
    if (applied_) {
        applied_ = false;
        return;
    }
    show(boxesAfter_, rowsAfter_, rowsBefore_.size(), currentAfter_);
}

void RosterChangeCommand::show(const std::array<QString, 6>& boxes,
                               const std::vector<roster::Player>& rows, std::size_t replacedCount,
                               int currentRow) {
    // Only boxes whose text differs are set.
    for (std::size_t i = 0; i < roster::kRosterBoxes.size(); ++i)
        if (window_.boxText(roster::kRosterBoxes[i].box) != boxes[i])
            window_.setBoxText(roster::kRosterBoxes[i].box, boxes[i]);
    PlayerGridModel& players = window_.playerModel();
    players.replacePlayers(static_cast<int>(first_), static_cast<int>(replacedCount), rows);
    // The row current then is current again (the first row when there was none).
    const int count = players.playerCount();
    // A current row out of range falls back to row 0, or to -1 when the grid is empty.
    window_.setCurrentRow(currentRow >= 0 && currentRow < count ? currentRow : count > 0 ? 0 : -1);
}

// --- BoxEditCommand ---

BoxEditCommand::BoxEditCommand(RosterWindow& window, RosterBox box, QString before, QString after,
                               int session)
    : QUndoCommand(
          QStringLiteral("Typing in %1")
              .arg(QString::fromUtf8(roster::boxInfo(box).caption).remove(QLatin1Char(':')))),
      window_(window),
      box_(box),
      before_(std::move(before)),
      after_(std::move(after)),
      session_(session) {}

void BoxEditCommand::undo() { window_.setBoxText(box_, before_); }

void BoxEditCommand::redo() {
    if (applied_) {
        applied_ = false;
        return;
    }
    window_.setBoxText(box_, after_);
}

// Typing in the same box during the same session folds into one command that keeps the first
// before_ and the latest after_.
bool BoxEditCommand::mergeWith(const QUndoCommand* other) {
    const auto* typing = static_cast<const BoxEditCommand*>(other);
    if (typing->box_ != box_ || typing->session_ != session_) return false;
    after_ = typing->after_;
    return true;
}

// --- CellEditCommand ---

CellEditCommand::CellEditCommand(RosterWindow& window, int row, int field,
                                 roster::FieldValue before, roster::FieldValue after)
    : QUndoCommand(QStringLiteral("Typing in %1 of row %2")
                       .arg(roster::playerFieldNames().value(field))
                       .arg(row + 1)),
      window_(window),
      row_(row),
      field_(field),
      before_(std::move(before)),
      after_(std::move(after)) {}

void CellEditCommand::undo() { put(before_); }

void CellEditCommand::redo() {
    if (applied_) {
        applied_ = false;
        return;
    }
    put(after_);
}

void CellEditCommand::put(const roster::FieldValue& value) {
    PlayerGridModel& players = window_.playerModel();
    // A row that no longer exists, or a field out of range, is skipped without any change.
    if (row_ >= players.playerCount() || field_ >= roster::Player::kFieldCount) return;
    players.setField(row_, field_, value);
    // Moves the grid to the changed row so the undone or redone cell is in view.
    window_.setCurrentRow(row_);  // the grid shows the row that changed
}

}  // namespace kelvaron::mainwindow
