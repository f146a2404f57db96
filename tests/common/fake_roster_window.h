#pragma once
// A RosterWindow for tests: a player table and the six box texts in plain
// members, and a record of every call that changes the window. A test
// can hook any call (to throw at a chosen step, or to change the table in
// the middle of a command) through onCall.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "mainwindow/roster_window.h"
#include "roster/roster.h"

namespace kelvaron::test {

using PlayerRow = std::array<roster::FieldValue, roster::PlayerTable::kStandardFieldCount>;

// A standard table holding `rows` in order; the first row is current when
// there is one.
inline roster::PlayerTable makePlayerTable(const std::vector<PlayerRow>& rows) {
    roster::PlayerTable table = roster::PlayerTable::standard();
    for (const PlayerRow& row : rows) {
        table.addNew();
        for (int f = 0; f < roster::PlayerTable::kStandardFieldCount; ++f)
            table.setValue(f, row[f]);
    }
    if (!rows.empty()) table.moveFirst();
    return table;
}

// The rows of a table in order, read without moving its position.
inline std::vector<PlayerRow> tableRows(const roster::PlayerTable& table) {
    std::vector<PlayerRow> rows(table.recordCount());
    for (int r = 0; r < table.recordCount(); ++r)
        for (int f = 0; f < roster::PlayerTable::kStandardFieldCount; ++f)
            rows[r][f] = table.at(r, f);
    return rows;
}

// A row of texts (no nulls).
inline PlayerRow textRow(const QString& a, const QString& b = {}, const QString& c = {},
                         const QString& d = {}, const QString& e = {}) {
    return PlayerRow{a, b, c, d, e};
}

class FakeRosterWindow : public mainwindow::RosterWindow {
  public:
    explicit FakeRosterWindow(roster::PlayerTable table = roster::PlayerTable::standard())
        : table_(std::move(table)) {}

    roster::PlayerTable& playerTable() override { return table_; }
    void replacePlayerTable(roster::PlayerTable table) override {
        table_ = std::move(table);
        record(QStringLiteral("replacePlayerTable"));
    }

    QString boxText(roster::RosterBox box) const override {
        auto it = boxes.find(box);
        return it == boxes.end() ? QString() : it->second;
    }
    void setBoxText(roster::RosterBox box, const QString& text) override {
        boxes[box] = text;
        record(QStringLiteral("setBoxText(%1)").arg(static_cast<int>(box)));
    }

    void bindGrid() override { record(QStringLiteral("bindGrid")); }
    void setColumnWidth(int column, int twips) override {
        columnWidths[column] = twips;
        record(QStringLiteral("setColumnWidth(%1,%2)").arg(column).arg(twips));
    }
    void freezeRedraw() override {
        ++frozen;
        record(QStringLiteral("freezeRedraw"));
    }
    void resumeRedraw() override {
        --frozen;
        record(QStringLiteral("resumeRedraw"));
    }
    int mousePointer() const override { return pointer; }
    void setMousePointer(int shape) override {
        pointer = shape;
        record(QStringLiteral("setMousePointer(%1)").arg(shape));
    }

    // Box texts.
    std::map<roster::RosterBox, QString> boxes;
    std::map<int, int> columnWidths;
    int frozen = 0;  // freezes not yet resumed
    int pointer = mainwindow::kPointerDefault;
    // Every changing call in order, e.g. "bindGrid", "setColumnWidth(0,2500)".
    QStringList calls;
    // Runs after a call is recorded; may throw to make that call fail.
    std::function<void(const QString& call)> onCall;

  private:
    void record(const QString& call) {
        calls << call;
        if (onCall) onCall(call);
    }
    roster::PlayerTable table_;
};

}  // namespace kelvaron::test
