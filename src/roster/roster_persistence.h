#pragma once
// Restoring the roster from the settings store when the main window loads and
// saving it when the window closes. Plain functions over RosterWindow and the
// store, run as numbered statements of the window's load and close procedures.
//
// Keys (application "Marrowfen", section "Kelvaron"):
//   "RowCount"                        number of player rows
//   "RowSource " + n .. "RowSource4 " + n   the five fields of row n (from 1)
//   box key                           index, one blank, label caption without
//                                     its last character ("1 Year / Season")

#include <QString>

#include "roster/roster_window.h"
#include "shell/error_trap.h"
#include "shell/settings_store.h"

namespace kelvaron::roster {

// The most player rows a stored "RowCount" gives; a larger stored count (a
// damaged or hand-edited store) is cut to this, so start-up neither hangs nor
// exhausts memory.
inline constexpr int kMaxStoredRows = 65535;

// Grid column widths in twips, in field order.
inline constexpr int kColumnWidthsTwips[] = {2500, 1300, 1300, 1800, 1800};

// The text without its last character ("" stays "").
QString TrimLastCharacter(const QString& text);

// The settings key of box Text1(index): "13 Coach's Name".
QString boxKey(const RosterWindow& window, int index);

// The key of field `field` (0-4) of row `row` (from 1): "RowSource 1", "RowSource3 12".
QString rowKey(int field, int row);

// The leading number of a text: leading blanks skipped, then an optional sign,
// digits with an optional decimal point and exponent; 0 when the text does
// not start with a number.
double leadingNumber(const QString& text);

// The number of rows a stored "RowCount" gives: its leading number rounded to
// the nearest whole number (a half to the even neighbour), 0 when below 1,
// at most kMaxStoredRows.
int storedRowCount(const QString& text);

// Load, statements 130 to 188 of the window's load procedure: a new player
// table filled from the store, bound to the grid with its column widths, the
// six boxes restored, the first row made current. A damaged store is reported
// once (at 146) and reads as empty.
void LoadRoster(RosterWindow& window, shell::SettingsStore& store, shell::Trap& trap);

// Save, statements 100 to 132 of the window's close procedure: the six boxes,
// "RowCount" and every row in table order, then (132) the store made
// permanent in one write.
void SaveRoster(RosterWindow& window, shell::SettingsStore& store, shell::Trap& trap);

}  // namespace kelvaron::roster
