/*
 * Turns a defined name's A1 formula text into BIFF8 formula tokens. A text of the form sheet!ref
 * or sheet!ref:ref whose sheet is in the workbook is parsed here into a single 3-D reference or
 * area token, with each $ kept as a cleared relative bit in the column field. Any other text goes
 * to the formula compiler instead. parseRefPart strips the $ signs and hands a plain address to
 * parseCellAddress, so the address rules are the model's.
 */
#include "spreadsheet/biff8_name_tokens.h"

#include <cctype>
#include <optional>

#include "spreadsheet/biff8_record_out.h"
#include "spreadsheet/formula.h"

namespace kelvaron::spreadsheet::biff8::detail {

namespace {

// sheet is the model index of the named sheet, -1 until a sheet matches; each rel flag is true
// where that corner had no $, and area is set only when the text had a colon.
struct ParsedRef {
    int sheet = -1;
    Range range;
    bool relFirstRow = false, relFirstCol = false, relLastRow = false, relLastCol = false;
    bool area = false;
};

// Splits "$A$1" into its position and whether row and column are relative.
bool parseRefPart(const std::string& text, int& row, int& col, bool& relRow, bool& relCol) {
    // Example: "$A$1" clears both flags and parses "A1"; "B$2" leaves relCol true, clears relRow
    // and parses "B2". An Error from parsing becomes false rather than leaving the function.
    std::size_t i = 0;
    relCol = true;
    relRow = true;
    if (i < text.size() && text[i] == '$') relCol = false, ++i;
    std::size_t letters = i;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    std::string colText = text.substr(letters, i - letters);
    if (i < text.size() && text[i] == '$') relRow = false, ++i;
    try {
        CellRef ref = parseCellAddress(colText + text.substr(i));
        row = ref.row;
        col = ref.col;
        return true;
    } catch (const Error&) {
        return false;
    }
}

// "'Team roster'!$A$1:$G$47" or "Sheet1!B2" against the workbook's sheets.
std::optional<ParsedRef> parseSheetReference(const Workbook& wb, const std::string& text) {
    // rfind takes the last '!', so a quoted sheet name holding '!' still splits before the
    // reference.
    std::size_t bang = text.rfind('!');
    if (bang == std::string::npos) return std::nullopt;
    std::string sheetPart = text.substr(0, bang);
    std::string name;
    // Inside quotes a doubled quote stands for one: the loop copies a quote and skips the
    // character after it, so 'O''Brien' gives O'Brien.
    if (sheetPart.size() >= 2 && sheetPart.front() == '\'' && sheetPart.back() == '\'') {
        for (std::size_t i = 1; i + 1 < sheetPart.size(); ++i) {
            name.push_back(sheetPart[i]);
            if (sheetPart[i] == '\'') ++i;
        }
    } else {
        name = sheetPart;
    }
    ParsedRef ref;
    // The loop does not stop at a match, so with two sheets of the same name the last one wins; a
    // text naming no sheet yields nullopt and is compiled as a formula instead.
    for (std::size_t i = 0; i < wb.sheets().size(); ++i)
        if (wb.sheets()[i].name() == name) ref.sheet = static_cast<int>(i);
    if (ref.sheet < 0) return std::nullopt;
    std::string area = text.substr(bang + 1);
    std::size_t colon = area.find(':');
    int r1, c1, r2, c2;
    if (!parseRefPart(area.substr(0, colon), r1, c1, ref.relFirstRow, ref.relFirstCol))
        return std::nullopt;
    // A single reference becomes a one-cell range with the same relative flags at both corners.
    if (colon == std::string::npos) {
        r2 = r1, c2 = c1;
        ref.relLastRow = ref.relFirstRow, ref.relLastCol = ref.relFirstCol;
    } else {
        if (!parseRefPart(area.substr(colon + 1), r2, c2, ref.relLastRow, ref.relLastCol))
            return std::nullopt;
        ref.area = true;
    }
    ref.range = Range{r1, c1, r2, c2};
    return ref;
}

// Example: column B (1) with row and column relative gives 1 | 0x4000 | 0x8000 = 0xC001; an
// absolute column A with an absolute row gives 0.
std::uint16_t colField(int col, bool relRow, bool relCol) {
    return static_cast<std::uint16_t>(col | (relCol ? 0x4000 : 0) | (relRow ? 0x8000 : 0));
}

}  // namespace

std::vector<std::uint8_t> definedNameTokens(const Workbook& wb, const DefinedName& n,
                                            const std::vector<std::string>& sheetNames) {
    if (auto ref = parseSheetReference(wb, n.formula)) {
        Out t;
        // The token comes to 7 bytes for a reference (token, sheet, row, column) and 11 for an
        // area, the sizes nameFormula in the reader looks for.
        t.u8(ref->area ? 0x3B : 0x3A);                  // ptgArea3d / ptgRef3d, reference class
        t.u16(static_cast<std::uint16_t>(ref->sheet));  // index into EXTERNSHEET
        if (ref->area) {
            t.u16(static_cast<std::uint16_t>(ref->range.firstRow));
            t.u16(static_cast<std::uint16_t>(ref->range.lastRow));
            t.u16(colField(ref->range.firstCol, ref->relFirstRow, ref->relFirstCol));
            t.u16(colField(ref->range.lastCol, ref->relLastRow, ref->relLastCol));
        } else {
            t.u16(static_cast<std::uint16_t>(ref->range.firstRow));
            t.u16(colField(ref->range.firstCol, ref->relFirstRow, ref->relFirstCol));
        }
        return std::move(t.bytes);
    } else {
        try {
            // Compiled at row 0, column 0, so relative references are taken as written from A1.
            return formula::compile(n.formula, 0, 0, sheetNames);
        } catch (const Error& e) {
            throw Error("Cannot write the defined name " +
                        (n.builtin ? std::string("Print_Area") : n.name) + " (" + n.formula +
                        "): " + e.what());
        }
    }
}

}  // namespace kelvaron::spreadsheet::biff8::detail
