#include "roster/sample_data.h"

#include <QLocale>

namespace kelvaron::roster {

namespace {
std::function<int()>& clockFunction() {
    static std::function<int()> clock;
    return clock;
}
}  // namespace

QString shortDateText(const QDate& date) {
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

void setCurrentYearClock(std::function<int()> clock) { clockFunction() = std::move(clock); }

int currentYear() { return clockFunction() ? clockFunction()() : QDate::currentDate().year(); }

void PushButton7_Click(RosterWindow& window) { PushButton7_Click(window, currentYear()); }
void PushButton7_Click(RosterWindow&, int) {}

}  // namespace kelvaron::roster
