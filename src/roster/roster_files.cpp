// The one roster-file reader: tells JSON, text and workbooks apart and hands
// each to its reader.

#include "roster/roster_files.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "roster/column_table.h"
#include "roster/csv_dialect.h"
#include "roster/example_roster.h"
#include "roster/roster_workbook_reading.h"
#include "roster/text_cleaning.h"
#include "roster/text_decoding.h"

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

RosterImport readRosterText(const QByteArray& bytes) {
    const DecodedText decoded = decodeRosterText(bytes);
    if (decoded.text.trimmed().isEmpty()) fail(QStringLiteral("the file is empty"));
    const QChar separator = sniffSeparator(decoded.text, [](const CsvRecord& record) {
        return recognisedHeadingCount(cellsOf(record.fields));
    });
    // Splitting stops at the first record past the most a sheet can take,
    // so a huge file is refused early instead of read whole into memory.
    std::vector<CsvRecord> records = splitCsvRecords(decoded.text, separator, kMaxTableRecords + 1);
    if (records.size() > static_cast<std::size_t>(kMaxTableRecords)) fail(tooManyPlayersMessage());
    std::vector<TableRow> rows;
    rows.reserve(records.size());
    for (CsvRecord& record : records) rows.push_back({record.line, cellsOf(record.fields)});
    records = {};
    TableReading reading = readPlayerColumns(rows, QStringLiteral("line"), currentYear());

    RosterImport import;
    import.roster.players = std::move(reading.players);
    import.summary.source = QStringLiteral("a CSV file (%1-separated, %2)")
                                .arg(separatorName(separator), decoded.encoding);
    import.summary.players = static_cast<int>(import.roster.players.size());
    import.summary.used = std::move(reading.used);
    import.summary.ignored = std::move(reading.ignored);
    return import;
}

// The bytes of a JSON file as UTF-8: a file saved as UTF-16 (with its
// byte-order mark, as Windows tools save "Unicode") is read like a CSV file.
QByteArray jsonBytes(const QByteArray& bytes) {
    if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")) return bytes;
    return decodeRosterText(bytes).text.toUtf8();
}

// The roster of the file, as its reader reads it.
RosterImport readRosterContent(const QByteArray& bytes, const QString& fileName) {
    if (QFileInfo(fileName).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0) {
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
    if (bytes.startsWith("PK\x03\x04"))
        fail(
            QStringLiteral("a zipped file, such as an .xlsx or .ods workbook, cannot be read: save "
                           "it as an Excel 97-2003 workbook (.xls) or as CSV"));
    RosterImport import = bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")
                              ? readRosterWorkbook(bytes)
                              : readRosterText(bytes);
    checkRosterLimits(import.roster);
    return import;
}

}  // namespace

QString tooManyPlayersMessage() {
    const QString most = QLocale(QLocale::English).toString(kMaxPlayers);
    return QStringLiteral("more than %1 players; the sheet holds at most %1").arg(most);
}

RosterImport readRosterBytes(const QByteArray& bytes, const QString& fileName) {
    RosterImport import = readRosterContent(bytes, fileName);
    if (import.roster.players.size() > static_cast<std::size_t>(kMaxPlayers))
        fail(tooManyPlayersMessage());
    dropUnsafeCharacters(import);
    return import;
}

RosterImport readRosterFile(const QString& path) {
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
    return readRosterBytes(bytes, path);
}

void checkRosterLimits(const Roster& input) {
    for (const RosterBoxInfo& box : kRosterBoxes)
        if ((input.*box.member).size() > kMaxBoxLength)
            fail(QStringLiteral("\"%1\" is longer than %2 characters")
                     .arg(QString::fromUtf8(box.caption).chopped(1))
                     .arg(kMaxBoxLength));
    const QStringList& headings = PlayerTable::standardFieldNames();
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
