/*
 * Turns date text into a QDate. A trailing time is stripped first. Three numbers joined by one
 * separator are then read either year first or, for day and month, under a given DateOrder;
 * anything else is tried as a date with an English month name. Two-digit years are completed from
 * the current year. readDateColumn settles one order for a whole column and parses every value
 * with it, and systemDateOrder takes the fallback order from shortDateFormat so that dates this
 * program writes read back the same.
 */
#include "roster/date_normalising.h"

#include <QRegularExpression>
#include <array>

#include "roster/example_roster.h"

namespace kelvaron::roster {

namespace {

// A time after a date ("2012-03-14T00:00:00", "3/14/2012 0:00") says
// nothing about the day.
QString withoutTime(const QString& text) {
    // Anchored at the end, the pattern needs a hour and minute after a "T" or blanks, so
    // "2012-03-14T08:30:00Z" loses everything from the T and "3/14/2012 0:00 PM" keeps
    // "3/14/2012"; a date alone is left untouched.
    static const QRegularExpression time(
        QStringLiteral("(?:[T ]+\\d{1,2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?\\s*(?:[AaPp][Mm])?(?:Z|[+-]"
                       "\\d{2}:?\\d{2})?)$"));
    // Trimmed first, so trailing blanks cannot stop the end-anchored time from matching.
    QString out = text.trimmed();
    out.remove(time);
    return out;
}

int fullYear(int year, int digits, int currentYear) {
    if (digits > 2) return year;
    // Puts the year in the current century and steps back one century when that lands in the
    // future: with currentYear 2025, 12 gives 2012 while 30 gives 2030 and then 1930. A one-digit
    // year is completed the same way.
    int full = currentYear - currentYear % 100 + year;
    if (full > currentYear) full -= 100;
    return full;
}

int monthOfName(const QString& name) {
    static const std::array<const char*, 12> names{"january",   "february", "march",    "april",
                                                   "may",       "june",     "july",     "august",
                                                   "september", "october",  "november", "december"};
    const QString lower = name.toLower();
    // Under three letters a prefix is too vague ("ma", "ju"). Three or more letters match the
    // first month whose English name they begin, so "mar" gives 3 and "dec" 12; 0 means no month.
    if (lower.size() < 3) return 0;
    for (int m = 0; m < 12; ++m) {
        const QString full = QLatin1String(names[m]);
        if (full.startsWith(lower) || (lower == QLatin1String("sept") && m == 8)) return m + 1;
    }
    return 0;
}

struct NumericParts {
    int first = 0, second = 0, third = 0;
    int firstDigits = 0, thirdDigits = 0;
};

std::optional<NumericParts> numericParts(const QString& text) {
    // The backreference makes both separators the same, so "3/14-2012" does not match; the middle
    // part has at most two digits, and one trailing dot ("14.03.2012.") is allowed.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,4})([/.-])(\\d{1,2})\\2(\\d{1,4})\\.?$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    NumericParts parts;
    parts.first = match.captured(1).toInt();
    parts.second = match.captured(3).toInt();
    parts.third = match.captured(4).toInt();
    parts.firstDigits = static_cast<int>(match.capturedLength(1));
    parts.thirdDigits = static_cast<int>(match.capturedLength(4));
    // Only the year may have three or four digits, and only one part is the year.
    if (parts.firstDigits == 3 || parts.thirdDigits == 3) return std::nullopt;
    if (parts.firstDigits == 4 && parts.thirdDigits > 2) return std::nullopt;
    return parts;
}

QDate namedMonthDate(const QString& text, int currentYear) {
    // 14 Mar 2012, 14-Mar-12, 14. March 2012
    static const QRegularExpression dayMonthYear(
        QStringLiteral("^(\\d{1,2})\\.?[ /-]*([A-Za-z]{3,9})\\.?,?[ /-]*(\\d{2}|\\d{4})$"));
    // March 14, 2012; Mar-14-2012
    static const QRegularExpression monthDayYear(QStringLiteral(
        "^([A-Za-z]{3,9})\\.?[ /-]*(\\d{1,2})(?:st|nd|rd|th)?,?[ /-]*(\\d{2}|\\d{4})$"));
    // Day-first names are tried before month-first ones. An unknown month word gives an invalid
    // date, and so does an impossible day, because QDate refuses "31 Feb 2012".
    if (const auto m = dayMonthYear.match(text); m.hasMatch()) {
        const int month = monthOfName(m.captured(2));
        if (month == 0) return {};
        return QDate(fullYear(m.captured(3).toInt(), m.capturedLength(3), currentYear), month,
                     m.captured(1).toInt());
    }
    if (const auto m = monthDayYear.match(text); m.hasMatch()) {
        const int month = monthOfName(m.captured(1));
        if (month == 0) return {};
        return QDate(fullYear(m.captured(3).toInt(), m.capturedLength(3), currentYear), month,
                     m.captured(2).toInt());
    }
    return {};
}

}  // namespace

// Trace: "14/03/12" with currentYear 2025 has parts 14, 3 and 12, and the year becomes 2012.
// DayFirst gives 14 March 2012, while MonthFirst asks for month 14 and gives an invalid date.
QDate parseDateText(const QString& text, DateOrder order, int currentYear) {
    const QString trimmed = withoutTime(text);
    if (trimmed.isEmpty()) return {};
    const auto parts = numericParts(trimmed);
    if (!parts) return namedMonthDate(trimmed, currentYear);
    // A year-first date does not depend on `order`. Like a month-name date, it does not pass
    // through the 1900 floor below.
    if (parts->firstDigits == 4)  // year first: 2012-03-14
        return QDate(parts->first, parts->second, parts->third);
    const int year = fullYear(parts->third, parts->thirdDigits, currentYear);
    const QDate date = order == DateOrder::DayFirst ? QDate(year, parts->second, parts->first)
                                                    : QDate(year, parts->first, parts->second);
    // Years before the spreadsheet's calendar starts are no birth dates.
    return date.isValid() && date.year() >= 1900 ? date : QDate();
}

DateOrder dateOrderOfColumn(const std::vector<QString>& values) {
    const int year = 2000;  // any year: only the order is asked
    for (const QString& value : values) {
        const auto parts = numericParts(withoutTime(value));
        // Only a value whose first part is above 12 can show the order. "25/12/10" reads day first
        // and decides it; "31/02/2010" fails day first too and is passed over.
        if (!parts || parts->firstDigits == 4 || parts->first <= 12) continue;
        if (parseDateText(value, DateOrder::DayFirst, year).isValid()) return DateOrder::DayFirst;
    }
    return DateOrder::MonthFirst;
}

DateColumnReading readDateColumn(const std::vector<QString>& values, const QDate& today,
                                 DateOrder systemOrder) {
    const int currentYear = today.year();
    DateColumnReading reading;
    // A birth date in the future is a typo, kept as written: it tells
    // nothing of the order (and kept so, it would tell it again when the
    // dates, written in this system's order, are read back).
    auto birthdate = [&](const QString& value, DateOrder order) {
        const QDate date = parseDateText(value, order, currentYear);
        return date.isValid() && date <= today;
    };
    // Trace with today in 2025: "03/04/2010" reads both ways, so index 0 is kept as the evidence.
    // "25/12/2009" then reads day first only, so the order becomes DayFirst with evidence 1 and
    // the loop stops.
    bool needsOrder = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto parts = numericParts(withoutTime(values[i]));
        if (!parts || parts->firstDigits == 4) continue;
        const bool dayFirst = birthdate(values[i], DateOrder::DayFirst);
        const bool monthFirst = birthdate(values[i], DateOrder::MonthFirst);
        // A value that is no date, or that lies in the future under both orders, neither sets
        // needsOrder nor counts as evidence.
        if (!dayFirst && !monthFirst) continue;
        needsOrder = true;
        if (dayFirst && monthFirst) {
            // Only the first value that reads both ways is kept, so a SystemOrder reading can name
            // one value it read.
            if (reading.evidence < 0) reading.evidence = static_cast<int>(i);
            continue;
        }
        // The first value readable one way only decides.
        reading.reason = DateColumnReading::Reason::Evidence;
        reading.order = dayFirst ? DateOrder::DayFirst : DateOrder::MonthFirst;
        reading.evidence = static_cast<int>(i);
        break;
    }
    // A column that never set needsOrder keeps MonthFirst with reason NotNeeded, and every value
    // is parsed with that order.
    if (needsOrder && reading.reason == DateColumnReading::Reason::NotNeeded) {
        reading.reason = DateColumnReading::Reason::SystemOrder;
        reading.order = systemOrder;
    }
    reading.dates.reserve(values.size());
    for (const QString& value : values) {
        QDate date = parseDateText(value, reading.order, currentYear);
        // Every value is parsed with the one order, future dates included. Years outside 1900 to
        // 9999 become invalid, and this also covers year-first values that parseDateText does not
        // floor.
        if (date.isValid() && (date.year() < 1900 || date.year() > 9999)) date = QDate();
        reading.dates.push_back(date);
    }
    return reading;
}

DateOrder systemDateOrder() {
    // The order this program writes dates in (the C locale as US English),
    // so that a date it wrote reads back the same.
    const QString format = shortDateFormat();
    // "M/d/yyyy" gives MonthFirst and "dd.MM.yyyy" gives DayFirst; a format that lacks either
    // letter falls to MonthFirst.
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    return day >= 0 && month >= 0 && day < month ? DateOrder::DayFirst : DateOrder::MonthFirst;
}

}  // namespace kelvaron::roster
