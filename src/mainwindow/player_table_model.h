#pragma once
// The grid's view of the player table: a table model that reads the
// PlayerTable directly (no copy) and follows its changes as the table's
// observer. Edits go straight into the table.

#include <QAbstractTableModel>
#include <functional>

#include "roster/player_table.h"

namespace kelvaron::mainwindow {

using roster::FieldValue;
using roster::kFieldMaxLength;
using roster::PlayerTable;
using roster::PlayerTableObserver;

class PlayerTableModel : public QAbstractTableModel, private PlayerTableObserver {
    Q_OBJECT

  public:
    // Shows `table`, which must outlive the model.
    explicit PlayerTableModel(PlayerTable& table, QObject* parent = nullptr);
    ~PlayerTableModel() override;

    PlayerTable& table() { return table_; }

    // Puts `replacement` in place of the table's content (the table object
    // itself stays where it is) and redisplays.
    void replaceTable(PlayerTable replacement);
    // Redisplays the whole table.
    void rebind();
    // True while a row is being removed: a view's current row then moves by
    // itself, which is no move of the table's position.
    bool isRemovingRows() const { return removingRows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Stores an edit in the table. A text longer than the field allows is
    // refused: the cell keeps its value and editRefused tells why.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Called after an edit of the view changed a cell: row, column, the value
    // before and the value now (for Undo). Changes through the table itself
    // are not edits.
    std::function<void(int row, int column, const FieldValue& before, const FieldValue& after)>
        cellEdited;

  signals:
    // The table's current row moved: its ordinal, or -1 when there is none.
    void tableCurrentRowChanged(int row);
    // An edit was not stored; `message` says why, for the user.
    void editRefused(const QString& message);

  private:
    void aboutToInsertRow(int row) override;
    void rowInserted(int row) override;
    void aboutToRemoveRow(int row) override;
    void rowRemoved(int row) override;
    void fieldChanged(int row, int field) override;
    void currentRowChanged(int row) override;

    PlayerTable& table_;
    bool removingRows_ = false;
};

}  // namespace kelvaron::mainwindow
