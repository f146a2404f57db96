/*
 * Holds the window's players and serves them to Qt views as a flat table with one row per player
 * and one column per field. Every change goes through setPlayers, insertPlayers, removePlayers,
 * replacePlayers or setField, and each one wraps the change in Qt's begin/end notifications or
 * dataChanged. Bad rows and over-long fields are checked before anything changes, and they throw
 * runtime_error with row numbers counted from 1. setData is the view's edit path: it refuses
 * over-long text through editRefused, stores through setField and then reports the before and
 * after values to cellEdited for undo.
 */
#include "mainwindow/player_grid_model.h"

#include <stdexcept>
#include <string>

namespace kelvaron::mainwindow {

namespace {

// Turns a row into an iterator offset for players_.
std::ptrdiff_t at(int row) { return static_cast<std::ptrdiff_t>(row); }

// A null field always passes; only a non-null value longer than kFieldMaxLength throws.
void checkLength(const FieldValue& value) {
    if (value && value->size() > kFieldMaxLength)
        throw std::runtime_error("The value is longer than the field allows (1024 characters).");
}

}  // namespace

PlayerGridModel::PlayerGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void PlayerGridModel::checkRow(int row) const {
    if (row < 0 || row >= playerCount())
        throw std::runtime_error("Row " + std::to_string(row + 1) +
                                 " does not exist; the table has " + std::to_string(playerCount()) +
                                 " rows.");
}

void PlayerGridModel::checkRange(int row, int count) const {
    // row may equal playerCount (the point to append at). The check count > playerCount() - row
    // avoids forming row + count. Example: with 10 rows, row 8 and count 3 gives 3 > 2 and throws;
    // row 10 and count 0 passes.
    if (row < 0 || count < 0 || row > playerCount() || count > playerCount() - row)
        throw std::runtime_error("Rows " + std::to_string(row + 1) + " to " +
                                 std::to_string(row + count) + " do not exist; the table has " +
                                 std::to_string(playerCount()) + " rows.");
}

void PlayerGridModel::setPlayers(std::vector<Player> players) {
    // Every field is checked before the reset, so one over-long field leaves the model untouched.
    for (const Player& player : players)
        for (int f = 0; f < Player::kFieldCount; ++f) checkLength(player.field(f));
    beginResetModel();
    players_ = std::move(players);
    endResetModel();
}

void PlayerGridModel::insertPlayers(int row, std::vector<Player> players) {
    // A count of 0 lets row be anything from 0 to playerCount.
    checkRange(row, 0);
    for (const Player& player : players)
        for (int f = 0; f < Player::kFieldCount; ++f) checkLength(player.field(f));
    // Qt needs first <= last in beginInsertRows, so an empty insert returns without any
    // notification.
    if (players.empty()) return;
    // Example: row 4 and 3 players announce rows 4 to 6.
    beginInsertRows(QModelIndex(), row, row + static_cast<int>(players.size()) - 1);
    players_.insert(players_.begin() + at(row), std::make_move_iterator(players.begin()),
                    std::make_move_iterator(players.end()));
    endInsertRows();
}

void PlayerGridModel::removePlayers(int row, int count) {
    checkRange(row, count);
    if (count == 0) return;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    players_.erase(players_.begin() + at(row), players_.begin() + at(row + count));
    endRemoveRows();
}

void PlayerGridModel::replacePlayers(int row, int count, std::vector<Player> players) {
    checkRange(row, count);
    for (const Player& player : players)
        for (int f = 0; f < Player::kFieldCount; ++f) checkLength(player.field(f));
    // Only the overlap changes in place. Example: count 5 with 2 players overwrites 2 rows and
    // removes 3; count 2 with 5 players overwrites 2 and inserts 3 after them.
    const int kept = std::min(count, static_cast<int>(players.size()));
    if (kept > 0) {
        std::move(players.begin(), players.begin() + kept, players_.begin() + at(row));
        emit dataChanged(index(row, 0), index(row + kept - 1, Player::kFieldCount - 1),
                         {Qt::DisplayRole, Qt::EditRole});
    }
    if (count > kept) removePlayers(row + kept, count - kept);
    // Drops the moved-from players already placed, leaving only those still to insert; an empty
    // rest makes insertPlayers do nothing.
    players.erase(players.begin(), players.begin() + kept);
    insertPlayers(row + kept, std::move(players));
}

const FieldValue& PlayerGridModel::field(int row, int field) const {
    checkRow(row);
    // A bad field ordinal throws its own message; a bad row is caught by checkRow first.
    if (field < 0 || field >= Player::kFieldCount)
        throw std::runtime_error(
            "Item cannot be found in the collection corresponding to the requested name or "
            "ordinal.");
    return players_[static_cast<std::size_t>(row)].field(field);
}

void PlayerGridModel::setField(int row, int field, FieldValue value) {
    // Called only for its row and field checks; the result is ignored.
    this->field(row, field);  // the row and field exist
    checkLength(value);
    players_[static_cast<std::size_t>(row)].field(field) = std::move(value);
    const QModelIndex cell = index(row, field);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

int PlayerGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would mean a child of a row, which a flat table never has.
    return parent.isValid() ? 0 : playerCount();
}

int PlayerGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Player::kFieldCount;
}

QVariant PlayerGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // A null field shows as empty.
    return players_[static_cast<std::size_t>(index.row())]
        .field(index.column())
        .value_or(QString());
}

QVariant PlayerGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    if (orientation == Qt::Horizontal)
        return section < Player::kFieldCount ? QVariant(roster::playerFieldNames()[section])
                                             : QVariant();
    return section < playerCount() ? QVariant(section + 1) : QVariant();
}

Qt::ItemFlags PlayerGridModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool PlayerGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const QString text = value.toString();
    // The check runs here, before setField, so the view gets a message instead of a runtime_error.
    if (text.size() > kFieldMaxLength) {
        emit editRefused(
            QStringLiteral("The text typed into \"%1\" of row %2 is %3 characters long; "
                           "a cell holds at most %4 characters. The cell keeps its "
                           "previous value.")
                .arg(roster::playerFieldNames()[index.column()])
                .arg(index.row() + 1)
                .arg(text.size())
                .arg(kFieldMaxLength));
        return false;
    }
    const FieldValue before = field(index.row(), index.column());
    // An unchanged value returns success without touching the model or calling cellEdited, so no
    // empty undo step is recorded.
    if (before == FieldValue(text)) return true;  // nothing changed: nothing to take back
    setField(index.row(), index.column(), text);
    // Only edits from the view reach cellEdited. Changes made through setField or the row
    // functions are never reported here.
    if (cellEdited) cellEdited(index.row(), index.column(), before, FieldValue(text));
    return true;
}

}  // namespace kelvaron::mainwindow
