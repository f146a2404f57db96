#pragma once
// Writing a roster into the template's sheet: the six box cells and one
// sheet row per player, each value typed in as a person would type it.

#include "roster/roster.h"
#include "spreadsheet/model.h"
#include "spreadsheet/typed_input.h"

namespace kelvaron::workbook {

// The first sheet row of the players (row 12, 0-based 11) holds player 1.
inline constexpr int kFirstPlayerRow = 11;

// Fills `sheet` of `workbook` (the template, as opened) from `roster`:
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
