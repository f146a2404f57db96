#pragma once
// The in-memory player table behind the grid: an ordered sequence of rows of
// five nullable text fields (at most kFieldMaxLength characters each) and a
// current-row position: append, delete (the position stays on the removed
// row until the next move), moves, EOF/BOF and bookmarks.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvaron::roster {

// A field value; std::nullopt is null.
using FieldValue = std::optional<QString>;

// The most characters a field holds.
inline constexpr int kFieldMaxLength = 1024;

// Receives every change of the table, so a view can follow it without
// copying the table.
class PlayerTableObserver {
  public:
    virtual ~PlayerTableObserver() = default;
    virtual void aboutToInsertRow(int row) = 0;
    virtual void rowInserted(int row) = 0;
    virtual void aboutToRemoveRow(int row) = 0;
    virtual void rowRemoved(int row) = 0;
    virtual void fieldChanged(int row, int field) = 0;
    virtual void currentRowChanged(int row) = 0;
};

class PlayerTable {
  public:
    // The five field names, also the grid's column headings.
    static const QStringList& standardFieldNames();
    static constexpr int kStandardFieldCount = 5;

    using Bookmark = std::uint64_t;

    // Building: fields are appended before the table is opened.
    void appendField(const QString& name);
    void open();
    bool isOpen() const { return open_; }
    int fieldCount() const { return static_cast<int>(fieldNames_.size()); }
    const QStringList& fieldNames() const { return fieldNames_; }

    // A table built the standard way: the five fields, opened.
    static PlayerTable standard();

    // Rows and position.
    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEOF() const;
    bool isBOF() const;
    // The ordinal of the current row (0-based); -1 before the first row,
    // recordCount() past the last. After Delete it names the row that now
    // follows the deleted one while hasCurrentRow() is false.
    int position() const { return position_; }
    // True when the position is on a row that exists (not EOF/BOF, not deleted).
    bool hasCurrentRow() const;

    void addNew();         // appends a row of nulls at the end and makes it current
    void deleteCurrent();  // throws when there is no current row
    void moveFirst();
    void moveLast();
    void moveNext();  // throws at EOF
    void movePrevious();
    void move(int rows);  // n rows forward from the current row
    // Makes row `row` (0-based) current; recordCount() puts the position at EOF.
    void setPosition(int row);

    // Fields of the current row; throw when there is no current row or the
    // field index is out of range. Values longer than 1024 characters are
    // refused.
    FieldValue value(int field) const;
    void setValue(int field, FieldValue value);

    Bookmark bookmark() const;        // throws when there is no current row
    void setBookmark(Bookmark mark);  // throws when the row is gone

    // Direct access by ordinal for views (no position change).
    const FieldValue& at(int row, int field) const;
    void setAt(int row, int field, FieldValue value);

    void setObserver(PlayerTableObserver* observer) { observer_ = observer; }

  private:
    struct Row {
        Bookmark mark;
        std::vector<FieldValue> fields;
    };
    void checkField(int field) const;
    void checkRow(int row) const;
    static void checkLength(const FieldValue& value);
    void notifyCurrent();

    QStringList fieldNames_;
    bool open_ = false;
    std::vector<Row> rows_;
    int position_ = -1;
    bool onDeletedRow_ = false;
    Bookmark nextMark_ = 1;
    PlayerTableObserver* observer_ = nullptr;
};

}  // namespace kelvaron::roster
