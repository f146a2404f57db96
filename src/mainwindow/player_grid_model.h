#pragma once
// The grid's model: the window's players, one row per player and one column
// per field. It owns the rows, so nothing outside can change them behind the
// view's back; every change goes through it and tells the view exactly what
// changed (rows inserted, removed, cells changed, or everything anew).
// Which row is current is the view's business (its selection model).

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "roster/roster.h"

namespace kelvaron::mainwindow {

using roster::FieldValue;
using roster::kFieldMaxLength;
using roster::Player;

class PlayerGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit PlayerGridModel(QObject* parent = nullptr);

    const std::vector<Player>& players() const { return players_; }
    int playerCount() const { return static_cast<int>(players_.size()); }

    // Shows `players` in place of every row: the view starts afresh.
    void setPlayers(std::vector<Player> players);
    // Inserts `players` before row `row` (rowCount() appends).
    void insertPlayers(int row, std::vector<Player> players);
    // Removes `count` rows from row `row` on.
    void removePlayers(int row, int count);
    // Puts `players` in place of the `count` rows from row `row` on: the rows
    // both sides have change in place, the rest are inserted or removed.
    void replacePlayers(int row, int count, std::vector<Player> players);

    // A field of a row. Throw when the row or field does not exist; setField
    // refuses a text longer than kFieldMaxLength.
    const FieldValue& field(int row, int field) const;
    void setField(int row, int field, FieldValue value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Stores an edit. A text longer than the field allows is refused: the
    // cell keeps its value and editRefused tells why.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Called after an edit of the view changed a cell: row, column, the value
    // before and the value now (for Undo). Changes made through the
    // functions above are not edits.
    std::function<void(int row, int column, const FieldValue& before, const FieldValue& after)>
        cellEdited;

  signals:
    // An edit was not stored; `message` says why, for the user.
    void editRefused(const QString& message);

  private:
    void checkRow(int row) const;
    void checkRange(int row, int count) const;

    std::vector<Player> players_;
};

}  // namespace kelvaron::mainwindow
