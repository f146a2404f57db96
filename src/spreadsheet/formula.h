#pragma once
// Formulas: parsing A1-style formula text, evaluating it against a workbook,
// and converting to and from the BIFF8 token form (RPN "rgce" bytes).
// Standard library only.
//
// Formula text is kept without the leading "=". The engine knows references
// (A1, $A$1, A$1, A1:B2, C:C, Sheet!A1, 'Quoted Sheet'!A1:B2), numbers,
// strings with "" escapes, TRUE/FALSE, error literals, the operators
// : - % ^ * / + - & = <> < > <= >= with the application's precedence,
// parentheses, and the functions COUNT IF SUM AVERAGE MIN MAX ABS INT ROUND
// MID LEN VALUE AND OR NOT MOD NOW LOWER UPPER LEFT RIGHT TRIM ISBLANK COUNTA
// ROUNDUP ROUNDDOWN TODAY CONCATENATE. Unknown function names and names do
// not parse. A cell-shaped reference off the sheet (A70000, IW1) parses and
// evaluates to #REF!. Trees deeper than 200 levels (nested parentheses,
// functions, or operator chains) and texts over 8192 characters do not parse.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet::formula {

// True when `text` (without the leading "=") parses as a formula the engine
// understands. Never throws.
bool isValid(const std::string& text);

// The text as the engine stores it: upper-case function names, references
// and constants, no blanks, parentheses as typed; nullopt when it does not
// parse. Never throws.
std::optional<std::string> normalized(const std::string& text);

// Evaluates the formula text of the cell at (row, col) of `sheet`, reading
// the cached values of the cells it refers to.
// Errors inside the formula give error values (#DIV/0!, #REF! ...), never
// exceptions; text that does not parse gives #NAME?; a reference to the
// formula's own cell reads as 0 (a circular reference).
Value evaluate(const Workbook& workbook, int sheetIndex, int row, int col, const std::string& text);

// Recomputes the cached value of every formula cell of the workbook, each
// after the formula cells it reads. Cells in a circular chain read the cells
// of the chain not yet computed as 0, so the chain ends with finite values
// and recalculation always terminates. Formula text that does not parse
// gives #NAME?. Linear in the number of formula cells and cells referenced.
void recalculate(Workbook& workbook);

// Rows inserted into a sheet: `count` rows before the 0-based row `before`
// of the sheet named `sheet`.
struct RowInsertion {
    std::string sheet;
    int before = 0;
    int count = 0;
};

// The formula text as it reads after the insertion: every reference into
// the sheet to a row at or below the insertion point moves down by the
// count, whether relative or absolute; an area reaching across the insertion
// point grows; a reference pushed off the sheet becomes #REF! (an area that
// ends on the last row keeps ending there). References without a sheet name
// belong to `ownSheet` (the formula's own sheet; empty for a defined name).
// nullopt when nothing changes or the text does not parse. Never throws.
std::optional<std::string> shiftForInsertedRows(const std::string& text,
                                                const std::string& ownSheet,
                                                const RowInsertion& insertion);

// How the General format writes a number as text (for "&" and CONCATENATE):
// up to 15 significant digits, "1E+20" for huge and tiny numbers.
std::string generalText(double value);

// The token bytes (rgce, without the leading size) for the formula text of a
// cell at (row, col). Throws Error when the text does not parse.
//
// References to other sheets are written as ptgRef3d/ptgArea3d whose
// EXTERNSHEET index (XTI) is the 0-based position of the sheet in
// `sheetNames` (compared ignoring ASCII case). Contract with the file writer:
// it writes one SUPBOOK for the workbook itself and an EXTERNSHEET record with
// one XTI per sheet, in sheet order, XTI i = (supbook 0, first and last sheet
// i). A reference naming a sheet not in `sheetNames` is written as a
// reference error (ptgRefErr/ptgAreaErr) so the file stays readable.
// Texts longer than 255 characters in a string constant do not parse.
std::vector<std::uint8_t> compile(const std::string& text, int row, int col,
                                  const std::vector<std::string>& sheetNames = {});

// The formula text for token bytes read from a file (the same EXTERNSHEET
// contract for ptgRef3d/ptgArea3d). Throws Error on tokens it does not know
// (shared formulas, names, array constants, functions missing from the list
// above, an XTI outside `sheetNames`) and on malformed bytes.
std::string decompile(std::span<const std::uint8_t> rgce, int row, int col,
                      const std::vector<std::string>& sheetNames = {});

}  // namespace kelvaron::spreadsheet::formula
