/*
 * Adapts a PlayerTable it does not own to Qt views, reading every cell through the table_
 * reference instead of keeping a copy. The constructor registers the model as the table's observer
 * and the destructor unregisters it. The table's row callbacks become Qt's begin/end row
 * notifications, and its field callbacks become dataChanged. Edits from the view go into the table
 * through setAt, and the repaint comes back through fieldChanged. The table's current row is
 * passed on as tableCurrentRowChanged, or -1 when there is none.
 */
#include "mainwindow/player_table_model.h"

namespace kelvaron::mainwindow {

PlayerTableModel::PlayerTableModel(PlayerTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
    table_.setObserver(this);
}

PlayerTableModel::~PlayerTableModel() { table_.setObserver(nullptr); }

// The model's observer is cleared before the content is move-assigned and set again after, all
// inside one reset. The current row is then announced for the new content.
void PlayerTableModel::replaceTable(PlayerTable replacement) {
    beginResetModel();
    table_.setObserver(nullptr);
    table_ = std::move(replacement);
    table_.setObserver(this);
    endResetModel();
    emit tableCurrentRowChanged(table_.hasCurrentRow() ? table_.position() : -1);
}

// An empty reset pair makes each view throw away and re-read every row, and the current row is
// then announced again.
void PlayerTableModel::rebind() {
    beginResetModel();
    endResetModel();
    emit tableCurrentRowChanged(table_.hasCurrentRow() ? table_.position() : -1);
}

int PlayerTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.recordCount();
}

// The grid always has the five standard columns; a table still being built
// (fields not yet appended) shows empty cells in the missing ones.
int PlayerTableModel::columnCount(const QModelIndex& parent) const {
    // The column count stays at the standard count however many fields the table has.
    return parent.isValid() ? 0 : PlayerTable::kStandardFieldCount;
}

QVariant PlayerTableModel::data(const QModelIndex& index, int role) const {
    if ((!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid)) ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // A standard column the table does not have yet shows as an empty string.
    if (index.column() >= table_.fieldCount()) return QString();
    return table_.at(index.row(), index.column()).value_or(QString());  // null shows as empty
}

QVariant PlayerTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    if (orientation == Qt::Horizontal) {
        if (section >= PlayerTable::kStandardFieldCount) return {};
        // The table's own name is used where the field exists, and the standard name where it does
        // not.
        return section < table_.fieldCount() ? table_.fieldNames()[section]
                                             : PlayerTable::standardFieldNames()[section];
    }
    return section < table_.recordCount() ? QVariant(section + 1) : QVariant();
}

Qt::ItemFlags PlayerTableModel::flags(const QModelIndex& index) const {
    if ((!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid)))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool PlayerTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Besides the role and index checks, a column the table has no field for refuses edits.
    if (role != Qt::EditRole ||
        (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid)) ||
        index.column() >= table_.fieldCount())
        return false;
    const QString text = value.toString();
    if (text.size() > kFieldMaxLength) {
        emit editRefused(
            QStringLiteral("The text typed into \"%1\" of row %2 is %3 characters long; "
                           "a cell holds at most %4 characters. The cell keeps its "
                           "previous value.")
                .arg(table_.fieldNames()[index.column()])
                .arg(index.row() + 1)
                .arg(text.size())
                .arg(kFieldMaxLength));
        return false;
    }
    const FieldValue before = table_.at(index.row(), index.column());
    if (before == FieldValue(text)) return true;      // nothing changed: nothing to take back
    // No dataChanged is emitted here; the table calls fieldChanged, which emits it.
    table_.setAt(index.row(), index.column(), text);  // the table reports the change back
    if (cellEdited) cellEdited(index.row(), index.column(), before, FieldValue(text));
    return true;
}

// The table reports one row at a time, so each begin/end pair covers a single row.
void PlayerTableModel::aboutToInsertRow(int row) { beginInsertRows(QModelIndex(), row, row); }
void PlayerTableModel::rowInserted(int) { endInsertRows(); }
void PlayerTableModel::aboutToRemoveRow(int row) {
    // Set before beginRemoveRows, so whatever reacts to the removal while it happens can see that
    // the row move is not the table's.
    removingRows_ = true;
    beginRemoveRows(QModelIndex(), row, row);
}

void PlayerTableModel::rowRemoved(int) {
    endRemoveRows();
    removingRows_ = false;
}

void PlayerTableModel::fieldChanged(int row, int field) {
    // Fields past the standard count have no column, so a change to one is not shown.
    if (field >= PlayerTable::kStandardFieldCount) return;
    const QModelIndex cell = index(row, field);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

void PlayerTableModel::currentRowChanged(int row) { emit tableCurrentRowChanged(row); }

}  // namespace kelvaron::mainwindow
