#include "roster/roster_workbook_reading.h"

#include <QDate>
#include <cmath>
#include <optional>
#include <span>

#include "roster/column_table.h"
#include "roster/example_roster.h"
#include "roster/heading_names.h"
#include "roster/xlsx_workbook.h"
#include "shell/display_text.h"
#include "spreadsheet/biff8.h"
#include "spreadsheet/number_format.h"
#include "spreadsheet/typed_input.h"

namespace kelvaron::roster {

namespace {

namespace ss = spreadsheet;

[[noreturn]] void fail(const QString& message) { throw RosterFileError(message.toStdString()); }

QString qtext(const std::string& text) { return QString::fromStdString(text); }

// A sheet's name as a message quotes it.
QString sheetName(const ss::Sheet& sheet) { return shell::quotedDisplayText(qtext(sheet.name())); }

// The date a number cell shows, when its format is a date's.
QDate dateOfCell(const ss::Workbook& book, const ss::Cell& cell) {
    if (cell.value.kind != ss::Value::Kind::Number || cell.value.number < 1) return {};
    if (!ss::isDateFormat(book.style(cell.style).numberFormat)) return {};
    int year = 0, month = 0, day = 0;
    try {
        ss::civilFromSerial(cell.value.number, year, month, day);
    } catch (const ss::Error&) {
        return {};
    }
    return QDate(year, month, day);
}

// The text of a cell as it would be typed again: numbers in full (up to 15
// digits), or as their format shows them when it is not General.
QString textOfValue(const ss::Workbook& book, const ss::Cell& cell) {
    const ss::Value& value = cell.value;
    switch (value.kind) {
        case ss::Value::Kind::Empty:
            return {};
        case ss::Value::Kind::Text:
            return qtext(value.text);
        case ss::Value::Kind::Number: {
            const std::string& format = book.style(cell.style).numberFormat;
            if (ss::isGeneralFormat(format) || format == "@")
                return std::isfinite(value.number) ? QString::number(value.number, 'g', 15)
                                                   : QString();
            return qtext(ss::formatValue(value, format).text);
        }
        default:
            return qtext(ss::formatValue(value, "General").text);
    }
}

struct CellText {
    QString text;
    QDate date;
};

// What a cell holds for the roster: a date cell as its date, a formula of a
// roster workbook as the formula typed ("=..."), anything else as its text.
CellText readCell(const ss::Workbook& book, const ss::Sheet& sheet, int row, int col,
                  bool formulasAsTyped) {
    const ss::Cell* cell = sheet.find(row, col);
    if (!cell) return {};
    if (cell->isFormula() && formulasAsTyped) return {QLatin1Char('=') + qtext(cell->formula), {}};
    if (const QDate date = dateOfCell(book, *cell); date.isValid()) return {QString(), date};
    return {textOfValue(book, *cell), {}};
}

QString typedText(const CellText& cell) {
    return cell.date.isValid() ? shortDateText(cell.date) : cell.text;
}

// --- A roster workbook Kelvaron wrote ---

struct Label {
    int row = -1, col = -1;
    bool found() const { return row >= 0; }
};

// The first cell (row by row) whose text is `heading` once normalised.
Label findLabel(const ss::Sheet& sheet, const char* heading, int fromRow = 0) {
    Label label;
    const QLatin1String wanted(heading);
    sheet.forEachCell([&](int r, int c, const ss::Cell& cell) {
        if (label.found() || r < fromRow || cell.value.kind != ss::Value::Kind::Text) return;
        if (normalisedHeading(qtext(cell.value.text)) == wanted) label = {r, c};
    });
    return label;
}

// The first column right of the label's (merged) block.
int columnAfter(const ss::Sheet& sheet, const Label& label) {
    const ss::Range* block = sheet.mergeAt(label.row, label.col);
    return (block ? block->lastCol : label.col) + 1;
}

bool isRosterWorkbookSheet(const ss::Sheet& sheet) {
    return findLabel(sheet, "teamroster").found() && findLabel(sheet, "teamname").found() &&
           findLabel(sheet, "coachsname").found() && findLabel(sheet, "playersname").found();
}

RosterImport readKelvaronRoster(const ss::Workbook& book, const ss::Sheet& sheet) {
    RosterImport import;
    Roster& roster = import.roster;
    auto text = [&](int row, int col) { return typedText(readCell(book, sheet, row, col, true)); };

    // The general boxes: the value stands right of its label.
    const std::pair<const char*, QString Roster::*> general[] = {
        {"teamname", &Roster::team},
        {"yearseason", &Roster::season},
        {"organization", &Roster::organization}};
    for (const auto& [heading, member] : general)
        if (const Label label = findLabel(sheet, heading); label.found())
            roster.*member = text(label.row, columnAfter(sheet, label));

    // The coach: the values stand under their labels, in the row below.
    const Label coach = findLabel(sheet, "coachsname");
    roster.coachName = text(coach.row + 1, coach.col);
    sheet.forEachCell([&](int r, int c, const ss::Cell& cell) {
        if (r != coach.row || cell.value.kind != ss::Value::Kind::Text) return;
        const auto role = roleOfHeading(qtext(cell.value.text));
        if (role == ColumnRole::Phone) roster.coachPhone = text(r + 1, c);
        if (role == ColumnRole::Email) roster.coachEmail = text(r + 1, c);
    });

    // The players: every row under the headings whose "#" cell holds the
    // player's number (a typed whole number, not the count's formula).
    const Label names = findLabel(sheet, "playersname", coach.row + 1);
    std::array<int, Player::kFieldCount> columnOf;
    columnOf.fill(-1);
    int numberColumn = -1;
    if (const ss::Sheet::RowCells* headings = sheet.rowCells(names.row))
        for (const ss::Sheet::ColumnCell& entry : headings->cells) {
            const int c = entry.col;
            const ss::Cell& cell = entry.cell;
            if (cell.value.kind != ss::Value::Kind::Text) continue;
            const QString heading = qtext(cell.value.text).trimmed();
            if (heading == QLatin1String("#")) numberColumn = c;
            if (const auto role = roleOfHeading(heading); role && columnOf[fieldOfRole(*role)] < 0)
                columnOf[fieldOfRole(*role)] = c;
        }
    if (numberColumn < 0) numberColumn = names.col - 1;
    for (int r = names.row + 1; r < sheet.rowSlotCount(); ++r) {
        const ss::Cell* number = sheet.find(r, numberColumn);
        if (!number || number->isFormula() || number->value.kind != ss::Value::Kind::Number ||
            number->value.number < 1 || number->value.number != std::floor(number->value.number))
            continue;
        Player player;
        for (int f = 0; f < Player::kFieldCount; ++f) {
            player.field(f) = columnOf[f] >= 0 ? text(r, columnOf[f]) : QString();
            if (player.field(f)->size() > kFieldMaxLength)
                fail(QStringLiteral("row %1, column %2: longer than %3 characters")
                         .arg(r + 1)
                         .arg(qtext(ss::columnLetters(columnOf[f])))
                         .arg(kFieldMaxLength));
        }
        if (player.name->isEmpty()) continue;
        if (roster.players.size() == static_cast<std::size_t>(kMaxPlayers))
            fail(tooManyPlayersMessage());
        roster.players.push_back(std::move(player));
    }

    import.summary.source = QStringLiteral("a Kelvaron roster workbook");
    import.summary.players = static_cast<int>(roster.players.size());
    import.summary.carriesBoxes = true;
    return import;
}

// --- Any other workbook ---

// The rows of a sheet as a table, blank rows left out. Only the cells a
// table reading can use are made, so a sparse sheet stays small: a row
// ends at its last cell that holds something; once the heading row is
// there, no row reaches past its last heading or the merged block a heading
// spans (a cell there has no column to go to); and a sheet without a name
// heading among its first rows is read no further. `choices` are the
// columns matched by hand.
std::vector<TableRow> rowsOf(const ss::Workbook& book, const ss::Sheet& sheet,
                             const ColumnChoices& choices) {
    std::vector<TableRow> rows;
    int width = ss::kMaxColumns;  // the heading row's, once found
    bool headingFound = false;
    for (int r = 0; r < sheet.rowSlotCount(); ++r) {
        const ss::Sheet::RowCells* cells = sheet.rowCells(r);
        if (!cells) continue;
        TableRow row{r + 1, {}};
        for (const ss::Sheet::ColumnCell& entry : cells->cells) {
            if (entry.col >= width) break;
            const CellText cell = readCell(book, sheet, r, entry.col, false);
            if (cell.text.trimmed().isEmpty() && !cell.date.isValid()) continue;
            row.cells.resize(static_cast<std::size_t>(entry.col));
            row.cells.push_back({cell.text, cell.date});
        }
        if (row.cells.empty()) continue;
        if (!headingFound && holdsNameHeading(row.cells, choices)) {
            headingFound = true;
            width = static_cast<int>(row.cells.size());
            for (const ss::Range& block : sheet.merges)
                if (block.firstRow == r) width = std::max(width, block.lastCol + 1);
        }
        rows.push_back(std::move(row));
        if (!headingFound && rows.size() == kHeadingSearchRows) break;
    }
    return rows;
}

// A heading row holding a merged block over several columns, with headings
// of its own in the row below ("Parent" over "Name" and "Email"), becomes
// one row: each column's heading is the block's and the one below joined.
void joinTwoRowHeadings(const ss::Sheet& sheet, std::vector<TableRow>& rows,
                        const ColumnChoices& choices) {
    const std::optional<std::size_t> heading = headingRowOf(rows, choices);
    if (!heading || *heading + 1 >= rows.size()) return;
    const std::size_t h = *heading;
    TableRow& top = rows[h];
    const TableRow& below = rows[h + 1];
    if (below.number != top.number + 1) return;
    const int r = top.number - 1;
    bool joined = false;
    std::vector<TableCell> cells = top.cells;
    cells.resize(std::max(cells.size(), below.cells.size()));
    for (const ss::Range& block : sheet.merges) {
        if (block.firstRow != r || block.lastCol == block.firstCol ||
            block.firstCol >= static_cast<int>(top.cells.size()))
            continue;
        const QString owner = top.cells[block.firstCol].text.trimmed();
        for (int c = block.firstCol; c <= block.lastCol && c < static_cast<int>(below.cells.size());
             ++c) {
            const QString sub = below.cells[c].text.trimmed();
            if (sub.isEmpty()) continue;
            cells[c].text = owner.isEmpty() ? sub : owner + QLatin1Char(' ') + sub;
            joined = true;
        }
    }
    if (!joined) return;
    // Columns outside the blocks take the lower heading where the upper is empty.
    for (int c = 0; c < static_cast<int>(below.cells.size()); ++c)
        if (cells[c].text.trimmed().isEmpty()) cells[c].text = below.cells[c].text;
    top.cells = std::move(cells);
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(h) + 1);
}

}  // namespace

RosterImport readRosterXlsx(const QByteArray& bytes, const ReadOptions& options) {
    QStringList warnings;
    ss::Workbook book;
    try {
        book = readXlsxWorkbook(bytes, warnings);
    } catch (const RosterFileError& e) {
        fail(QStringLiteral("not a readable .xlsx workbook: %1").arg(QString::fromUtf8(e.what())));
    }
    RosterImport import = readRosterBook(book, QStringLiteral("an .xlsx workbook"), options);
    import.summary.warnings = warnings + import.summary.warnings;
    return import;
}

RosterImport readRosterWorkbook(const QByteArray& bytes, const ReadOptions& options) {
    ss::Workbook book;
    try {
        book =
            ss::biff8::readWorkbook(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              static_cast<std::size_t>(bytes.size())));
    } catch (const ss::Error& e) {
        fail(QStringLiteral("not a readable Excel 97-2003 workbook: %1")
                 .arg(QString::fromUtf8(e.what())));
    }
    return readRosterBook(book, QStringLiteral("a workbook"), options);
}

RosterImport readRosterBook(const ss::Workbook& book, const QString& kind,
                            const ReadOptions& options) {
    for (const ss::Sheet& sheet : book.sheets())
        if (isRosterWorkbookSheet(sheet)) {
            if (!options.splitColumn.isEmpty())
                fail(
                    QStringLiteral("a Kelvaron roster workbook is one team; it is not split by "
                                   "a column"));
            return readKelvaronRoster(book, sheet);
        }

    // The first sheet with a name heading; without one, the first sheet's
    // headings are named.
    const ss::Sheet* chosen = nullptr;
    std::vector<TableRow> rows;
    for (const ss::Sheet& sheet : book.sheets()) {
        std::vector<TableRow> sheetRows = rowsOf(book, sheet, options.columns);
        const bool named = headingRowOf(sheetRows, options.columns).has_value();
        if (named || !chosen) {
            chosen = &sheet;
            rows = std::move(sheetRows);
        }
        if (named) break;
    }
    if (!chosen) fail(QStringLiteral("the workbook has no sheets"));
    if (rows.empty()) fail(QStringLiteral("sheet %1 is empty").arg(sheetName(*chosen)));
    joinTwoRowHeadings(*chosen, rows, options.columns);
    TableReading reading;
    try {
        reading = readPlayerColumns(rows, QStringLiteral("row"), options.today, QChar(),
                                    options.splitColumn, options.columns);
    } catch (const UnmatchedColumnsError& e) {
        throw UnmatchedColumnsError(QStringLiteral("sheet %1: %2")
                                        .arg(sheetName(*chosen), QString::fromUtf8(e.what()))
                                        .toStdString(),
                                    e.preview);
    } catch (const RosterFileError& e) {
        fail(QStringLiteral("sheet %1: %2").arg(sheetName(*chosen), QString::fromUtf8(e.what())));
    }
    return importOfReading(std::move(reading),
                           QStringLiteral("sheet %1 of %2").arg(sheetName(*chosen), kind));
}

}  // namespace kelvaron::roster
