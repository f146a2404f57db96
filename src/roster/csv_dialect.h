#pragma once
// Comma-, semicolon- and tab-separated text: splitting it into records with
// RFC 4180 quoting, and telling which separator a file uses.

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kelvaron::roster {

struct CsvRecord {
    int line = 0;  // the line the record starts on, from 1
    std::vector<QString> fields;
};

// Splits `text` into records separated by `separator`. Fields may be quoted
// ("a, b", "say ""hi""", line breaks inside quotes); CR, LF and CRLF end a
// record. Records whose fields are all blank (blank lines, lines of bare
// separators) are left out. A quote inside an unquoted field (Bo "Speedy"
// Strand) is part of the field; each such line is added to `warnings` when
// given. Throws RosterFileError naming the line of a quoted field that is not
// closed or has text after its closing quote. Stops after `limit` records
// when `limit` is positive.
std::vector<CsvRecord> splitCsvRecords(const QString& text, QChar separator, int limit = 0,
                                       QStringList* warnings = nullptr);

// The separators tried, in the order that wins a tie.
inline constexpr char16_t kCsvSeparators[] = {u',', u';', u'\t'};

// "comma", "semicolon", "tab".
QString separatorName(QChar separator);

// The separator that gives the heading line the most headings `recognised`
// counts (a tie goes to the earlier one of kCsvSeparators). The heading line
// is looked for among the first records as split by each separator.
QChar sniffSeparator(const QString& text, const std::function<int(const CsvRecord&)>& recognised);

}  // namespace kelvaron::roster
