/*
 * Turns the rows of a read table into players. It finds the heading row, gives each role one
 * column, settles name and contact columns against each other, reads each row's fields, and then
 * reads the text birth dates of the whole column in one day order. The helpers above
 * readPlayerColumns search for the heading row and build the preview that goes with
 * UnmatchedColumnsError. Problems that stop the import throw; all others become warnings in the
 * TableReading, which importOfReading moves into a RosterImport.
 */
#include "roster/column_table.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "roster/csv_dialect.h"
#include "roster/date_normalising.h"
#include "roster/example_roster.h"
#include "roster/heading_names.h"
#include "roster/roster_files.h"
#include "shell/display_text.h"

namespace kelvaron::roster {

namespace {

// Every problem that stops the reading leaves through here as a RosterFileError carrying the
// message.
[[noreturn]] void fail(const QString& message) { throw RosterFileError(message.toStdString()); }

std::optional<ColumnRole> roleOf(const TableCell& cell, const ColumnChoices& choices) {
    // A cell holding a date value is data, never a heading, whatever its text.
    if (cell.date.isValid()) return std::nullopt;
    return roleOfHeading(cell.text, choices);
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
        // The check comes after the append, so the list holds twenty headings and then "...".
        if (headings.size() == 20) {
            headings << QStringLiteral("...");
            break;
        }
    }
    return headings.join(QStringLiteral(", "));
}

// How many leading cells of `row` are not blank.
int filledWidth(const std::vector<TableCell>& row) {
    int width = static_cast<int>(row.size());
    // Only trailing blanks are dropped: the cells "Name", "", "Phone", "" give 3, because the
    // blank inside still counts.
    while (width > 0 && row[width - 1].text.trimmed().isEmpty() && !row[width - 1].date.isValid())
        --width;
    return width;
}

const TableCell& cellAt(const TableRow& row, int column) {
    // Columns past a short row's end read as blank; the static empty cell outlives every call, so
    // the returned reference stays valid.
    static const TableCell empty;
    return column < static_cast<int>(row.cells.size()) ? row.cells[column] : empty;
}

}  // namespace

int recognisedHeadingCount(const std::vector<TableCell>& row, const ColumnChoices& choices) {
    int count = 0;
    // Each recognised cell counts, so two columns of the same role count twice.
    for (const TableCell& cell : row) count += roleOf(cell, choices).has_value();
    return count;
}

bool holdsNameHeading(const std::vector<TableCell>& row, const ColumnChoices& choices) {
    for (const TableCell& cell : row)
        if (const auto role = roleOf(cell, choices); role && namesPlayer(*role)) return true;
    return false;
}

std::optional<std::size_t> headingRowOf(const std::vector<TableRow>& rows,
                                        const ColumnChoices& choices) {
    // Only the first kHeadingSearchRows rows are searched; the first that holds any name role
    // wins, even if a later row holds more headings.
    const std::size_t searched = std::min(rows.size(), kHeadingSearchRows);
    for (std::size_t r = 0; r < searched; ++r)
        if (holdsNameHeading(rows[r].cells, choices)) return r;
    return std::nullopt;
}

namespace {

// The row among the first kHeadingSearchRows with the most filled cells
// (the first of equals): the likeliest heading row when none names the player.
std::size_t fullestRow(const std::vector<TableRow>& rows) {
    std::size_t best = 0;
    // Starting below zero makes row 0 the answer when every searched row is blank.
    int bestCount = -1;
    for (std::size_t r = 0; r < std::min(rows.size(), kHeadingSearchRows); ++r) {
        int count = 0;
        for (const TableCell& cell : rows[r].cells)
            count += !cell.text.trimmed().isEmpty() || cell.date.isValid();
        // Strictly greater keeps the earliest of rows with equal counts.
        if (count > bestCount) {
            best = r;
            bestCount = count;
        }
    }
    return best;
}

// The columns of `rows[heading]` and the rows below it, as text.
ColumnPreview previewOf(const std::vector<TableRow>& rows, std::size_t heading) {
    ColumnPreview preview;
    // The heading row's filled width bounds every preview row, so data past the last heading is
    // not shown.
    const int width = filledWidth(rows[heading].cells);
    auto textAt = [](const TableCell& cell) {
        // Dates show as short date text, and long texts are cut to 200 characters.
        return cell.date.isValid() ? shortDateText(cell.date) : cell.text.trimmed().left(200);
    };
    for (int c = 0; c < width; ++c) preview.headings << textAt(rows[heading].cells[c]);
    for (std::size_t r = heading + 1;
         r < rows.size() && static_cast<int>(preview.rows.size()) < ColumnPreview::kPreviewRows;
         ++r) {
        QStringList texts;
        // cellAt fills short rows with blanks, so each preview row has as many texts as there are
        // headings.
        for (int c = 0; c < width; ++c) texts << textAt(cellAt(rows[r], c));
        preview.rows.push_back(texts);
    }
    return preview;
}

}  // namespace

namespace {

// The roles, as indices of ColumnRole.
enum {
    // These are the indices of columnOf below, and kRoles is their count.
    kName,
    kFirst,
    kLast,
    kBirth,
    kPhone,
    kEmail,
    kParent,
    kContactFirst,
    kContactLast,
    kContactPhone,
    kContactEmail,
    kRoles
};
// The assertion compares only the last index; the ones before it must follow ColumnRole's order as
// written.
static_assert(static_cast<int>(ColumnRole::ContactEmail) == kContactEmail,
              "in the order of ColumnRole");

// Cut to 60 characters so that one long cell cannot swell a message.
QString quoted(const QString& text) { return QStringLiteral("\"%1\"").arg(text.left(60)); }

// True when either day order gives a valid date; used to judge whether rejoining cells brought a
// date into the birth column.
bool readsAsDate(const QString& text, int currentYear) {
    return parseDateText(text, DateOrder::DayFirst, currentYear).isValid() ||
           parseDateText(text, DateOrder::MonthFirst, currentYear).isValid();
}

}  // namespace

TableReading readPlayerColumns(const std::vector<TableRow>& rows, const QString& place,
                               const QDate& today, QChar separator, const QString& splitColumn,
                               const ColumnChoices& choices) {
    const int currentYear = today.year();
    // Later steps index the first row and the heading row, so an empty table fails before them.
    if (rows.empty()) fail(QStringLiteral("the file is empty"));
    const std::optional<std::size_t> found = headingRowOf(rows, choices);
    // The error carries the first row's headings for its message and a preview of the fullest row,
    // the likeliest heading row, so the columns can be matched by hand.
    if (!found)
        throw UnmatchedColumnsError(
            QStringLiteral("no column of player names (headed \"Name\", \"Player Name\", "
                           "\"First Name\" and \"Last Name\" or the like); the headings found "
                           "are %1")
                .arg(headingsOf(rows.front().cells))
                .toStdString(),
            previewOf(rows, fullestRow(rows)));
    const std::size_t headingIndex = *found;
    const TableRow& heading = rows[headingIndex];

    // The column of each role: the first one wins, a second is left out.
    std::array<int, kRoles> columnOf;
    columnOf.fill(-1);
    TableReading reading;
    // Heading texts are trimmed here and wherever a heading is reported.
    auto headingAt = [&](int column) { return heading.cells[column].text.trimmed(); };
    // Moves a role's column to the ignored list and frees the role; a role that has no column is
    // left as it is.
    auto leaveOut = [&](int role) {
        if (columnOf[role] < 0) return;
        reading.ignored << headingAt(columnOf[role]);
        columnOf[role] = -1;
    };
    for (int c = 0; c < static_cast<int>(heading.cells.size()); ++c) {
        const QString text = heading.cells[c].text.trimmed();
        const auto role = roleOf(heading.cells[c], choices);
        if (!role) {
            // Blank heading cells are neither used nor reported.
            if (!text.isEmpty()) reading.ignored << text;
            continue;
        }
        int& column = columnOf[static_cast<int>(*role)];
        // A second column of the same role is reported as ignored, and the first keeps the role.
        if (column >= 0) {
            reading.ignored << text;
            continue;
        }
        column = c;
    }
    // A whole-name column wins over first and last names together; beside
    // one of them it is the other part ("Name" and "Vorname").
    if (columnOf[kName] >= 0) {
        if (columnOf[kFirst] >= 0 && columnOf[kLast] >= 0) {
            leaveOut(kFirst);
            leaveOut(kLast);
        } else if (columnOf[kFirst] >= 0) {
            // std::exchange also empties the Name slot, so field 0 is built by joinedName from the
            // two parts further down.
            columnOf[kLast] = std::exchange(columnOf[kName], -1);
        } else if (columnOf[kLast] >= 0) {
            columnOf[kFirst] = std::exchange(columnOf[kName], -1);
        }
    }
    // A contact's details stand in for the player's when the file has none.
    for (const auto& [own, contact] : {std::pair{kPhone, kContactPhone}, {kEmail, kContactEmail}})
        if (columnOf[own] >= 0)
            leaveOut(contact);
        else
            columnOf[own] = std::exchange(columnOf[contact], -1);
    // A parent's-name column of its own wins, and the contact's name parts are reported as
    // ignored; without one, those parts build the parent field.
    if (columnOf[kParent] >= 0) {
        leaveOut(kContactFirst);
        leaveOut(kContactLast);
    }

    // fieldNames is indexed like the fields below: 0 name, 1 birth date, 2 phone, 3 e-mail, 4
    // parent.
    const QStringList& fieldNames = playerFieldNames();
    {
        // The name use is always listed, with two headings when first and last names are joined;
        // the parent use is listed only when some column feeds it.
        ColumnUse name{fieldNames[0], {}};
        for (int role : {kName, kFirst, kLast})
            if (columnOf[role] >= 0) name.headings << headingAt(columnOf[role]);
        reading.used.push_back(name);
        // Birth, phone and e-mail map to fields 1 to 3 by their distance from kBirth.
        for (int role : {kBirth, kPhone, kEmail})
            if (columnOf[role] >= 0)
                reading.used.push_back(
                    {fieldNames[role - kBirth + 1], {headingAt(columnOf[role])}});
        ColumnUse parent{fieldNames[4], {}};
        for (int role : {kParent, kContactFirst, kContactLast})
            if (columnOf[role] >= 0) parent.headings << headingAt(columnOf[role]);
        if (!parent.headings.isEmpty()) reading.used.push_back(parent);
    }
    // Each row is measured against the heading row's filled width to spot fields that stand under
    // no heading.
    const int headingWidth = filledWidth(heading.cells);
    reading.preview = previewOf(rows, headingIndex);
    int groupColumn = -1;
    // The split column is found by its normalised heading, apart from the roles, and a missing one
    // stops the import.
    if (!splitColumn.isEmpty()) {
        const QString wanted = normalisedHeading(splitColumn);
        for (int c = 0; c < static_cast<int>(heading.cells.size()) && groupColumn < 0; ++c)
            if (normalisedHeading(heading.cells[c].text) == wanted) groupColumn = c;
        if (groupColumn < 0)
            fail(QStringLiteral("no column \"%1\" to split by; the headings are %2")
                     .arg(splitColumn.left(60), headingsOf(heading.cells)));
        // The split column is read for groups, so its heading comes off the ignored list;
        // removeOne drops only the first equal text.
        reading.ignored.removeOne(headingAt(groupColumn));
    }

    // Texts of the used columns, row by row.
    struct Read {
        // The row's number in the file, quoted in warnings and in places.
        int number;
        std::array<QString, Player::kFieldCount> fields;
        QDate birthdate;
        QString group;
    };
    std::vector<Read> read;
    // Rows above the heading row are never read as players.
    for (std::size_t r = headingIndex + 1; r < rows.size(); ++r) {
        const TableRow* row = &rows[r];
        TableRow joined;
        // Fields past the last heading: a row split in the wrong places, or
        // data under no heading. Either way the row is named.
        if (const int width = filledWidth(row->cells); width > headingWidth) {
            // Example: headings Name and Birth (width 2), separator ',', and a row "Smith",
            // "John", a date: width 3, so extra is 1.
            const int extra = width - headingWidth;
            QStringList left;
            for (int c = headingWidth; c < width; ++c)
                if (!row->cells[c].text.trimmed().isEmpty())
                    left << quoted(row->cells[c].text.trimmed());
            const int nameColumn = columnOf[kName], birthColumn = columnOf[kBirth];
            bool rejoined = false;
            // Rejoining is tried only when the separator is known and the birth column lies right
            // of the name column, where a split name would have pushed it.
            if (!separator.isNull() && nameColumn >= 0 && birthColumn > nameColumn) {
                // The name's own separators put back: does the birth date
                // then stand where its heading is?
                joined.number = row->number;
                // The cells just after the name column, one per extra field, are appended to the
                // name cell with the separator put back, and the rest are copied, so later columns
                // shift back into place; the example becomes "Smith,John" and the date.
                for (int c = 0; c < width; ++c) {
                    if (c > nameColumn && c <= nameColumn + extra)
                        joined.cells.back().text += separator + row->cells[c].text;
                    else
                        joined.cells.push_back(row->cells[c]);
                }
                // The rejoin is kept only when it brings a date into the birth column that was not
                // there before; otherwise the row is read as it stands.
                rejoined = readsAsDate(cellAt(joined, birthColumn).text, currentYear) &&
                           !readsAsDate(cellAt(*row, birthColumn).text, currentYear);
            }
            if (rejoined) {
                reading.warnings << QStringLiteral(
                                        "%1 %2: %3 fields under %4 headings; %5 read as one "
                                        "name (%6 outside quotes)")
                                        .arg(place)
                                        .arg(row->number)
                                        .arg(width)
                                        .arg(headingWidth)
                                        .arg(quoted(cellAt(joined, nameColumn).text.trimmed()),
                                             separatorName(separator));
                // From here on the rejoined copy is read; it lives until the end of this pass of
                // the loop.
                row = &joined;
            } else {
                // The extra cells are lost, since no column past the heading row's filled width
                // has a role.
                reading.warnings << QStringLiteral(
                                        "%1 %2: %3 fields under %4 headings; read as they stand, "
                                        "%5 left out")
                                        .arg(place)
                                        .arg(row->number)
                                        .arg(width)
                                        .arg(headingWidth)
                                        .arg(left.join(QStringLiteral(", ")));
            }
        }
        Read entry{row->number, {}, {}, {}};
        auto text = [&](int role) {
            const int column = columnOf[role];
            if (column < 0) return QString();
            // Fields are trimmed, and one that is too long stops the whole import, naming the row
            // and column.
            const QString value = cellAt(*row, column).text.trimmed();
            if (value.size() > kFieldMaxLength)
                fail(QStringLiteral("%1 %2, column \"%3\": longer than %4 characters")
                         .arg(place)
                         .arg(row->number)
                         .arg(shell::displayText(headingAt(column)))
                         .arg(kFieldMaxLength));
            return value;
        };
        auto joinedName = [&](int firstRole, int lastRole) {
            const QString first = text(firstRole), last = text(lastRole);
            // A missing part gives the other alone without a stray space: "Ann" and "" give "Ann".
            const QString name = first.isEmpty()  ? last
                                 : last.isEmpty() ? first
                                                  : first + QLatin1Char(' ') + last;
            // Two parts each within the limit can still pass it once joined with the space.
            if (name.size() > kFieldMaxLength)
                fail(QStringLiteral("%1 %2: the first and last name together are longer than "
                                    "%3 characters")
                         .arg(place)
                         .arg(row->number)
                         .arg(kFieldMaxLength));
            return name;
        };
        entry.fields[0] = columnOf[kName] >= 0 ? text(kName) : joinedName(kFirst, kLast);
        entry.fields[1] = text(kBirth);
        entry.fields[2] = text(kPhone);
        entry.fields[3] = text(kEmail);
        // Without a parent column the contact's parts are joined: "Ann" and "Lee" give "Ann Lee".
        entry.fields[4] =
            columnOf[kParent] >= 0 ? text(kParent) : joinedName(kContactFirst, kContactLast);
        // A date the sheet typed as a date is kept apart; text dates are read later with the whole
        // column.
        if (columnOf[kBirth] >= 0) entry.birthdate = cellAt(*row, columnOf[kBirth]).date;
        if (groupColumn >= 0) entry.group = cellAt(*row, groupColumn).text.trimmed();
        // A row is skipped when all five fields are empty, even if its group cell holds text.
        bool blank = true;
        for (const QString& field : entry.fields) blank = blank && field.isEmpty();
        if (blank) continue;
        // The count is checked before adding, so kMaxPlayers players fit and the next non-blank
        // row fails.
        if (read.size() == static_cast<std::size_t>(kMaxPlayers)) fail(tooManyPlayersMessage());
        read.push_back(std::move(entry));
    }
    // A table with only blank rows under the headings has no players; the error names the heading
    // row.
    if (read.empty())
        fail(
            QStringLiteral("no players under the headings (%1 %2)").arg(place).arg(heading.number));

    // Dates the file wrote as text follow the order of their column.
    std::vector<QString> dateTexts;
    // dateRows runs beside dateTexts, giving the row number of the text that readDateColumn cites
    // as evidence.
    std::vector<int> dateRows;
    for (const Read& entry : read)
        if (!entry.birthdate.isValid()) {
            dateTexts.push_back(entry.fields[1]);
            dateRows.push_back(entry.number);
        }
    // Only text dates take part, and they are judged together so that one order holds for the
    // whole column.
    const DateColumnReading dates = readDateColumn(dateTexts, today, systemDateOrder());
    const QString orderName = dates.order == DateOrder::DayFirst ? QStringLiteral("day-first")
                                                                 : QStringLiteral("month-first");
    const QString otherOrderName = dates.order == DateOrder::DayFirst
                                       ? QStringLiteral("month-first")
                                       : QStringLiteral("day-first");
    // Evidence means some text reads in one order only and is cited; SystemOrder means every text
    // reads both ways, so the system's order decides and a warning says so; any other reason adds
    // no message.
    if (dates.reason == DateColumnReading::Reason::Evidence) {
        reading.dates = QStringLiteral("Birth dates read %1: %2 on %3 %4.")
                            .arg(orderName, quoted(dateTexts[dates.evidence]), place)
                            .arg(dateRows[dates.evidence]);
    } else if (dates.reason == DateColumnReading::Reason::SystemOrder) {
        reading.dates = QStringLiteral(
                            "Birth dates read %1, the order of this system's dates: each reads "
                            "either way (%2 on %3 %4).")
                            .arg(orderName, quoted(dateTexts[dates.evidence]), place)
                            .arg(dateRows[dates.evidence]);
        reading.warnings << QStringLiteral(
                                "every birth date reads day-first and month-first; read %1, the "
                                "order of this system's dates")
                                .arg(orderName);
    }
    // Parsed dates and original texts are taken in the order they were collected, one of each for
    // every entry without a typed date.
    auto nextDate = dates.dates.begin();
    auto nextText = dateTexts.begin();
    for (Read& entry : read) {
        QString& birth = entry.fields[1];
        const QDate date = entry.birthdate.isValid() ? entry.birthdate : *nextDate++;
        const QString written = entry.birthdate.isValid() ? shortDateText(date) : *nextText++;
        const DateOrder otherOrder =
            dates.order == DateOrder::DayFirst ? DateOrder::MonthFirst : DateOrder::DayFirst;
        // The other order is tried only for non-empty text that failed the chosen one.
        const QDate otherWay = date.isValid() || birth.isEmpty()
                                   ? QDate()
                                   : parseDateText(birth, otherOrder, currentYear);
        // A text that reads only the other way and not in the future is warned about and left as
        // the file wrote it.
        if (!date.isValid() && otherWay.isValid() && otherWay <= today) {
            reading.warnings << QStringLiteral(
                                    "%1 %2: birth date %3 is a date only %4, unlike the others; "
                                    "kept as written")
                                    .arg(place)
                                    .arg(entry.number)
                                    .arg(quoted(birth), otherOrderName);
        } else if (!date.isValid() && !otherWay.isValid()) {
            // An empty birth date stays empty without a warning.
            if (!birth.isEmpty())
                reading.warnings << QStringLiteral(
                                        "%1 %2: birth date %3 is not a date; kept as written")
                                        .arg(place)
                                        .arg(entry.number)
                                        .arg(quoted(birth));
        } else if (!date.isValid() || date > today) {
            // In the future, read either way.
            reading.warnings << QStringLiteral(
                                    "%1 %2: birth date %3 lies in the future; kept as written")
                                    .arg(place)
                                    .arg(entry.number)
                                    .arg(quoted(written));
            // Either the chosen order gave a future date, or only the other order read and gave
            // one; a text date keeps its own text and a typed date its short form.
            birth = written;
        } else {
            // Every valid past date is written in the one short form, whatever form the file used.
            birth = shortDateText(date);
        }
        Player player;
        // Fields are copied by index, so entry.fields must follow Player's field order.
        for (int f = 0; f < Player::kFieldCount; ++f) player.field(f) = entry.fields[f];
        reading.players.push_back(std::move(player));
        // groups and places run beside players only when a split column was given; otherwise both
        // stay empty.
        if (groupColumn >= 0) {
            reading.groups << entry.group;
            reading.places << QStringLiteral("%1 %2").arg(place).arg(entry.number);
        }
    }
    return reading;
}

RosterImport importOfReading(TableReading reading, const QString& source,
                             const QStringList& readerWarnings) {
    RosterImport import;
    import.roster.players = std::move(reading.players);
    import.summary.source = source;
    import.summary.players = static_cast<int>(import.roster.players.size());
    import.summary.used = std::move(reading.used);
    import.summary.ignored = std::move(reading.ignored);
    import.summary.dates = std::move(reading.dates);
    import.summary.warnings = readerWarnings + reading.warnings;
    // The reader's warnings go ahead of the column warnings before sortWarningsByPlace orders the
    // list.
    sortWarningsByPlace(import.summary.warnings);
    import.groups = std::move(reading.groups);
    import.places = std::move(reading.places);
    import.preview = std::move(reading.preview);
    return import;
}

}  // namespace kelvaron::roster
