#pragma once
// The in-memory workbook: sheets, cells, styles, merges, page setup, names.
// Standard library only. Text is UTF-8 throughout; the file reader and writer
// convert to and from the UTF-16 of the file format.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvaron::spreadsheet {

// A failure of the engine, with a human description ("File not found: ...").
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Limits of the 97-2003 format.
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;
inline constexpr std::size_t kMaxCellTextLength = 32767;

// Zero-based cell coordinates.
struct CellRef {
    int row = 0;
    int col = 0;
    friend bool operator==(const CellRef&, const CellRef&) = default;
};

// Inclusive zero-based block of cells.
struct Range {
    int firstRow = 0;
    int firstCol = 0;
    int lastRow = 0;
    int lastCol = 0;
    bool contains(int row, int col) const {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
    bool isSingleCell() const { return firstRow == lastRow && firstCol == lastCol; }
    friend bool operator==(const Range&, const Range&) = default;
};

// "A" -> 0, "IV" -> 255; throws Error on anything else.
int columnFromLetters(const std::string& letters);
std::string columnLetters(int col);
// "D3" or "$D$3" -> {2, 3}; throws Error naming the address when it is not one.
CellRef parseCellAddress(const std::string& address);
// "B2:G2", "D3" (a one-cell range); throws Error when it is not one.
Range parseRangeAddress(const std::string& address);
std::string cellAddress(CellRef ref);          // {2,3} -> "D3"
std::string rangeAddress(const Range& range);  // "B2:G2", or "D3" for one cell

// A palette index as stored in the file: 8..63 are the 56 replaceable colours,
// 64 the system window-text colour, 65 the system window background and
// 0x7FFF "automatic" (used by fonts). The automation ColorIndex n is index n + 7.
using ColorIndex = std::uint16_t;
inline constexpr ColorIndex kColorAutomatic = 0x7FFF;
inline constexpr ColorIndex kColorSystemText = 64;
inline constexpr ColorIndex kColorSystemBackground = 65;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The 56 replaceable colours, for palette indexes 8 to 63.
using Palette = std::array<Rgb, 56>;
const Palette& defaultPalette();

enum class Underline : std::uint8_t {
    None = 0,
    Single = 1,
    Double = 2,
    SingleAccounting = 0x21,
    DoubleAccounting = 0x22
};

struct Font {
    std::string name = "Arial";
    std::uint16_t heightTwips = 200;  // 1/20 point: 10 pt = 200
    std::uint16_t weight = 400;       // 400 normal, 700 bold
    bool italic = false;
    bool strikeout = false;
    Underline underline = Underline::None;
    ColorIndex color = kColorAutomatic;
    std::uint8_t family = 0;       // 0 none, 1 roman, 2 swiss, 3 modern, 4 script
    std::uint8_t charset = 0;      // 0 ANSI
    std::uint16_t escapement = 0;  // 0 none, 1 superscript, 2 subscript
    bool bold() const { return weight >= 700; }
    friend bool operator==(const Font&, const Font&) = default;
};

enum class HAlign : std::uint8_t {
    General = 0,
    Left = 1,
    Center = 2,
    Right = 3,
    Fill = 4,
    Justify = 5,
    CenterAcross = 6,
    Distributed = 7
};
enum class VAlign : std::uint8_t { Top = 0, Center = 1, Bottom = 2, Justify = 3, Distributed = 4 };

// Border line styles as stored in the file (0 none, 1 thin, 2 medium, 3 dashed,
// 4 dotted, 5 thick, 6 double, 7 hair, 8 medium dashed, 9 dash-dot,
// 10 medium dash-dot, 11 dash-dot-dot, 12 medium dash-dot-dot, 13 slanted dash-dot).
enum class LineStyle : std::uint8_t {
    None = 0,
    Thin = 1,
    Medium = 2,
    Dashed = 3,
    Dotted = 4,
    Thick = 5,
    Double = 6,
    Hair = 7,
    MediumDashed = 8,
    DashDot = 9,
    MediumDashDot = 10,
    DashDotDot = 11,
    MediumDashDotDot = 12,
    SlantedDashDot = 13
};

struct BorderLine {
    LineStyle style = LineStyle::None;
    ColorIndex color = kColorSystemText;
    friend bool operator==(const BorderLine&, const BorderLine&) = default;
};

struct Borders {
    BorderLine left, right, top, bottom;
    friend bool operator==(const Borders&, const Borders&) = default;
};

// Fill: pattern 0 none, 1 solid, 2.. the patterned fills. A solid fill shows
// its foreground colour.
struct Fill {
    std::uint8_t pattern = 0;
    ColorIndex foreground = kColorSystemText;
    ColorIndex background = kColorSystemBackground;
    friend bool operator==(const Fill&, const Fill&) = default;
};

// Everything a cell's look depends on; the writer shares one XF record among
// identical styles.
struct Style {
    Font font;
    std::string numberFormat = "General";  // the format code, built-in or custom
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;
    bool wrap = false;
    std::uint8_t indent = 0;
    std::uint8_t rotation = 0;
    bool shrinkToFit = false;
    Borders borders;
    Fill fill;
    bool locked = true;
    bool hidden = false;  // formula hidden
    friend bool operator==(const Style&, const Style&) = default;
};

// Cell error codes as stored in the file.
enum class ErrorCode : std::uint8_t {
    Null = 0x00,
    Div0 = 0x07,
    Value = 0x0F,
    Ref = 0x17,
    Name = 0x1D,
    Num = 0x24,
    NA = 0x2A
};
std::string errorText(ErrorCode code);  // "#DIV/0!" ...

// A cell value, or the cached result of a formula.
struct Value {
    enum class Kind : std::uint8_t { Empty, Number, Text, Boolean, Error };
    Kind kind = Kind::Empty;
    double number = 0;  // Number; Boolean as 0/1
    std::string text;   // Text
    ErrorCode error = ErrorCode::Value;

    static Value empty() { return {}; }
    static Value fromNumber(double n) {
        Value v;
        v.kind = Kind::Number;
        v.number = n;
        return v;
    }
    static Value fromText(std::string t) {
        Value v;
        v.kind = Kind::Text;
        v.text = std::move(t);
        return v;
    }
    static Value fromBool(bool b) {
        Value v;
        v.kind = Kind::Boolean;
        v.number = b ? 1 : 0;
        return v;
    }
    static Value fromError(ErrorCode e) {
        Value v;
        v.kind = Kind::Error;
        v.error = e;
        return v;
    }
    bool isEmpty() const { return kind == Kind::Empty; }
    bool boolean() const { return number != 0; }
    friend bool operator==(const Value&, const Value&) = default;
};

// Index into Workbook::styles(); 0 is the default cell style (Normal).
using StyleId = std::uint32_t;

// One cell. A cell with an empty value and no formula is a blank cell that
// only carries its style. For a formula cell, `formula` holds its A1 text
// without the leading "=" and `value` its cached result.
struct Cell {
    Value value;
    std::string formula;
    StyleId style = 0;
    bool isFormula() const { return !formula.empty(); }
};

struct RowInfo {
    std::uint16_t heightTwips = 255;  // used when customHeight is set
    bool customHeight = false;
    bool hidden = false;
    std::optional<StyleId> style;  // row default style
};

struct ColumnInfo {
    std::uint16_t width = 0;  // 1/256 of a character of the Normal font; 0 = default width
    std::optional<StyleId> style;
    bool hidden = false;
    bool customWidth = false;
};

struct PageSetup {
    std::uint16_t paperSize = 1;  // 1 Letter, 9 A4
    bool landscape = false;
    std::uint16_t scale = 100;  // percent
    bool fitToPage = false;
    std::uint16_t fitWidth = 1;
    std::uint16_t fitHeight = 1;
    double leftMargin = 0.75, rightMargin = 0.75, topMargin = 1.0, bottomMargin = 1.0;  // inches
    double headerMargin = 0.5, footerMargin = 0.5;
    bool centerHorizontally = false;
    bool centerVertically = false;
    bool printGridlines = false;
    bool printHeadings = false;
    std::string header, footer;
};

class Sheet {
  public:
    explicit Sheet(std::string name = "Sheet1");

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The cell at (row, col), or nullptr when none was ever set.
    const Cell* find(int row, int col) const;
    Cell* find(int row, int col);
    // The cell at (row, col), created blank when missing. Throws Error outside the sheet.
    Cell& at(int row, int col);
    // Number of row slots (last row holding a cell + 1, or 0).
    int rowSlotCount() const { return static_cast<int>(rows_.size()); }
    // The cells of one row that were ever set, in column order. Only those
    // are stored: one cell far right costs one cell, not a row of 256.
    struct ColumnCell {
        int col = 0;
        Cell cell;
    };
    struct RowCells {
        std::vector<ColumnCell> cells;
    };
    const RowCells* rowCells(int row) const;
    // Calls f(row, col, cell) for every present cell in row-major order.
    template <class F>
    void forEachCell(F&& f) const {
        for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
            for (const ColumnCell& entry : rows_[r].cells) f(r, entry.col, entry.cell);
    }
    std::size_t cellCount() const { return cellCount_; }

    // Row and column formatting.
    const std::map<int, RowInfo>& rowInfos() const { return rowInfo_; }
    RowInfo& rowInfo(int row) { return rowInfo_[row]; }
    const RowInfo* findRowInfo(int row) const;
    const std::array<ColumnInfo, kMaxColumns>& columns() const { return columns_; }
    ColumnInfo& column(int col);
    const ColumnInfo& column(int col) const;

    std::uint16_t defaultRowHeightTwips = 255;  // 12.75 pt
    std::uint16_t defaultColumnWidth = 8;       // characters (the standard width)

    // Merged blocks, in the order they were made. Never holds a one-cell block.
    std::vector<Range> merges;
    // The merged block containing (row, col), if any.
    const Range* mergeAt(int row, int col) const;

    // Window settings.
    bool showGridlines = true;
    std::uint16_t zoomPercent = 100;
    CellRef activeCell{0, 0};
    std::vector<Range> selection{Range{}};
    bool selected = true;  // tab selected

    PageSetup pageSetup;

    // Moves every row from `before` (0-based) on down by `count` rows: cells,
    // row formats and heights, merged blocks (a block reaching across the
    // gap grows), the selection and the active cell. The new rows are empty
    // and have no format. Formulas and defined names are not touched here
    // (see insertRows in spreadsheet/row_insertion.h). Throws Error, changing
    // nothing, when a cell or merged block would be pushed off the sheet.
    void insertRows(int before, int count);

    // The block from the first to the last row and column holding a value or a
    // style of its own (cells, and rows/columns with a style), or nullopt when
    // the sheet has none.
    std::optional<Range> usedRange() const;

  private:
    std::string name_;
    std::vector<RowCells> rows_;
    std::size_t cellCount_ = 0;
    std::map<int, RowInfo> rowInfo_;
    std::array<ColumnInfo, kMaxColumns> columns_{};
};

// A defined name. Built-in names (Print_Area = 6 ...) keep their code in
// `builtin`; `formula` holds the A1 text of what it refers to, such as
// "'Team roster'!$A$1:$G$47". `sheetIndex` is the 0-based sheet a local
// name belongs to, or -1 for a global name.
struct DefinedName {
    std::string name;
    std::optional<std::uint8_t> builtin;
    int sheetIndex = -1;
    std::string formula;
    bool hidden = false;
};
inline constexpr std::uint8_t kBuiltinPrintArea = 0x06;
inline constexpr std::uint8_t kBuiltinPrintTitles = 0x07;

class Workbook {
  public:
    Workbook();

    std::vector<Sheet>& sheets() { return sheets_; }
    const std::vector<Sheet>& sheets() const { return sheets_; }
    Sheet& addSheet(std::string name);
    // The sheet with that name, or nullptr.
    Sheet* sheet(const std::string& name);

    // Styles: index 0 is the default cell style. intern() returns the id of an
    // identical style when there is one.
    StyleId intern(const Style& style);
    const Style& style(StyleId id) const { return styles_.at(id); }
    std::size_t styleCount() const { return styles_.size(); }
    const std::vector<Style>& styles() const { return styles_; }
    // The Normal style's font (default font 0 of the file).
    const Font& normalFont() const { return styles_[0].font; }
    void setDefaultStyle(const Style& style);

    Palette palette = defaultPalette();
    // The colour of a palette index: 8..63 from the palette, 64 black,
    // 65 white, automatic as black, others black.
    Rgb color(ColorIndex index) const;

    std::vector<DefinedName> names;
    int activeSheet = 0;

  private:
    struct StyleHash {
        std::size_t operator()(const Style& s) const;
    };
    std::vector<Sheet> sheets_;
    std::vector<Style> styles_;
    std::unordered_map<Style, StyleId, StyleHash> styleIds_;
};

// Built-in number formats of the 97-2003 format (en-US forms): the code for a
// built-in id, or nullptr when the id is not built in; and the id of a code
// when it is built in.
const char* builtinFormatCode(int id);
std::optional<int> builtinFormatId(const std::string& code);

}  // namespace kelvaron::spreadsheet
