#pragma once
// The roster in the settings store: restored when the main window loads,
// written when it closes. Each store operation is a numbered statement of
// the window's load or close procedure, run under the caller's trap.
//
// Keys (application "Marrowfen", section "Kelvaron"):
//   "RowCount"                        number of player rows
//   "RowSource " + n .. "RowSource4 " + n   the five fields of row n (from 1)
//   the six box keys of kRosterBoxes  ("0 Team Name" ... "15 Email Address")

#include <QString>

#include "roster/roster.h"
#include "roster/roster_files.h"
#include "shell/error_trap.h"
#include "shell/settings_store.h"

namespace kelvaron::roster {

// The most player rows a stored "RowCount" gives; a larger stored count (a
// damaged or hand-edited store) is cut to this, so start-up neither hangs nor
// exhausts memory.
inline constexpr int kMaxStoredRows = 65535;
// The most rows the window lets a roster have: as many as the sheet holds,
// so every row the user has is stored, read back and generated.
inline constexpr int kMaxPlayerRows = kMaxPlayers;

// The message for a command that would take the roster past kMaxPlayerRows
// (`rows`: the count it would give); the command then changes nothing.
QString tooManyRowsMessage(qsizetype rows);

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

// Reads the roster: error-report lines 146 to 158 (the player rows; a first run has
// 16 blank rows) and 174 to 184 (the six boxes) of the window's load. A
// damaged store is reported once (at 146) and reads as empty.
Roster loadRoster(shell::SettingsStore& store, shell::Trap& trap);

// Writes the roster: error-report lines 104 to 132 of the window's close procedure:
// the six boxes, "RowCount" and every row in order, then (132) the store made
// permanent in one write.
void saveRoster(const Roster& roster, shell::SettingsStore& store, shell::Trap& trap);

// The same store afterwards as saveRoster(roster) gives, from a store that
// holds `before`: only the boxes and rows that differ are saved (the same
// steps and lines), then the store made permanent in one write. The
// autosave's write: one edited cell of a long roster is one value, not
// every row again.
void saveRosterChanges(const Roster& before, const Roster& roster, shell::SettingsStore& store,
                       shell::Trap& trap);

}  // namespace kelvaron::roster
