#pragma once
// Birth dates as files write them, turned into the form the roster's typed
// input reads as a date (the system's short date with a four-digit year, as
// the example team's dates are written).
//
// Read as dates: year first with four digits (2012-03-14, 2012/3/14, with or
// without a time after it), day and month and year with "/", "-" or "."
// between them (two- or four-digit years), and dates with an English month
// name (14 Mar 2012, 14-Mar-12, March 14, 2012). A two-digit year goes to the
// nearest year that is not in the future. Anything else stays as typed.

#include <QDate>
#include <QString>
#include <vector>

namespace kelvaron::roster {

// How a column writes its numeric dates.
enum class DateOrder { MonthFirst, DayFirst };

// Day first when any value of the column reads as a date only day first (its
// first part above 12); month first otherwise.
DateOrder dateOrderOfColumn(const std::vector<QString>& values);

// The date `text` stands for under `order`, or an invalid date.
// `currentYear` completes two-digit years.
QDate parseDateText(const QString& text, DateOrder order, int currentYear);

// How a birth-date column was read, for the summary.
struct DateColumnReading {
    // Why the order is what it is: no value needed one (year first, month
    // names, empty), a value readable one way only, or the system's order
    // because every value reads both ways.
    enum class Reason { NotNeeded, Evidence, SystemOrder };
    DateOrder order = DateOrder::MonthFirst;
    Reason reason = Reason::NotNeeded;
    int evidence = -1;         // the value that decided (Evidence) or a value read (SystemOrder)
    std::vector<QDate> dates;  // each value's date, invalid where it is none
};

// Reads the values of a birth-date column: the order is the one a value
// that reads one way only shows (the first such value decides; a date in
// the future, after `today`, decides nothing), else `systemOrder`.
// The year of `today` completes two-digit years.
DateColumnReading readDateColumn(const std::vector<QString>& values, const QDate& today,
                                 DateOrder systemOrder);

// The order of the system's short date, as this program writes dates
// (shortDateFormat in example_roster.h).
DateOrder systemDateOrder();

}  // namespace kelvaron::roster
