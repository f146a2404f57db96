/*
 * Converts between A1-style addresses and zero-based row and column indices, and supplies the
 * default palette, error texts and built-in number formats. A Sheet stores rows of cells kept
 * sorted by column: at inserts in order, and find and lowerColumn rely on that order for binary
 * search. insertRows moves cells, row info, merges, selection and the active cell together, and
 * refuses an insertion that would push content off the sheet. Workbook interns styles in a vector
 * plus a hash map from style to id, with id 0 as the default style.
 */
#include "spreadsheet/model.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace kelvaron::spreadsheet {

int columnFromLetters(const std::string& letters) {
    // Letters are read as bijective base 26, case-insensitively. "AB" gives 1*26+2 = 28, returned
    // as 27. The three-letter cap keeps the sum small before the kMaxColumns check.
    if (letters.empty() || letters.size() > 3) throw Error("Not a column: " + letters);
    int col = 0;
    for (char ch : letters) {
        char up = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
        if (up < 'A' || up > 'Z') throw Error("Not a column: " + letters);
        col = col * 26 + (up - 'A' + 1);
    }
    if (col > kMaxColumns) throw Error("Column outside the sheet: " + letters);
    return col - 1;
}

// This is the inverse of columnFromLetters. For col 27, n=28 gives rem 1 ('B'), then n=1 gives rem
// 0 ('A'), so the result is "AB". A negative col yields an empty string.
std::string columnLetters(int col) {
    std::string out;
    int n = col + 1;
    while (n > 0) {
        int rem = (n - 1) % 26;
        out.insert(out.begin(), static_cast<char>('A' + rem));
        n = (n - 1) / 26;
    }
    return out;
}

CellRef parseCellAddress(const std::string& address) {
    std::size_t i = 0;
    // The lambda always throws. Its CellRef return type only lets "return fail();" compile.
    auto fail = [&]() -> CellRef { throw Error("Not a cell address: " + address); };
    // A '$' before the letters and one before the digits are accepted and ignored, so "$B$3" and
    // "B3" give the same CellRef.
    if (i < address.size() && address[i] == '$') ++i;
    std::size_t letterStart = i;
    while (i < address.size() && std::isalpha(static_cast<unsigned char>(address[i]))) ++i;
    if (i == letterStart) return fail();
    std::string letters = address.substr(letterStart, i - letterStart);
    if (i < address.size() && address[i] == '$') ++i;
    std::size_t digitStart = i;
    long row = 0;
    while (i < address.size() && std::isdigit(static_cast<unsigned char>(address[i]))) {
        row = row * 10 + (address[i] - '0');
        // The bound is checked after every digit, so a long run of digits fails before the long
        // can overflow.
        if (row > kMaxRows) return fail();
        ++i;
    }
    // The address is rejected if it has no digits, has trailing characters, or has row 0.
    if (i == digitStart || i != address.size() || row < 1) return fail();
    int col = 0;
    try {
        col = columnFromLetters(letters);
    } catch (const Error&) {
        // Column errors are rethrown with the whole address in the message.
        return fail();
    }
    return CellRef{static_cast<int>(row - 1), col};
}

// Corners are normalised, so "B5:A1" yields the same Range as "A1:B5". Only the first colon
// splits. Text after a second colon makes the second half fail to parse.
Range parseRangeAddress(const std::string& address) {
    auto colon = address.find(':');
    if (colon == std::string::npos) {
        CellRef ref = parseCellAddress(address);
        return Range{ref.row, ref.col, ref.row, ref.col};
    }
    CellRef a = parseCellAddress(address.substr(0, colon));
    CellRef b = parseCellAddress(address.substr(colon + 1));
    return Range{std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row),
                 std::max(a.col, b.col)};
}

// Addresses are printed without '$' markers.
std::string cellAddress(CellRef ref) {
    return columnLetters(ref.col) + std::to_string(ref.row + 1);
}

std::string rangeAddress(const Range& range) {
    std::string first = cellAddress({range.firstRow, range.firstCol});
    if (range.isSingleCell()) return first;
    return first + ":" + cellAddress({range.lastRow, range.lastCol});
}

const Palette& defaultPalette() {
    // The palette is built once, on first use. Each 0xRRGGBB entry is split into its three bytes.
    static const Palette palette = [] {
        static const std::uint32_t rgb[56] = {
            0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
            0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
            0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
            0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
            0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
            0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
            0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
        Palette p{};
        for (int i = 0; i < 56; ++i)
            p[i] = Rgb{static_cast<std::uint8_t>(rgb[i] >> 16),
                       static_cast<std::uint8_t>(rgb[i] >> 8), static_cast<std::uint8_t>(rgb[i])};
        return p;
    }();
    return palette;
}

std::string errorText(ErrorCode code) {
    switch (code) {
        case ErrorCode::Null:
            return "#NULL!";
        case ErrorCode::Div0:
            return "#DIV/0!";
        case ErrorCode::Value:
            return "#VALUE!";
        case ErrorCode::Ref:
            return "#REF!";
        case ErrorCode::Name:
            return "#NAME?";
        case ErrorCode::Num:
            return "#NUM!";
        case ErrorCode::NA:
            return "#N/A";
    }
    // This is reached only for a value outside the listed enumerators.
    return "#VALUE!";
}

Sheet::Sheet(std::string name) : name_(std::move(name)) {}

namespace {

// The first cell of a row at or right of `col`.
template <class Cells>
auto lowerColumn(Cells& cells, int col) {
    // This is a binary search, so it is valid only while the row's cells are sorted by column. The
    // template serves both const and mutable rows.
    return std::lower_bound(cells.begin(), cells.end(), col,
                            [](const Sheet::ColumnCell& entry, int c) { return entry.col < c; });
}

}  // namespace

const Cell* Sheet::find(int row, int col) const {
    // Rows past the stored ones have no cells, so the result is nullptr.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    const auto& cells = rows_[row].cells;
    // Cells are mostly looked up and set left to right: the last one first.
    if (!cells.empty() && cells.back().col == col) return &cells.back().cell;
    auto it = lowerColumn(cells, col);
    return it != cells.end() && it->col == col ? &it->cell : nullptr;
}

Cell* Sheet::find(int row, int col) {
    // The mutable overload reuses the const lookup. The cast is sound because this object is not
    // const here.
    return const_cast<Cell*>(static_cast<const Sheet*>(this)->find(row, col));
}

Cell& Sheet::at(int row, int col) {
    // Only coordinates on the sheet may create a cell. Missing rows up to this one are created
    // empty.
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxColumns)
        throw Error("Cell outside the sheet: row " + std::to_string(row + 1) + ", column " +
                    std::to_string(col + 1));
    if (row >= static_cast<int>(rows_.size())) rows_.resize(row + 1);
    auto& cells = rows_[row].cells;
    // Appending past the row's last column keeps the sort order without a search.
    if (cells.empty() || cells.back().col < col) {
        cells.push_back(ColumnCell{col, Cell{}});
        ++cellCount_;
        return cells.back().cell;
    }
    auto it = lowerColumn(cells, col);
    // Otherwise the cell is inserted at its sorted position, unless it already exists. cellCount_
    // counts only newly created cells.
    if (it == cells.end() || it->col != col) {
        it = cells.insert(it, ColumnCell{col, Cell{}});
        ++cellCount_;
    }
    return it->cell;
}

const Sheet::RowCells* Sheet::rowCells(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    return &rows_[row];
}

const RowInfo* Sheet::findRowInfo(int row) const {
    auto it = rowInfo_.find(row);
    return it == rowInfo_.end() ? nullptr : &it->second;
}

ColumnInfo& Sheet::column(int col) {
    if (col < 0 || col >= kMaxColumns)
        throw Error("Column outside the sheet: " + std::to_string(col + 1));
    return columns_[col];
}

const ColumnInfo& Sheet::column(int col) const {
    if (col < 0 || col >= kMaxColumns)
        throw Error("Column outside the sheet: " + std::to_string(col + 1));
    return columns_[col];
}

const Range* Sheet::mergeAt(int row, int col) const {
    // Merges are scanned in order, and the first one containing the cell is returned.
    for (const Range& r : merges)
        if (r.contains(row, col)) return &r;
    return nullptr;
}

void Sheet::insertRows(int before, int count) {
    if (count <= 0) return;
    if (before < 0 || before >= kMaxRows)
        throw Error("Cannot insert rows before row " + std::to_string(before + 1) +
                    ": it is not on the sheet");
    // Nothing may be pushed off the bottom of the sheet.
    const int firstLost = kMaxRows - count;
    bool pushedOff = false;
    for (int r = std::max(before, firstLost); r < static_cast<int>(rows_.size()); ++r)
        pushedOff = pushedOff || !rows_[r].cells.empty();
    for (const Range& m : merges)
        if (m.lastRow >= before && m.lastRow + count >= kMaxRows) pushedOff = true;
    // A count of kMaxRows or more is refused outright, since no row could stay on the sheet.
    if (count >= kMaxRows || pushedOff)
        throw Error("Cannot insert " + std::to_string(count) + " rows before row " +
                    std::to_string(before + 1) + ": cells would be pushed off the sheet");

    // Storage changes only when the insertion point lies within the stored rows; rows beyond that
    // are already empty. The resize drops only rows that were just checked to be empty.
    if (before < static_cast<int>(rows_.size())) {
        rows_.insert(rows_.begin() + before, static_cast<std::size_t>(count), RowCells{});
        if (static_cast<int>(rows_.size()) > kMaxRows) rows_.resize(kMaxRows);
    }
    // Row info is rebuilt into a new map so that shifted keys cannot collide with unshifted ones.
    // Entries that would land off the sheet are dropped.
    std::map<int, RowInfo> moved;
    for (auto& [row, info] : rowInfo_) {
        const int to = row >= before ? row + count : row;
        if (to < kMaxRows) moved.emplace(to, std::move(info));
    }
    rowInfo_ = std::move(moved);
    // Merges move without clamping because the check above guarantees they stay on the sheet. The
    // selection and active cell are clamped to the last row instead.
    for (Range& m : merges) {
        if (m.firstRow >= before) m.firstRow += count;
        if (m.lastRow >= before) m.lastRow += count;
    }
    for (Range& r : selection) {
        if (r.firstRow >= before) r.firstRow = std::min(r.firstRow + count, kMaxRows - 1);
        if (r.lastRow >= before) r.lastRow = std::min(r.lastRow + count, kMaxRows - 1);
    }
    if (activeCell.row >= before) activeCell.row = std::min(activeCell.row + count, kMaxRows - 1);
}

std::optional<Range> Sheet::usedRange() const {
    bool any = false;
    // The range starts inverted so that the first included cell sets all four bounds.
    Range used{kMaxRows, kMaxColumns, -1, -1};
    auto include = [&](int r, int c) {
        any = true;
        used.firstRow = std::min(used.firstRow, r);
        used.lastRow = std::max(used.lastRow, r);
        used.firstCol = std::min(used.firstCol, c);
        used.lastCol = std::max(used.lastCol, c);
    };
    forEachCell([&](int r, int c, const Cell& cell) {
        // A cell counts if it has a style, a value or a formula. Cells created by at and left
        // blank do not widen the range.
        if (cell.style != 0 || !cell.value.isEmpty() || cell.isFormula()) include(r, c);
    });
    for (const Range& m : merges) {
        include(m.firstRow, m.firstCol);
        include(m.lastRow, m.lastCol);
    }
    if (!any) return std::nullopt;
    return used;
}

Workbook::Workbook() {
    // The default style takes id 0 and is registered in the lookup map.
    styles_.push_back(Style{});
    styleIds_.emplace(styles_[0], 0);
}

Sheet& Workbook::addSheet(std::string name) {
    sheets_.emplace_back(std::move(name));
    return sheets_.back();
}

Sheet* Workbook::sheet(const std::string& name) {
    for (Sheet& s : sheets_)
        if (s.name() == name) return &s;
    return nullptr;
}

std::size_t Workbook::StyleHash::operator()(const Style& s) const {
    std::size_t h = std::hash<std::string>{}(s.font.name);
    // The mix function combines each hash into h using a fixed constant and shifts of h. The enum
    // fields are packed into one word at separate bit offsets before mixing.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(s.numberFormat));
    mix(s.font.heightTwips);
    mix(s.font.weight);
    mix(s.font.color);
    mix(static_cast<std::size_t>(s.horizontal) | static_cast<std::size_t>(s.vertical) << 4 |
        static_cast<std::size_t>(s.wrap) << 8 | static_cast<std::size_t>(s.fill.pattern) << 9);
    mix(s.fill.foreground);
    mix(static_cast<std::size_t>(s.borders.left.style) |
        static_cast<std::size_t>(s.borders.right.style) << 4 |
        static_cast<std::size_t>(s.borders.top.style) << 8 |
        static_cast<std::size_t>(s.borders.bottom.style) << 12);
    return h;
}

// An equal style returns its existing id. Otherwise the style is appended and its id is its index
// in the vector.
StyleId Workbook::intern(const Style& style) {
    auto it = styleIds_.find(style);
    if (it != styleIds_.end()) return it->second;
    StyleId id = static_cast<StyleId>(styles_.size());
    styles_.push_back(style);
    styleIds_.emplace(style, id);
    return id;
}

void Workbook::setDefaultStyle(const Style& style) {
    // The old default style's entry is erased first, so it no longer maps to id 0. Then id 0 is
    // bound to the new style.
    styleIds_.erase(styles_[0]);
    styles_[0] = style;
    styleIds_[style] = 0;
}

Rgb Workbook::color(ColorIndex index) const {
    // Indices 8 to 63 read the workbook palette, so index 10 gives palette[2]. Indices 0 to 7 are
    // fixed basic colours, the system background is white, and any other index is black.
    if (index >= 8 && index < 64) return palette[index - 8];
    if (index == kColorSystemBackground) return Rgb{255, 255, 255};
    if (index < 8) {
        static const Rgb basic[8] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
                                     {0, 0, 255}, {255, 255, 0},   {255, 0, 255}, {0, 255, 255}};
        return basic[index];
    }
    return Rgb{0, 0, 0};
}

namespace {
struct BuiltinFormat {
    int id;
    const char* code;
};
// Ids 23 to 36 have no entry, so lookups for them fail.
const BuiltinFormat kBuiltinFormats[] = {
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {5, "\"$\"#,##0_);\\(\"$\"#,##0\\)"},
    {6, "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)"},
    {7, "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)"},
    {8, "\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/?\?"},
    {14, "m/d/yyyy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yyyy h:mm"},
    {37, "#,##0_);\\(#,##0\\)"},
    {38, "#,##0_);[Red]\\(#,##0\\)"},
    {39, "#,##0.00_);\\(#,##0.00\\)"},
    {40, "#,##0.00_);[Red]\\(#,##0.00\\)"},
    {41, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
    {42, "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
    {43, "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"?\?_);_(@_)"},
    {44, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"?\?_);_(@_)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mm:ss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
};
}  // namespace

// This is a linear search by id, returning nullptr for an id not in the table.
const char* builtinFormatCode(int id) {
    for (const auto& f : kBuiltinFormats)
        if (f.id == id) return f.code;
    return nullptr;
}

// This is a linear search by exact, case-sensitive text. The first matching entry wins.
std::optional<int> builtinFormatId(const std::string& code) {
    for (const auto& f : kBuiltinFormats)
        if (code == f.code) return f.id;
    return std::nullopt;
}

}  // namespace kelvaron::spreadsheet
