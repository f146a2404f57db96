/*
 * Maps the roster onto flat settings keys and back. loadRoster reads the row count, then each
 * row's five fields, then the boxes. saveRoster writes boxes, count and rows, then commits once;
 * saveRosterChanges writes only values that differ from an earlier roster. Every store call runs
 * inside the caller's trap under its own statement number, so one failing value is reported while
 * the rest still load or save.
 */
#include "roster/roster_persistence.h"

#include <QLocale>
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

}  // namespace

QString rowKey(int field, int row) {
    // Indexed by field, so field must be 0 to 4; rowKey(2, 12) gives "RowSource2 12".
    static const char* const prefixes[] = {"RowSource ", "RowSource1 ", "RowSource2 ",
                                           "RowSource3 ", "RowSource4 "};
    return QString::fromLatin1(prefixes[field]) + QString::number(row);
}

double leadingNumber(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    std::size_t i = 0;
    // The sign is removed before from_chars, which rejects a leading '+', and applied at the end;
    // digits counts both sides of the point, so ".5" reads 0.5 but "-." reads 0.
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
    // An exponent counts only with at least one digit: "2e" and "2e+" stop before the e and read
    // 2.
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
    // On out of range, a negative exponent means underflow ("1e-999" gives 0) and anything else
    // overflow ("1e999" gives infinity, which storedRowCount caps).
    if (error == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    else if (error != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

QString tooManyRowsMessage(qsizetype rows) {
    QLocale numbers = QLocale::c();
    numbers.setNumberOptions(QLocale::DefaultNumberOptions);  // 65,535
    return QStringLiteral(
               "The player list can hold at most %1 rows; this would make it %2 rows. "
               "Nothing was changed.")
        .arg(numbers.toString(kMaxPlayerRows), numbers.toString(rows));
}

int storedRowCount(const QString& text) {
    const double value = leadingNumber(text);
    if (!(value >= 1.0)) return 0;  // below one, and NaN
    // Checked before rounding, so infinity and huge counts never reach the int conversion: "1e9"
    // gives 65535, "2.5" gives 2, "3.5" gives 4.
    if (value >= kMaxStoredRows) return kMaxStoredRows;
    return static_cast<int>(std::nearbyint(value));  // the default rounding: halves to even
}

Roster loadRoster(shell::SettingsStore& store, shell::Trap& trap) {
    Roster roster;
    int rows = 0;
    // A missing RowCount reads as "16", so a first run has sixteen rows; if getSetting throws,
    // rows stays 0 and no players load.
    trap(146, [&] {
        rows = storedRowCount(
            store.getSetting(kApplication, kSection, kRowCountKey, QStringLiteral("16")));
        // A damaged store reads as empty: say so once, then go on with the defaults.
        const QString problem = store.takeReadProblem();
        if (!problem.isEmpty()) throw std::runtime_error(problem.toStdString());
    });
    for (int r = 1; r <= rows; ++r) {
        // A row is there (its fields null) even when reading one of them fails.
        trap(148, [&] { roster.players.emplace_back(); });
        // If the emplace under 148 threw, players is shorter than r, and this skip keeps the
        // fields from landing in an earlier row.
        if (roster.players.size() < static_cast<std::size_t>(r)) continue;
        Player& player = roster.players.back();
        for (int field = 0; field < Player::kFieldCount; ++field)
            trap(150 + 2 * field, [&] {
                QString value =
                    store.getSetting(kApplication, kSection, rowKey(field, r), QString());
                // A hand-edited store may hold more than a field takes: the field stays null.
                if (value.size() > kFieldMaxLength)
                    throw std::runtime_error(
                        "The value is longer than the field allows (1024 characters).");
                player.field(field) = std::move(value);
            });
    }

    // Each box of kRosterBoxes gets its own statement, 174, 176 and on, in table order.
    int statement = 174;
    for (const RosterBoxInfo& box : kRosterBoxes) {
        trap(statement, [&] {
            roster.*box.member = store.getSetting(kApplication, kSection,
                                                  QString::fromUtf8(box.settingsKey), QString());
        });
        statement += 2;
    }
    return roster;
}

namespace {

// Saves the boxes, the row count and the rows of `roster`; with `before`,
// only what differs from it.
void saveRosterValues(const Roster* before, const Roster& roster, shell::SettingsStore& store,
                      shell::Trap& trap) {
    for (const RosterBoxInfo& box : kRosterBoxes)
        if (!before || before->*box.member != roster.*box.member)
            trap(106, [&] {
                store.saveSetting(kApplication, kSection, QString::fromUtf8(box.settingsKey),
                                  roster.*box.member);
            });

    // RowCount is rewritten only when the size changed; keys of rows past the new count stay in
    // the store, and loading never reads them.
    if (!before || before->players.size() != roster.players.size())
        trap(110, [&] {
            store.saveSetting(kApplication, kSection, kRowCountKey,
                              QString::number(roster.players.size()));
        });
    for (std::size_t p = 0; p < roster.players.size(); ++p) {
        const Player& player = roster.players[p];
        const int r = static_cast<int>(p) + 1;
        for (int field = 0; field < Player::kFieldCount; ++field) {
            // A null field is saved as an empty string, and comparing through value_or treats null
            // and empty as equal, so switching between them writes nothing.
            const QString value = player.field(field).value_or(QString());
            // Rows beyond the end of before have no old value and are always written.
            if (before && p < before->players.size() &&
                before->players[p].field(field).value_or(QString()) == value)
                continue;
            trap(120 + 2 * field,
                 [&] { store.saveSetting(kApplication, kSection, rowKey(field, r), value); });
        }
    }

    // Every value goes to the store's file in one write.
    trap(132, [&] { store.commit(); });
}

}  // namespace

void saveRosterChanges(const Roster& before, const Roster& roster, shell::SettingsStore& store,
                       shell::Trap& trap) {
    saveRosterValues(&before, roster, store, trap);
}

void saveRoster(const Roster& roster, shell::SettingsStore& store, shell::Trap& trap) {
    saveRosterValues(nullptr, roster, store, trap);
}

}  // namespace kelvaron::roster
