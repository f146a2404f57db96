#pragma once
// The players written out as a CSV file our reader and spreadsheets read
// back: UTF-8 with a byte-order mark (so spreadsheets take it as UTF-8), a
// heading line with the five field names, CRLF line ends, RFC 4180 quoting.

#include <QByteArray>
#include <vector>

#include "roster/roster.h"

namespace kelvaron::roster {

// Every player that is not blank (see isBlankPlayer), in order; a field
// without a value is written empty.
QByteArray playersCsv(const std::vector<Player>& players);

}  // namespace kelvaron::roster
