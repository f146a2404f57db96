#include "roster/example_roster.h"

#include <QLocale>
#include <algorithm>
#include <array>

namespace kelvaron::roster {

namespace {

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

bool isBlankPlayer(const Player& player) {
    for (int f = 0; f < Player::kFieldCount; ++f)
        if (!isBlankCell(player.field(f))) return false;
    return true;
}

Roster exampleRoster(int year) {
    Roster roster;
    roster.team = QStringLiteral("Flying Bears");
    roster.organization = QStringLiteral("Roviruz Erir Irezodo");
    roster.coachName = QStringLiteral("Corvin Pellaway III");
    roster.coachEmail = QStringLiteral("coach@flyingbears.example");
    for (const ExamplePlayer& player : kExamplePlayers)
        roster.players.push_back(Player{
            QString::fromUtf8(player.name),
            exampleBirthdate(year, player.yearsBefore, player.month, player.day),
            QString::fromUtf8(player.phone),
            QString::fromUtf8(player.email),
            QString::fromUtf8(player.parent),
        });
    return roster;
}

void applyExampleRoster(Roster& roster, int year) {
    Roster example = exampleRoster(year);
    for (const RosterBoxInfo& box : kRosterBoxes) roster.*box.member = example.*box.member;
    std::erase_if(roster.players, isBlankPlayer);
    roster.players.insert(roster.players.end(), example.players.begin(), example.players.end());
}

}  // namespace kelvaron::roster
