#include "roster/column_table.h"

#include <array>
#include <optional>

#include "roster/date_normalising.h"
#include "roster/example_roster.h"
#include "roster/heading_names.h"
#include "roster/roster_files.h"
#include "shell/display_text.h"

namespace kelvaron::roster {

namespace {

[[noreturn]] void fail(const QString& message) { throw RosterFileError(message.toStdString()); }

std::optional<ColumnRole> roleOf(const TableCell& cell) {
    if (cell.date.isValid()) return std::nullopt;
    return roleOfHeading(cell.text);
}

bool namesPlayer(ColumnRole role) {
    return role == ColumnRole::Name || role == ColumnRole::FirstName ||
           role == ColumnRole::LastName;
}

QString headingsOf(const std::vector<TableCell>& row) {
    QStringList headings;
    for (const TableCell& cell : row) {
        const QString text = cell.text.trimmed();
        if (!text.isEmpty()) headings << shell::quotedDisplayText(text);
        if (headings.size() == 20) {
            headings << QStringLiteral("...");
            break;
        }
    }
    return headings.join(QStringLiteral(", "));
}

constexpr std::size_t kHeadingSearchRows = 20;

const TableCell& cellAt(const TableRow& row, int column) {
    static const TableCell empty;
    return column < static_cast<int>(row.cells.size()) ? row.cells[column] : empty;
}

}  // namespace

int recognisedHeadingCount(const std::vector<TableCell>& row) {
    int count = 0;
    for (const TableCell& cell : row) count += roleOf(cell).has_value();
    return count;
}

bool holdsNameHeading(const std::vector<TableCell>& row) {
    for (const TableCell& cell : row)
        if (const auto role = roleOf(cell); role && namesPlayer(*role)) return true;
    return false;
}

TableReading readPlayerColumns(const std::vector<TableRow>& rows, const QString& place,
                               int currentYear) {
    if (rows.empty()) fail(QStringLiteral("the file is empty"));
    // The headings stand at the top, below a title or two at most; a data
    // row further down that happens to read "Player" is no heading row.
    const std::size_t searched = std::min<std::size_t>(rows.size(), kHeadingSearchRows);
    std::size_t headingIndex = 0;
    while (headingIndex < searched && !holdsNameHeading(rows[headingIndex].cells)) ++headingIndex;
    if (headingIndex == searched)
        fail(QStringLiteral("no column of player names (headed \"Name\", \"Player Name\", "
                            "\"First Name\" and \"Last Name\" or the like); the headings found "
                            "are %1")
                 .arg(headingsOf(rows.front().cells)));
    const TableRow& heading = rows[headingIndex];

    // The column of each role: the first one wins, a second is left out.
    enum { kName, kFirst, kLast, kBirth, kPhone, kEmail, kParent, kRoles };
    static_assert(static_cast<int>(ColumnRole::Parent) == kParent, "in the order of ColumnRole");
    std::array<int, kRoles> columnOf;
    columnOf.fill(-1);
    TableReading reading;
    for (int c = 0; c < static_cast<int>(heading.cells.size()); ++c) {
        const QString text = heading.cells[c].text.trimmed();
        const auto role = roleOf(heading.cells[c]);
        if (!role) {
            if (!text.isEmpty()) reading.ignored << text;
            continue;
        }
        int& column = columnOf[static_cast<int>(*role)];
        if (column >= 0) {
            reading.ignored << text;
            continue;
        }
        column = c;
    }
    // A whole-name column wins over first and last names.
    if (columnOf[kName] >= 0)
        for (int part : {kFirst, kLast})
            if (columnOf[part] >= 0) {
                reading.ignored << heading.cells[columnOf[part]].text.trimmed();
                columnOf[part] = -1;
            }

    const QStringList& fieldNames = PlayerTable::standardFieldNames();
    auto headingAt = [&](int column) { return heading.cells[column].text.trimmed(); };
    {
        ColumnUse name{fieldNames[0], {}};
        for (int role : {kName, kFirst, kLast})
            if (columnOf[role] >= 0) name.headings << headingAt(columnOf[role]);
        reading.used.push_back(name);
        for (int role = kBirth; role < kRoles; ++role)
            if (columnOf[role] >= 0)
                reading.used.push_back(
                    {fieldNames[role - kBirth + 1], {headingAt(columnOf[role])}});
    }

    // Texts of the used columns, row by row.
    struct Read {
        int number;
        std::array<QString, Player::kFieldCount> fields;
        QDate birthdate;
    };
    std::vector<Read> read;
    for (std::size_t r = headingIndex + 1; r < rows.size(); ++r) {
        const TableRow& row = rows[r];
        Read entry{row.number, {}, {}};
        auto text = [&](int role) {
            const int column = columnOf[role];
            if (column < 0) return QString();
            const QString value = cellAt(row, column).text.trimmed();
            if (value.size() > kFieldMaxLength)
                fail(QStringLiteral("%1 %2, column \"%3\": longer than %4 characters")
                         .arg(place)
                         .arg(row.number)
                         .arg(shell::displayText(headingAt(column)))
                         .arg(kFieldMaxLength));
            return value;
        };
        const QString first = text(kFirst), last = text(kLast);
        QString name = columnOf[kName] >= 0 ? text(kName)
                       : first.isEmpty()    ? last
                       : last.isEmpty()     ? first
                                            : first + QLatin1Char(' ') + last;
        if (name.size() > kFieldMaxLength)
            fail(QStringLiteral("%1 %2: the first and last name together are longer than %3 "
                                "characters")
                     .arg(place)
                     .arg(row.number)
                     .arg(kFieldMaxLength));
        entry.fields[0] = name;
        for (int role = kBirth; role < kRoles; ++role) entry.fields[role - kBirth + 1] = text(role);
        if (columnOf[kBirth] >= 0) entry.birthdate = cellAt(row, columnOf[kBirth]).date;
        bool blank = true;
        for (const QString& field : entry.fields) blank = blank && field.isEmpty();
        if (blank) continue;
        if (read.size() == static_cast<std::size_t>(kMaxPlayers)) fail(tooManyPlayersMessage());
        read.push_back(std::move(entry));
    }
    if (read.empty())
        fail(
            QStringLiteral("no players under the headings (%1 %2)").arg(place).arg(heading.number));

    // Dates the file wrote as text follow the order of their column.
    std::vector<QString> dateTexts;
    for (const Read& entry : read)
        if (!entry.birthdate.isValid()) dateTexts.push_back(entry.fields[1]);
    normaliseDateColumn(dateTexts, currentYear);
    auto nextText = dateTexts.begin();
    for (Read& entry : read) {
        entry.fields[1] = entry.birthdate.isValid() ? shortDateText(entry.birthdate) : *nextText++;
        Player player;
        for (int f = 0; f < Player::kFieldCount; ++f) player.field(f) = entry.fields[f];
        reading.players.push_back(std::move(player));
    }
    return reading;
}

}  // namespace kelvaron::roster
