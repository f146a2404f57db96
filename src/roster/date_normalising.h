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

// Every value of a birth-date column in the short date form; values that are
// not dates stay as typed.
void normaliseDateColumn(std::vector<QString>& values, int currentYear);

}  // namespace kelvaron::roster
