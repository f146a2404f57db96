#include "roster/sample_data.h"

#include <QLocale>
#include <array>

#include "shell/error_trap.h"

namespace kelvaron::roster {

namespace {

std::function<int()>& yearClock() {
    static std::function<int()> clock;
    return clock;
}

struct ExamplePlayer {
    const char* name;
    int yearsBefore;
    int month;
    int day;
    const char* phone;
    const char* email;
    const char* parent;
};

constexpr std::array<ExamplePlayer, 3> kExamplePlayers{{
    {"Tavish Orlund", 21, 6, 15, "", "", "Orrin & Maelle"},
    {"Bram Wexley", 22, 7, 11, "", "bram.wexley@flyingbears.example", ""},
    {"Dale Ruvenko", 19, 4, 25, "989 115 116", "", ""},
}};

}  // namespace

// The system's locale for dates. The C locale (no locale set) has no short
// date of its own worth the name ("d MMM yyyy"); it is read as US English, as
// the spreadsheet engine's typed input reads it.
static QLocale dateLocale() {
    const QLocale system = QLocale::system();
    return system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : system;
}

QString shortDateFormat() {
    // A two-digit year is widened to four digits, so that a date never
    // depends on how a reader completes the century.
    QString format = dateLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString shortDateText(const QDate& date) { return dateLocale().toString(date, shortDateFormat()); }

void setCurrentYearClock(std::function<int()> clock) { yearClock() = std::move(clock); }

int currentYear() { return yearClock() ? yearClock()() : QDate::currentDate().year(); }

QString exampleBirthdate(int currentYear, int yearsBefore, int month, int day) {
    return shortDateText(QDate(currentYear, month, day).addYears(-yearsBefore));
}

bool isBlankCell(const FieldValue& value) {
    if (!value) return true;
    const QString text = value->trimmed();
    if (text.isEmpty()) return true;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && number == 0.0;
}

void PushButton7_Click(RosterWindow& window) { PushButton7_Click(window, currentYear()); }

void PushButton7_Click(RosterWindow& window, int year) {
    shell::Trap trap(shell::locationLabel("Form1", "PushButton7_Click"));
    PlayerTable& table = window.playerTable();

    const std::array<std::pair<int, QString>, 6> boxes{{
        {0, QStringLiteral("Flying Bears")},
        {1, QString()},
        {2, QStringLiteral("Roviruz Erir Irezodo")},
        {13, QStringLiteral("Corvin Pellaway III")},
        {14, QString()},
        {15, QStringLiteral("coach@flyingbears.example")},
    }};
    for (std::size_t b = 0; b < boxes.size(); ++b)
        trap(100 + 2 * static_cast<int>(b),
             [&] { window.setBoxText(boxes[b].first, boxes[b].second); });

    // The blank-row sweep: every row is examined once, in order; a blank row
    // is deleted, and the next move leaves the deleted row for the one after.
    trap(112, [&] { table.moveFirst(); });
    const int rowCount = table.recordCount();
    for (int r = 0; r < rowCount; ++r) {
        bool blank = true;
        trap(116, [&] {
            for (int f = 0; f < table.fieldCount() && blank && table.hasCurrentRow(); ++f)
                if (!isBlankCell(table.value(f))) blank = false;
        });
        if (blank && table.hasCurrentRow()) trap(126, [&] { table.deleteCurrent(); });
        if (!table.isEOF()) trap(130, [&] { table.moveNext(); });
    }
    if (!table.isEOF() && !table.isBOF()) trap(134, [&] { table.moveFirst(); });

    for (std::size_t p = 0; p < kExamplePlayers.size(); ++p) {
        const ExamplePlayer& player = kExamplePlayers[p];
        const int first = 136 + 12 * static_cast<int>(p);
        const std::array<QString, 5> values{
            QString::fromUtf8(player.name),
            exampleBirthdate(year, player.yearsBefore, player.month, player.day),
            QString::fromUtf8(player.phone),
            QString::fromUtf8(player.email),
            QString::fromUtf8(player.parent),
        };
        trap(first, [&] { table.addNew(); });
        for (int f = 0; f < 5; ++f) trap(first + 2 + 2 * f, [&] { table.setValue(f, values[f]); });
    }
    trap(172, [&] { window.bindGrid(); });
}

}  // namespace kelvaron::roster
