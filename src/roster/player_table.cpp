/*
 * Implements a cursor over an in-memory table. rows_ holds the rows, each tagged with a bookmark
 * taken from nextMark_, which only counts up. position_ and onDeletedRow_ together make the
 * cursor. Fields are appended before open(), and addNew refuses a table that is not open. Each
 * insert and removal is bracketed by before and after calls to the optional observer, while cursor
 * moves report through notifyCurrent. Every failure is thrown as std::runtime_error.
 */
#include "roster/player_table.h"

#include <stdexcept>
#include <string>

namespace kelvaron::roster {

namespace {
[[noreturn]] void fail(const char* what) { throw std::runtime_error(what); }
}  // namespace

const QStringList& PlayerTable::standardFieldNames() {
    static const QStringList names{QStringLiteral("Player Name"), QStringLiteral("Birthdate"),
                                   QStringLiteral("Phone Number"), QStringLiteral("Email Address"),
                                   QStringLiteral("Parent Name")};
    return names;
}

void PlayerTable::appendField(const QString& name) {
    if (open_) fail("Operation is not allowed when the object is open.");
    fieldNames_ << name;
}

void PlayerTable::open() {
    if (open_) fail("Operation is not allowed when the object is open.");
    open_ = true;
}

PlayerTable PlayerTable::standard() {
    PlayerTable table;
    for (const QString& name : standardFieldNames()) table.appendField(name);
    table.open();
    return table;
}

bool PlayerTable::isEOF() const {
    // On a deleted row neither EOF nor BOF holds, so moveNext takes its deleted-row branch and
    // movePrevious can still step back.
    if (onDeletedRow_) return false;
    // An empty table is at EOF and at BOF whatever the position.
    return rows_.empty() || position_ >= recordCount();
}

bool PlayerTable::isBOF() const {
    if (onDeletedRow_) return false;
    return rows_.empty() || position_ < 0;
}

bool PlayerTable::hasCurrentRow() const {
    return !onDeletedRow_ && position_ >= 0 && position_ < recordCount();
}

void PlayerTable::addNew() {
    if (!open_) fail("Operation is not allowed when the object is closed.");
    // The new row's ordinal is the old count, and the observer gets it both before and after the
    // push.
    const int row = recordCount();
    if (observer_) observer_->aboutToInsertRow(row);
    // Each row is sized to the field list and starts with every value null.
    rows_.push_back(Row{nextMark_++, std::vector<FieldValue>(fieldNames_.size())});
    if (observer_) observer_->rowInserted(row);
    onDeletedRow_ = false;
    position_ = row;
    notifyCurrent();
}

void PlayerTable::deleteCurrent() {
    if (!hasCurrentRow())
        fail("Either BOF or EOF is True, or the current record has been deleted.");
    const int row = position_;
    if (observer_) observer_->aboutToRemoveRow(row);
    // erase shifts the later rows down, so position_ now names the row that followed. If the last
    // row was removed, it equals recordCount(), which is EOF.
    rows_.erase(rows_.begin() + row);
    if (observer_) observer_->rowRemoved(row);
    // The position stays on the removed row: the next move leaves it.
    onDeletedRow_ = true;
}

void PlayerTable::moveFirst() {
    onDeletedRow_ = false;
    // On an empty table 0 equals recordCount(), so the cursor lands at EOF and the observer is
    // told -1.
    position_ = 0;
    notifyCurrent();
}

void PlayerTable::moveLast() {
    onDeletedRow_ = false;
    position_ = rows_.empty() ? 0 : recordCount() - 1;
    notifyCurrent();
}

void PlayerTable::moveNext() {
    if (onDeletedRow_) {
        // The row after the deleted one already sits at the deleted row's ordinal.
        onDeletedRow_ = false;
        notifyCurrent();
        return;
    }
    if (isEOF()) fail("Either BOF or EOF is True, or the current record has been deleted.");
    ++position_;
    notifyCurrent();
}

void PlayerTable::movePrevious() {
    if (isBOF()) fail("Either BOF or EOF is True, or the current record has been deleted.");
    onDeletedRow_ = false;
    --position_;
    notifyCurrent();
}

void PlayerTable::move(int rows) {
    if (rows == 0) return;
    int target = position_ + rows;
    // After a delete, the following row already sits at position_, so a forward move is one step
    // shorter. For example, after deleting row 2, move(1) lands on ordinal 2, the row that was 3.
    if (onDeletedRow_ && rows > 0) target -= 1;
    onDeletedRow_ = false;
    // Overshooting is clamped to BOF (-1) or EOF (recordCount()) instead of throwing as moveNext
    // does.
    if (target < 0) target = -1;
    if (target > recordCount()) target = recordCount();
    position_ = target;
    notifyCurrent();
}

void PlayerTable::setPosition(int row) {
    // -1 and recordCount() are accepted so a caller can place the cursor at BOF or EOF.
    if (row < -1 || row > recordCount()) fail("Row position out of range.");
    onDeletedRow_ = false;
    position_ = row;
    notifyCurrent();
}

void PlayerTable::checkField(int field) const {
    if (field < 0 || field >= fieldCount())
        fail(
            "Item cannot be found in the collection corresponding to the requested name or "
            "ordinal.");
}

void PlayerTable::checkLength(const FieldValue& value) {
    // A null value always passes. The length is QString::size, counted in UTF-16 code units.
    if (value && value->size() > kFieldMaxLength)
        fail("The value is longer than the field allows (1024 characters).");
}

FieldValue PlayerTable::value(int field) const {
    checkField(field);
    if (!hasCurrentRow())
        fail("Either BOF or EOF is True, or the current record has been deleted.");
    return rows_[position_].fields[field];
}

void PlayerTable::setValue(int field, FieldValue value) {
    checkField(field);
    if (!hasCurrentRow())
        fail("Either BOF or EOF is True, or the current record has been deleted.");
    // Going through setAt means the length check and the fieldChanged notice apply here too.
    setAt(position_, field, std::move(value));
}

PlayerTable::Bookmark PlayerTable::bookmark() const {
    if (!hasCurrentRow())
        fail("Either BOF or EOF is True, or the current record has been deleted.");
    return rows_[position_].mark;
}

void PlayerTable::setBookmark(Bookmark mark) {
    // A linear search by mark. A deleted row's mark is gone with it, so the search ends in the
    // failure below.
    for (int i = 0; i < recordCount(); ++i) {
        if (rows_[i].mark == mark) {
            onDeletedRow_ = false;
            position_ = i;
            notifyCurrent();
            return;
        }
    }
    fail("The bookmark refers to a row that no longer exists.");
}

void PlayerTable::checkRow(int row) const {
    if (row < 0 || row >= recordCount())
        throw std::runtime_error("Row " + std::to_string(row + 1) +
                                 " does not exist; the table has " + std::to_string(recordCount()) +
                                 " rows.");
}

const FieldValue& PlayerTable::at(int row, int field) const {
    checkField(field);
    checkRow(row);
    return rows_[row].fields[field];
}

void PlayerTable::setAt(int row, int field, FieldValue value) {
    checkField(field);
    checkRow(row);
    checkLength(value);
    rows_[row].fields[field] = std::move(value);
    if (observer_) observer_->fieldChanged(row, field);
}

void PlayerTable::notifyCurrent() {
    if (observer_) observer_->currentRowChanged(hasCurrentRow() ? position_ : -1);
}

}  // namespace kelvaron::roster
