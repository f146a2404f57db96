#include "roster/csv_dialect.h"

#include "roster/roster_files.h"

namespace kelvaron::roster {

namespace {

[[noreturn]] void fail(const QString& message) { throw RosterFileError(message.toStdString()); }

bool isBlankRecord(const std::vector<QString>& fields) {
    for (const QString& field : fields)
        if (!field.trimmed().isEmpty()) return false;
    return true;
}

// How many records the separator sniffing looks at for the heading line.
constexpr int kSniffRecords = 20;

}  // namespace

std::vector<CsvRecord> splitCsvRecords(const QString& text, QChar separator, int limit,
                                       QStringList* warnings) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    QString field;
    bool quoted = false;     // inside a quoted field
    int quoteLine = 0;       // the line where the open quoted field started
    bool wasQuoted = false;  // the current field was quoted
    int line = 1;
    int lastQuoteWarning = 0;  // one warning a line
    record.line = 1;
    auto endRecord = [&] {
        record.fields.push_back(field);
        if (!isBlankRecord(record.fields)) records.push_back(std::move(record));
        record = CsvRecord{};
        field.clear();
        wasQuoted = false;
    };
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < n; ++i) {
        if (limit > 0 && static_cast<int>(records.size()) >= limit) return records;
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (ch == QLatin1Char('\n') ||
                    (ch == QLatin1Char('\r') &&
                     !(i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))))
                    ++line;
                field += ch;
            }
            continue;
        }
        if (ch == QLatin1Char('"')) {
            // A quote opens a field only at its start; blanks before it are
            // dropped. Inside a field it is the text's own (a nickname).
            if (wasQuoted) fail(QStringLiteral("line %1: text after a closing quote").arg(line));
            if (!field.trimmed().isEmpty()) {
                field += ch;
                if (warnings && lastQuoteWarning != line) {
                    *warnings << QStringLiteral(
                                     "line %1: a quote inside an unquoted field, taken as part "
                                     "of the text")
                                     .arg(line);
                    lastQuoteWarning = line;
                }
                continue;
            }
            field.clear();
            quoted = wasQuoted = true;
            quoteLine = line;
        } else if (ch == separator) {
            record.fields.push_back(field);
            field.clear();
            wasQuoted = false;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
            endRecord();
            ++line;
            record.line = line;
        } else if (wasQuoted) {
            // Blanks after a closing quote are dropped; anything else is a broken quote.
            if (!ch.isSpace())
                fail(QStringLiteral("line %1: text after a closing quote").arg(line));
        } else {
            field += ch;
        }
    }
    // Named by the line of its opening quote: the end of the file is no help
    // in finding it.
    if (quoted) fail(QStringLiteral("line %1: a quoted field is not closed").arg(quoteLine));
    if (!(limit > 0 && static_cast<int>(records.size()) >= limit)) endRecord();
    return records;
}

QString separatorName(QChar separator) {
    switch (separator.unicode()) {
        case u',':
            return QStringLiteral("comma");
        case u';':
            return QStringLiteral("semicolon");
        case u'\t':
            return QStringLiteral("tab");
        default:
            return QStringLiteral("\"%1\"").arg(separator);
    }
}

QChar sniffSeparator(const QString& text, const std::function<int(const CsvRecord&)>& recognised) {
    QChar best = QLatin1Char(kCsvSeparators[0]);
    int bestScore = -1;
    for (const char16_t candidate : kCsvSeparators) {
        std::vector<CsvRecord> records;
        try {
            records = splitCsvRecords(text, QChar(candidate), kSniffRecords);
        } catch (const RosterFileError&) {
            // Another separator may read the file; this one scores what it has.
            continue;
        }
        int score = 0;
        for (const CsvRecord& record : records) score = std::max(score, recognised(record));
        if (score > bestScore) {
            best = QChar(candidate);
            bestScore = score;
        }
    }
    return best;
}

}  // namespace kelvaron::roster
