// The one roster-file reader: tells JSON, text and workbooks apart and hands
// each to its reader.

#include "roster/roster_files.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

#include "roster/column_table.h"
#include "roster/csv_dialect.h"
#include "roster/example_roster.h"
#include "roster/roster_workbook_reading.h"
#include "roster/text_cleaning.h"
#include "roster/text_decoding.h"
#include "roster/xlsx_workbook.h"

namespace kelvaron::roster {

namespace {

[[noreturn]] void fail(const QString& message) { throw RosterFileError(message.toStdString()); }

std::vector<TableCell> cellsOf(const std::vector<QString>& fields) {
    std::vector<TableCell> cells;
    cells.reserve(fields.size());
    for (const QString& field : fields) cells.push_back({field, {}});
    return cells;
}

// The most records a table of players has: a title or two above the
// headings (which stand among the first 20 records), the heading line and
// the players.
constexpr int kMaxTableRecords = kMaxPlayers + 21;

RosterImport readRosterText(const QByteArray& bytes, const ReadOptions& options) {
    const DecodedText decoded = decodeRosterText(bytes);
    if (decoded.text.trimmed().isEmpty()) fail(QStringLiteral("the file is empty"));
    // The heading line names the player: a separator that gives a line
    // with a name heading wins over one whose lines only hold other
    // headings (such as a note listing "Phone;E-mail").
    const QChar separator = sniffSeparator(decoded.text, [&](const CsvRecord& record) {
        const std::vector<TableCell> cells = cellsOf(record.fields);
        return recognisedHeadingCount(cells, options.columns) +
               (holdsNameHeading(cells, options.columns) ? 1000 : 0);
    });
    // Splitting stops at the first record past the most a sheet can take,
    // so a huge file is refused early instead of read whole into memory.
    QStringList quoteWarnings;
    std::vector<CsvRecord> records =
        splitCsvRecords(decoded.text, separator, kMaxTableRecords + 1, &quoteWarnings);
    if (records.size() > static_cast<std::size_t>(kMaxTableRecords)) fail(tooManyPlayersMessage());
    std::vector<TableRow> rows;
    rows.reserve(records.size());
    for (CsvRecord& record : records) rows.push_back({record.line, cellsOf(record.fields)});
    records = {};
    TableReading reading = readPlayerColumns(rows, QStringLiteral("line"), options.today, separator,
                                             options.splitColumn, options.columns);

    return importOfReading(std::move(reading),
                           QStringLiteral("a CSV file (%1-separated, %2)")
                               .arg(separatorName(separator), decoded.encoding),
                           quoteWarnings);
}

// Every text of the roster that typed input would take as a formula is
// marked to stay text (see keepsAsText).
void markFormulaTexts(Roster& roster) {
    for (const RosterBoxInfo& box : kRosterBoxes)
        roster.*box.member = textKeptAsText(roster.*box.member);
    for (Player& player : roster.players)
        for (int f = 0; f < Player::kFieldCount; ++f)
            if (FieldValue& value = player.field(f); value) *value = textKeptAsText(*value);
}

// The bytes of a JSON file as UTF-8: a file saved as UTF-16 (with its
// byte-order mark, as Windows tools save "Unicode") is read like a CSV file.
QByteArray jsonBytes(const QByteArray& bytes) {
    if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")) return bytes;
    return decodeRosterText(bytes).text.toUtf8();
}

// The roster of the file, as its reader reads it.
RosterImport readRosterContent(const QByteArray& bytes, const QString& fileName,
                               const ReadOptions& options) {
    if (QFileInfo(fileName).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0) {
        if (!options.splitColumn.isEmpty())
            fail(
                QStringLiteral("a JSON roster is one team; only CSV files and workbooks are "
                               "split by a column"));
        RosterImport import;
        import.roster = parseRosterJson(jsonBytes(bytes));
        import.summary.source = QStringLiteral("a JSON roster file");
        import.summary.players = static_cast<int>(import.roster.players.size());
        // A file of players alone leaves the team and coach as they are.
        for (const RosterBoxInfo& box : kRosterBoxes)
            import.summary.carriesBoxes =
                import.summary.carriesBoxes || !(import.roster.*box.member).isEmpty();
        return import;
    }
    if (bytes.isEmpty()) fail(QStringLiteral("the file is empty"));
    RosterImport import;
    if (looksLikeZip(bytes)) {
        import = readRosterXlsx(bytes, options);
    } else if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        import = readRosterWorkbook(bytes, options);
    } else {
        import = readRosterText(bytes, options);
    }
    checkRosterLimits(import.roster);
    return import;
}

}  // namespace

QString textKeptAsText(const QString& text) {
    return text.startsWith(QLatin1Char('=')) ? QLatin1Char('\'') + text : text;
}

QString tooManyPlayersMessage() {
    const QString most = QLocale(QLocale::English).toString(kMaxPlayers);
    return QStringLiteral("more than %1 players; the sheet holds at most %1").arg(most);
}

RosterImport readRosterBytes(const QByteArray& bytes, const QString& fileName,
                             const ReadOptions& options) {
    RosterImport import = readRosterContent(bytes, fileName, options);
    if (import.roster.players.size() > static_cast<std::size_t>(kMaxPlayers))
        fail(tooManyPlayersMessage());
    const bool json =
        QFileInfo(fileName).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
    dropUnsafeCharacters(import, /*trimFields=*/!json);
    // After the cleaning: a text that starts with "=" once a control
    // character before it is gone is marked too.
    markFormulaTexts(import.roster);
    return import;
}

RosterImport readRosterFile(const QString& path, const ReadOptions& options) {
    return readRosterBytes(readRosterFileBytes(path), path, options);
}

QByteArray readRosterFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail(file.errorString());
    const QString tooLarge =
        QStringLiteral("the file is larger than %1 MB; a roster file is much smaller")
            .arg(kMaxRosterFileBytes / (1024 * 1024));
    if (!file.isSequential() && file.size() > kMaxRosterFileBytes) fail(tooLarge);
    // A pipe or a device has no size beforehand: it is read up to the limit,
    // and refused when there is more, never cut.
    QByteArray bytes;
    if (!file.isSequential()) bytes.reserve(file.size());
    char buffer[65536];
    for (;;) {
        const qint64 got = file.read(buffer, sizeof buffer);
        if (got < 0) fail(file.errorString());
        if (got == 0) break;
        if (bytes.size() + got > kMaxRosterFileBytes) fail(tooLarge);
        bytes.append(buffer, got);
    }
    if (file.error() != QFileDevice::NoError) fail(file.errorString());
    return bytes;
}

std::vector<TeamRoster> splitByGroup(const RosterImport& import, const QString& column,
                                     QStringList& warnings) {
    std::vector<TeamRoster> teams;
    for (std::size_t p = 0; p < import.roster.players.size(); ++p) {
        const QString team = import.groups.value(static_cast<qsizetype>(p));
        if (team.isEmpty()) {
            warnings << QStringLiteral("%1: nothing under \"%2\"; the player is left out")
                            .arg(import.places.value(static_cast<qsizetype>(p)), column);
            continue;
        }
        auto it = std::find_if(teams.begin(), teams.end(),
                               [&](const TeamRoster& t) { return t.team == team; });
        if (it == teams.end()) {
            // The boxes of the file (none for CSV), without its players.
            TeamRoster fresh{team, {}};
            for (const RosterBoxInfo& box : kRosterBoxes)
                fresh.roster.*box.member = import.roster.*box.member;
            fresh.roster.team = textKeptAsText(team);
            teams.push_back(std::move(fresh));
            it = teams.end() - 1;
        }
        it->roster.players.push_back(import.roster.players[p]);
    }
    return teams;
}

void checkRosterLimits(const Roster& input) {
    for (const RosterBoxInfo& box : kRosterBoxes)
        if ((input.*box.member).size() > kMaxBoxLength)
            fail(QStringLiteral("\"%1\" is longer than %2 characters")
                     .arg(QString::fromUtf8(box.caption).chopped(1))
                     .arg(kMaxBoxLength));
    const QStringList& headings = playerFieldNames();
    for (std::size_t p = 0; p < input.players.size(); ++p)
        for (int f = 0; f < Player::kFieldCount; ++f) {
            const auto& value = input.players[p].field(f);
            if (value && value->size() > kFieldMaxLength)
                fail(QStringLiteral("player %1: \"%2\" is longer than %3 characters")
                         .arg(p + 1)
                         .arg(headings[f])
                         .arg(kFieldMaxLength));
        }
}

}  // namespace kelvaron::roster
