#pragma once
// Writing a roster into the template's sheet: the six box cells and one
// sheet row per player, each value typed in as a person would type it. A
// roster longer than the template's player table makes the table grow.

#include "roster/roster.h"
#include "spreadsheet/model.h"
#include "spreadsheet/typed_input.h"

namespace kelvaron::workbook {

// The first sheet row of the players (row 12, 0-based 11) holds player 1.
inline constexpr int kFirstPlayerRow = 11;
// The template's player table: 27 rows, 12 to 38.
inline constexpr int kTemplatePlayerRows = 27;
inline constexpr int kLastTemplatePlayerRow = kFirstPlayerRow + kTemplatePlayerRows - 1;
// The template's player count (B47), with its formula over column C of the
// player rows.
inline constexpr spreadsheet::CellRef kTemplateCountCell{46, 1};
// Rows repeated at the top of every printed page of a grown table: from the
// title (row 2) to the player headings (row 11).
inline constexpr int kFirstTitleRow = 1;
inline constexpr int kLastTitleRow = 10;

// Sheet rows the players take: up to the last player with a name (blank
// players before it keep their rows).
int playerRowsNeeded(const roster::Roster& roster);

// Makes the template's player table `playerRows` rows long when it is longer
// than the template's 27 (nothing changes otherwise): rows are inserted after
// the last template player row, each formatted like the player row of the
// same parity (white and cream alternate on), so the spacer, staff section,
// count and notes move down whole; the count formula covers every player
// row; the print area grows with the rows; the page setup becomes one page
// wide and as many tall as needed, with rows 2 to 11 printed at the top of
// every page. Throws spreadsheet::Error when the sheet cannot take the rows.
void growPlayerTable(spreadsheet::Workbook& workbook, spreadsheet::Sheet& sheet, int playerRows);

// Fills `sheet` of `workbook` (the template, as opened) from `roster`:
// - the player table grows to hold every player (growPlayerTable);
// - the cells selected when the template opened (I11) turn white;
// - D3, D4, D5, B8, E8, F8 take the six boxes;
// - every cell of the sheet is unlocked and not hidden;
// - player k (from 1, blank players included) goes to sheet row 11 + k:
//   B the number k, C to G the five fields; a player whose name is empty
//   leaves its row as the template has it.
// Numbers, dates and "=" formulas are recognised by `locale`. A failure
// (a text longer than a cell holds) ends the filling where it happens.
void fillTemplate(spreadsheet::Workbook& workbook, spreadsheet::Sheet& sheet,
                  const roster::Roster& roster, const spreadsheet::InputLocale& locale);

}  // namespace kelvaron::workbook
