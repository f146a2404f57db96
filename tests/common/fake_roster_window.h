#pragma once
// A RosterWindow for tests: the grid's model with a current row, the six box
// texts in plain members, and a record of every call that changes the window. A test
// can hook any call (to throw at a chosen step, or to change the rows in
// the middle of a command) through onCall.

#include <QItemSelectionModel>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "mainwindow/roster_window.h"
#include "roster/roster.h"

namespace kelvaron::test {

using PlayerRow = std::array<roster::FieldValue, roster::Player::kFieldCount>;

// The players holding `rows`, in order.
inline std::vector<roster::Player> makePlayers(const std::vector<PlayerRow>& rows) {
    std::vector<roster::Player> players(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int f = 0; f < roster::Player::kFieldCount; ++f) players[r].field(f) = rows[r][f];
    return players;
}

// The rows of `players`, in order.
inline std::vector<PlayerRow> tableRows(const std::vector<roster::Player>& players) {
    std::vector<PlayerRow> rows(players.size());
    for (std::size_t r = 0; r < players.size(); ++r)
        for (int f = 0; f < roster::Player::kFieldCount; ++f) rows[r][f] = players[r].field(f);
    return rows;
}

// A row of texts (no nulls).
inline PlayerRow textRow(const QString& a, const QString& b = {}, const QString& c = {},
                         const QString& d = {}, const QString& e = {}) {
    return PlayerRow{a, b, c, d, e};
}

class FakeRosterWindow : public mainwindow::RosterWindow {
  public:
    // Shows `players`, the first row current when there is one.
    explicit FakeRosterWindow(std::vector<roster::Player> players = {}) : selection_(&model_) {
        model_.setPlayers(std::move(players));
        setCurrentRow(model_.playerCount() > 0 ? 0 : -1);
        // Every row shown anew is a call; row by row changes are not.
        QObject::connect(&model_, &QAbstractItemModel::modelReset,
                         [this] { calls << QStringLiteral("resetPlayers"); });
    }

    mainwindow::PlayerGridModel& playerModel() override { return model_; }
    // The current row follows inserted and removed rows as a view's does.
    int currentRow() const override {
        return selection_.currentIndex().isValid() ? selection_.currentIndex().row() : -1;
    }
    void setCurrentRow(int row) override {
        if (row < 0 || row >= model_.playerCount())
            selection_.clear();
        else
            selection_.setCurrentIndex(model_.index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
    }

    QString boxText(roster::RosterBox box) const override {
        auto it = boxes.find(box);
        return it == boxes.end() ? QString() : it->second;
    }
    void setBoxText(roster::RosterBox box, const QString& text) override {
        boxes[box] = text;
        record(QStringLiteral("setBoxText(%1)").arg(static_cast<int>(box)));
    }

    void setColumnWidth(int column, int twips) override {
        columnWidths[column] = twips;
        record(QStringLiteral("setColumnWidth(%1,%2)").arg(column).arg(twips));
    }
    void freezeRedraw() override { record(QStringLiteral("freezeRedraw")); }
    void resumeRedraw() override { record(QStringLiteral("resumeRedraw")); }
    int mousePointer() const override { return pointer; }
    void setMousePointer(int shape) override {
        pointer = shape;
        record(QStringLiteral("setMousePointer(%1)").arg(shape));
    }

    // Box texts.
    std::map<roster::RosterBox, QString> boxes;
    std::map<int, int> columnWidths;
    int pointer = mainwindow::kPointerDefault;
    // Every changing call in order, e.g. "resetPlayers", "setColumnWidth(0,2500)".
    QStringList calls;
    // Runs after a call is recorded; may throw to make that call fail.
    std::function<void(const QString& call)> onCall;

  private:
    void record(const QString& call) {
        calls << call;
        if (onCall) onCall(call);
    }
    mainwindow::PlayerGridModel model_;
    QItemSelectionModel selection_;
};

}  // namespace kelvaron::test
