#include "roster/roster_persistence.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace kelvaron::roster {

namespace {

const QString kApplication = QString::fromLatin1(shell::kSettingsApplication);
const QString kSection = QString::fromLatin1(shell::kSettingsSection);
const QString kRowCountKey = QStringLiteral("RowCount");

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

bool isBoxIndex(int index) {
    for (int box : kBoxIndexes)
        if (box == index) return true;
    return false;
}

}  // namespace

QString TrimLastCharacter(const QString& text) { return text.left(text.size() - 1); }

QString boxKey(const RosterWindow& window, int index) {
    return QString::number(index) + QLatin1Char(' ') +
           TrimLastCharacter(window.labelCaption(index));
}

QString rowKey(int field, int row) {
    static const char* const prefixes[] = {"RowSource ", "RowSource1 ", "RowSource2 ",
                                           "RowSource3 ", "RowSource4 "};
    return QString::fromLatin1(prefixes[field]) + QString::number(row);
}

double leadingNumber(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    std::size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) negativeExponent = s[j++] == '-';
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        } else {
            negativeExponent = false;
        }
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(s.data() + start, s.data() + i, value);
    (void)end;
    if (error == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    else if (error != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

int storedRowCount(const QString& text) {
    const double value = leadingNumber(text);
    if (!(value >= 1.0)) return 0;  // below one, and NaN
    if (value >= kMaxStoredRows) return kMaxStoredRows;
    return static_cast<int>(std::nearbyint(value));  // the default rounding: halves to even
}

void LoadRoster(RosterWindow& window, shell::SettingsStore& store, shell::Trap& trap) {
    trap(130, [&] { window.replacePlayerTable(PlayerTable()); });
    const QStringList& fields = PlayerTable::standardFieldNames();
    for (int i = 0; i < PlayerTable::kStandardFieldCount; ++i)
        trap(132 + 2 * i, [&] {
            window.playerTable().appendField(fields[i], kFieldTypeVarChar, kFieldMaxLength,
                                             kFieldAttributeNullable);
        });
    trap(142, [&] { window.playerTable().setCursorType(kCursorTypeDynamic); });
    trap(144, [&] { window.playerTable().open(); });

    int rows = 0;
    trap(146, [&] {
        rows = storedRowCount(
            store.getSetting(kApplication, kSection, kRowCountKey, QStringLiteral("16")));
        // A damaged store reads as empty: say so once, then go on with the defaults.
        const QString problem = store.takeReadProblem();
        if (!problem.isEmpty()) throw std::runtime_error(problem.toStdString());
    });
    for (int r = 1; r <= rows; ++r) {
        trap(148, [&] { window.playerTable().addNew(); });
        for (int field = 0; field < PlayerTable::kStandardFieldCount; ++field)
            trap(150 + 2 * field, [&] {
                window.playerTable().setValue(
                    field, store.getSetting(kApplication, kSection, rowKey(field, r), QString()));
            });
    }

    trap(160, [&] { window.bindGrid(); });
    for (int column = 0; column < PlayerTable::kStandardFieldCount; ++column)
        trap(162 + 2 * column, [&] { window.setColumnWidth(column, kColumnWidthsTwips[column]); });

    int statement = 174;
    for (int index : kBoxIndexes) {
        trap(statement, [&] {
            window.setBoxText(
                index, store.getSetting(kApplication, kSection, boxKey(window, index), QString()));
        });
        statement += 2;
    }

    trap(188, [&] {
        if (window.playerTable().recordCount() > 0) window.playerTable().moveFirst();
    });
}

void SaveRoster(RosterWindow& window, shell::SettingsStore& store, shell::Trap& trap) {
    for (int index = 0; index <= 15; ++index) {
        if (!isBoxIndex(index)) continue;
        std::optional<QString> key;
        trap(104, [&] { key = boxKey(window, index); });
        if (key)
            trap(106,
                 [&] { store.saveSetting(kApplication, kSection, *key, window.boxText(index)); });
    }

    trap(110, [&] {
        store.saveSetting(kApplication, kSection, kRowCountKey,
                          QString::number(window.playerTable().recordCount()));
    });
    trap(112, [&] {
        if (window.playerTable().recordCount() > 0) window.playerTable().moveFirst();
    });

    int r = 0;
    trap(114, [&] { r = 0; });
    for (;;) {
        bool more = false;
        trap(116, [&] { more = !window.playerTable().isEOF(); });
        // Never more passes than rows, even when a move fails and the
        // position stays where it was.
        if (!more || r >= window.playerTable().recordCount()) break;
        trap(118, [&] { ++r; });
        for (int field = 0; field < PlayerTable::kStandardFieldCount; ++field)
            trap(120 + 2 * field, [&] {
                const FieldValue value = window.playerTable().value(field);
                store.saveSetting(kApplication, kSection, rowKey(field, r),
                                  value.value_or(QString()));
            });
        trap(130, [&] { window.playerTable().moveNext(); });
    }

    // Every value goes to the store's file in one write.
    trap(132, [&] { store.commit(); });
}

}  // namespace kelvaron::roster
