// Builds the roster template workbook from code and writes it as a 97-2003
// file:  build_template OUTPUT.xls
// The output depends only on this code, so the committed resource can be
// checked against a fresh build byte for byte.

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "spreadsheet/biff8.h"
#include "spreadsheet/model.h"

namespace ss = kelvaron::spreadsheet;

namespace {

// Palette slots (file indexes). White and grey and blue are colours of the
// standard palette; the three house colours replace standard colours of a
// similar hue so that the file still looks sensible in programs that ignore
// custom palettes.
constexpr ss::ColorIndex kWhite = 9;       // FFFFFF, ColorIndex 2
// Each constant is a file colour index, with the colour it shows noted beside it.
constexpr ss::ColorIndex kRed = 10;        // FF0000
constexpr ss::ColorIndex kBlue = 12;       // 0000FF
constexpr ss::ColorIndex kGrey = 23;       // 808080
constexpr ss::ColorIndex kCream = 26;      // FDF6D7 (was FFFFCC)
constexpr ss::ColorIndex kLightBlue = 44;  // E2EBF6 (was 99CCFF)
constexpr ss::ColorIndex kNavy = 62;       // 3A4A7E (was 333399)
// kNoFill 0 is a marker: styleFor sets no fill pattern when a look's fill equals it, so it is
// never written as a colour.
constexpr ss::ColorIndex kNoFill = 0;

// Font heights and row heights are both stored in twips, 20 to a point.
constexpr int kTwipsPerPoint = 20;

// Which outer edges of a block carry a line.
enum Edge : unsigned { kNone = 0, kLeft = 1, kRight = 2, kTop = 4, kBottom = 8, kAll = 15 };

// The look of one block of cells.
struct Look {
    // The defaults give navy Century Gothic 10 pt, no fill, General format and grey hair lines.
    // The look helpers below change only what differs.
    double pointSize = 10;
    bool bold = false;
    ss::ColorIndex fill = kNoFill;
    ss::HAlign horizontal = ss::HAlign::General;
    ss::VAlign vertical = ss::VAlign::Bottom;
    bool wrap = false;
    std::string numberFormat = "General";
    ss::LineStyle line = ss::LineStyle::Hair;
    ss::ColorIndex lineColor = kGrey;
    ss::ColorIndex fontColor = kNavy;
    std::string fontName = "Century Gothic";
    ss::Underline underline = ss::Underline::None;
};

// Turns a Look into a full style. edges is a mask of Edge bits, and only those sides get the
// look's line. Point sizes round to the nearest twip: 10 pt is 200, 9 pt is 180.
ss::Style styleFor(const Look& look, unsigned edges) {
    ss::Style style;
    style.font.name = look.fontName;
    style.font.heightTwips = static_cast<std::uint16_t>(look.pointSize * kTwipsPerPoint + 0.5);
    // Weight 700 for bold and 400 for normal. The reader's bold() in the tests reads this back.
    style.font.weight = look.bold ? 700 : 400;
    style.font.color = look.fontColor;
    style.font.underline = look.underline;
    style.font.family = look.fontName == "Arial" ? 2 : 0;
    style.numberFormat = look.numberFormat;
    style.horizontal = look.horizontal;
    style.vertical = look.vertical;
    style.wrap = look.wrap;
    // A solid fill (pattern 1) with the chosen colour as foreground. The test's lookOf treats only
    // pattern 1 as a fill.
    if (look.fill != kNoFill) {
        style.fill.pattern = 1;
        style.fill.foreground = look.fill;
        style.fill.background = ss::kColorSystemText;
    }
    const ss::BorderLine line{look.line, look.lineColor};
    if (edges & kLeft) style.borders.left = line;
    if (edges & kRight) style.borders.right = line;
    if (edges & kTop) style.borders.top = line;
    if (edges & kBottom) style.borders.bottom = line;
    return style;
}

// Builds one workbook with one sheet. build() runs the steps in a fixed order and moves the
// workbook out.
class TemplateBuilder {
  public:
    // sheet_ binds to the sheet that addSheet returns. This works because book_ is declared, and
    // so constructed, before sheet_.
    TemplateBuilder() : sheet_(book_.addSheet("Team roster")) {}

    ss::Workbook build() {
        // The order matters where later steps restyle cells an earlier step styled. players()
        // restyles B11 after its heading line, F12 after the player rows, and F39 after its spacer
        // row.
        setUpWorkbook();
        setUpSheet();
        header();
        coach();
        players();
        staff();
        footer();
        // book_ is moved out, so a second call to build() would work on a moved-from workbook.
        return std::move(book_);
    }

  private:
    // Styles the block `address` with `look`, lines on the given outer
    // edges; merges it when `merge` is set and it has more than one cell.
    void block(const std::string& address, const Look& look, unsigned edges, bool merge = true) {
        // Each cell gets only those requested edges that lie on the block's outline. For B2:G2
        // with kAll, B2 gets left, top and bottom; C2 to F2 get top and bottom; G2 gets right, top
        // and bottom. Each cell's style id comes from book_.intern.
        const ss::Range r = ss::parseRangeAddress(address);
        for (int row = r.firstRow; row <= r.lastRow; ++row) {
            for (int col = r.firstCol; col <= r.lastCol; ++col) {
                unsigned cellEdges = 0;
                if ((edges & kLeft) && col == r.firstCol) cellEdges |= kLeft;
                if ((edges & kRight) && col == r.lastCol) cellEdges |= kRight;
                if ((edges & kTop) && row == r.firstRow) cellEdges |= kTop;
                if ((edges & kBottom) && row == r.lastRow) cellEdges |= kBottom;
                sheet_.at(row, col).style = book_.intern(styleFor(look, cellEdges));
            }
        }
        // A single-cell range is never added to the merges, whatever merge says.
        if (merge && !r.isSingleCell()) sheet_.merges.push_back(r);
    }

    // Every cell of `address` on its own, each with lines on all sides.
    void eachCellBoxed(const std::string& address, const Look& look) {
        // Calls block per cell with kAll and merge = false, so each cell gets a full box and none
        // are joined. C12:F12 becomes four boxed cells.
        const ss::Range r = ss::parseRangeAddress(address);
        for (int row = r.firstRow; row <= r.lastRow; ++row)
            for (int col = r.firstCol; col <= r.lastCol; ++col)
                block(ss::cellAddress({row, col}), look, kAll, false);
    }

    void text(const std::string& address, const std::string& value) {
        const ss::CellRef ref = ss::parseCellAddress(address);
        // Only the value is set and the cell's style is left alone, so text and block can run in
        // either order.
        sheet_.at(ref.row, ref.col).value = ss::Value::fromText(value);
    }

    // Rows are 1-based like A1 addresses, while rowInfo takes a zero-based index. 21.95 pt gives
    // 439 twips and 20.1 pt gives 402.
    void height(int firstRow, int lastRow, double points) {
        for (int row = firstRow; row <= lastRow; ++row) {
            ss::RowInfo& info = sheet_.rowInfo(row - 1);
            info.heightTwips = static_cast<std::uint16_t>(points * kTwipsPerPoint + 0.5);
            info.customHeight = true;
        }
    }

    void setUpWorkbook() {
        // Palette entries are indexed from file index 8. kCream 26 writes palette[18], kLightBlue
        // 44 writes palette[36], and kNavy 62 writes palette[54].
        book_.palette[kCream - 8] = ss::Rgb{0xFD, 0xF6, 0xD7};
        book_.palette[kLightBlue - 8] = ss::Rgb{0xE2, 0xEB, 0xF6};
        book_.palette[kNavy - 8] = ss::Rgb{0x3A, 0x4A, 0x7E};
        // The Normal style stays the default: Arial 10 pt.
        ss::DefinedName printArea;
        printArea.name = "Print_Area";
        printArea.builtin = ss::kBuiltinPrintArea;
        printArea.sheetIndex = 0;
        // The sheet name holds a space, so it is quoted in the reference.
        printArea.formula = "'Team roster'!$A$1:$G$47";
        book_.names.push_back(printArea);
        book_.activeSheet = 0;
    }

    void setUpSheet() {
        sheet_.showGridlines = false;
        sheet_.zoomPercent = 100;
        // The filler's first colour goes to the cell selected on opening.
        sheet_.activeCell = ss::CellRef{10, 8};
        sheet_.selection = {ss::Range{10, 8, 10, 8}};
        sheet_.selected = true;

        ss::PageSetup& page = sheet_.pageSetup;
        page.paperSize = 1;
        page.landscape = false;
        page.fitToPage = true;
        page.fitWidth = 1;
        page.fitHeight = 1;
        page.scale = 78;
        page.leftMargin = page.rightMargin = page.topMargin = page.bottomMargin = 0.5;
        page.headerMargin = 0.5;
        page.footerMargin = 0.75;
        page.centerHorizontally = true;
        page.centerVertically = false;
        page.printGridlines = false;
        page.printHeadings = false;

        sheet_.defaultRowHeightTwips = 270;
        sheet_.defaultColumnWidth = 8;

        // Cells without a style of their own: Century Gothic 10 pt; in rows
        // 4 to 10, 14 pt red and vertically centred.
        ss::Style columnDefault;
        columnDefault.font.name = "Century Gothic";
        // A style with only the font name set. Every column gets it, so cells without their own
        // style show Century Gothic.
        const ss::StyleId columnStyle = book_.intern(columnDefault);
        const std::uint16_t widths[] = {438, 1206, 7350, 3108, 4827, 7350, 7350};
        for (int col = 0; col < ss::kMaxColumns; ++col) {
            ss::ColumnInfo& info = sheet_.column(col);
            // Columns A to G take the listed widths, in 1/256 of a character; every other column
            // gets 2560.
            info.width = col < 7 ? widths[col] : 2560;
            info.customWidth = true;
            info.style = columnStyle;
        }
        ss::Style rowDefault = columnDefault;
        rowDefault.font.heightTwips = 14 * kTwipsPerPoint;
        rowDefault.font.color = kRed;
        rowDefault.vertical = ss::VAlign::Center;
        const ss::StyleId rowStyle = book_.intern(rowDefault);
        // Rows 4 to 10 (zero-based 3 to 9) carry the 14 pt red, centred style as their row
        // default.
        for (int row = 4; row <= 10; ++row) sheet_.rowInfo(row - 1).style = rowStyle;

        // The 6 pt rows are spacers between blocks. The team rows get 21.95 pt, the entry rows 18
        // pt and the footer rows 20.1 pt.
        height(1, 1, 6);
        height(2, 5, 21.95);
        height(6, 6, 6);
        height(7, 9, 18);
        height(10, 10, 6);
        height(11, 38, 18);
        height(39, 39, 6);
        height(40, 44, 18);
        height(45, 45, 6);
        height(46, 47, 20.1);
    }

    // A bold label on light blue, left-aligned and centred vertically, at the size the caller
    // passes.
    static Look label(double points) {
        Look look;
        look.pointSize = points;
        look.bold = true;
        look.fill = kLightBlue;
        look.horizontal = ss::HAlign::Left;
        look.vertical = ss::VAlign::Center;
        return look;
    }

    // Regular navy text on the given fill, centred vertically, wrapping only when asked.
    static Look entry(double points, ss::ColorIndex fill, ss::HAlign horizontal,
                      bool wrap = false) {
        Look look;
        look.pointSize = points;
        look.fill = fill;
        look.horizontal = horizontal;
        look.vertical = ss::VAlign::Center;
        look.wrap = wrap;
        return look;
    }

    // A white fill with the other Look defaults. Callers pass only the edges that should close the
    // blocks next to it.
    static Look spacer() {
        Look look;
        look.fill = kWhite;
        return look;
    }

    // Rows 2 to 6: the title and the team blocks.
    void header() {
        Look title;
        title.pointSize = 14;
        title.bold = true;
        title.fontColor = kWhite;
        title.fill = kNavy;
        title.horizontal = ss::HAlign::Center;
        title.vertical = ss::VAlign::Center;
        title.line = ss::LineStyle::Thin;
        title.lineColor = kNavy;
        block("B2:G2", title, kAll);
        text("B2", "TEAM ROSTER");

        const Look teamLabel = label(11);
        // B3:C3 has no top edge, while B4:C4 and B5:C5 below it have all four.
        block("B3:C3", teamLabel, kLeft | kRight | kBottom);
        text("B3", "TEAM NAME");
        block("D3:G3", entry(11, kWhite, ss::HAlign::Center), kLeft | kRight | kBottom);

        block("B4:C4", teamLabel, kAll);
        text("B4", "YEAR/SEASON");
        block("D4:G4", entry(11, kCream, ss::HAlign::Center), kAll);

        block("B5:C5", teamLabel, kAll);
        text("B5", "ORGANIZATION");
        block("D5:G5", entry(11, kWhite, ss::HAlign::Center), kAll);

        // The row 6 spacer cells carry only lines: B6:C6 top and bottom, D6:E6 bottom, and G6 top.
        // With merge false they stay separate cells.
        block("B6:C6", spacer(), kTop | kBottom, false);
        block("D6:E6", spacer(), kBottom, false);
        block("F6", spacer(), kNone, false);
        block("G6", spacer(), kTop, false);
    }

    // A heading row: lines above and below from B to G, left of B, right of G.
    void headingLine(int row, const std::vector<std::string>& blocks) {
        // A block given as a bare column letter gets the row appended. {"B7:D7", "E", "F7:G7"} at
        // row 7 gives B7:D7 with left, top and bottom, E7 with top and bottom, and F7:G7 with
        // right, top and bottom. Each multi-cell block is merged.
        const Look look = label(8);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            unsigned edges = kTop | kBottom;
            if (i == 0) edges |= kLeft;
            if (i + 1 == blocks.size()) edges |= kRight;
            const std::string address =
                blocks[i] + (blocks[i].find(':') == std::string::npos ? std::to_string(row) : "");
            block(address, look, edges);
        }
    }

    // Rows 7 to 10: the coach blocks.
    void coach() {
        headingLine(7, {"B7:D7", "E", "F7:G7"});
        text("B7", "COACH'S NAME");
        text("E7", "PHONE NUMBER");
        text("F7", "EMAIL ADDRESS");

        block("B8:D8", entry(9, kWhite, ss::HAlign::Left), kAll);
        block("E8", entry(9, kWhite, ss::HAlign::Left, true), kAll);
        block("F8:G8", entry(9, kWhite, ss::HAlign::Center), kAll);

        block("B9:D9", entry(9, kCream, ss::HAlign::Left, true), kAll);
        block("E9", entry(9, kCream, ss::HAlign::Left, true), kAll);
        block("F9:G9", entry(9, kCream, ss::HAlign::Center), kLeft | kRight | kBottom);

        block("B10:G10", spacer(), kNone, false);
    }

    // Rows 11 to 39: the player table.
    void players() {
        headingLine(11, {"B", "C", "D", "E", "F", "G"});
        Look number = label(8);
        number.horizontal = ss::HAlign::Center;
        // Replaces the style headingLine gave B11 with a centred one. This call sets no right line
        // on B11.
        block("B11", number, kTop | kBottom | kLeft);
        text("B11", "#");
        text("C11", "PLAYER'S NAME");
        text("D11", "BIRTH DATE");
        text("E11", "PHONE NUMBER");
        text("F11", "EMAIL ADDRESS");
        text("G11", "PARENT'S NAME");

        for (int row = 12; row <= 38; ++row) {
            // Even rows are white and odd rows cream: row 12 is white, row 13 cream.
            const ss::ColorIndex fill = row % 2 == 0 ? kWhite : kCream;
            const std::string r = std::to_string(row);
            eachCellBoxed("B" + r, entry(9, fill, ss::HAlign::Left));
            eachCellBoxed("C" + r + ":F" + r, entry(9, fill, ss::HAlign::Left, true));
            Look parent = entry(9, fill, ss::HAlign::Left, true);
            // Column G of each player row gets this date format, stored with escaped dashes.
            parent.numberFormat = "[$-409]d\\-mmm\\-yy;@";
            eachCellBoxed("G" + r, parent);
        }
        Look link = entry(10, kWhite, ss::HAlign::Left, true);
        link.fontName = "Arial";
        link.fontColor = kBlue;
        link.underline = ss::Underline::Single;
        // Runs after the loop, so F12's link look replaces the entry look there. The other cells
        // of column F keep it.
        eachCellBoxed("F12", link);

        block("B39:G39", spacer(), kNone, false);
        Look phone = spacer();
        // Restyles F39 after the spacer row, so the phone format lands on that one cell.
        phone.numberFormat = "[<=9999999]###\\-####;\\(###\\)\\ ###\\-####";
        block("F39", phone, kNone, false);
    }

    // Rows 40 to 45: the staff section.
    void staff() {
        headingLine(40, {"B40:D40", "E", "F", "G"});
        text("B40", "ADDITIONAL STAFF NAMES");
        text("E40", "PHONE NUMBER");
        text("F40", "EMAIL ADDRESS");
        text("G40", "POSITION");

        for (int row = 41; row <= 44; ++row) {
            // Here odd rows are white: 41 and 43 are white, 42 and 44 cream. B:D wraps only on the
            // cream rows.
            const bool white = row % 2 == 1;
            const ss::ColorIndex fill = white ? kWhite : kCream;
            const std::string r = std::to_string(row);
            block("B" + r + ":D" + r, entry(9, fill, ss::HAlign::Left, !white), kAll);
            eachCellBoxed("E" + r + ":G" + r, entry(9, fill, ss::HAlign::Left, true));
        }

        block("B45:G45", spacer(), kNone, false);
    }

    // Rows 46 and 47: the player count and the notes box.
    void footer() {
        block("B46:C46", label(8), kAll);
        text("B46", "AUTOMATED PLAYER COUNT");
        Look notes = label(8);
        notes.fill = kNoFill;
        // The NOTES label has no fill and lines only on its left and top.
        block("D46", notes, kLeft | kTop);
        text("D46", "NOTES:");
        Look box = entry(9, kWhite, ss::HAlign::Left, true);
        box.vertical = ss::VAlign::Top;
        // E46:G47 is one merged, top-aligned box for notes.
        block("E46:G47", box, kAll);

        block("B47:C47", entry(9, kWhite, ss::HAlign::Left), kAll);
        // Zero-based (46, 1) is B47, the top-left cell of B47:C47. The formula counts player names
        // in C12:C38, and the cached 0 matches an empty roster.
        ss::Cell& count = sheet_.at(46, 1);
        count.formula = "COUNTA(C12:C38)";
        count.value = ss::Value::fromNumber(0);
        // D47 is aligned to the bottom, with left and bottom lines that close the area under the
        // NOTES label.
        Look under = entry(9, kNoFill, ss::HAlign::General);
        under.vertical = ss::VAlign::Bottom;
        block("D47", under, kLeft | kBottom);
    }

    // Declared before sheet_, so it is constructed before the constructor calls addSheet on it.
    ss::Workbook book_;
    ss::Sheet& sheet_;
};

}  // namespace

// Exits with 2 on wrong arguments, 1 on any failure and 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: build_template OUTPUT.xls\n", stderr);
        return 2;
    }
    const std::string output = argv[1];
    try {
        const ss::Workbook book = TemplateBuilder().build();
        const std::vector<std::uint8_t> bytes = ss::biff8::writeWorkbook(book);
        // Writes beside the output and renames afterwards. A failed write therefore never leaves a
        // partial file under the output name.
        const std::string temporary = output + ".part";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            out.close();
            // The stream is checked after close, so errors on the last bytes are caught too. The
            // scratch file is removed before the error is thrown.
            if (!out) {
                std::remove(temporary.c_str());
                throw ss::Error("Cannot write " + output);
            }
        }
        // Where rename replaces an existing file, as on POSIX, an old output is swapped out whole.
        // On failure the scratch file is removed.
        if (std::rename(temporary.c_str(), output.c_str()) != 0) {
            std::remove(temporary.c_str());
            throw ss::Error("Cannot write " + output);
        }
    } catch (const std::exception& e) {
        // Failures from building, serialising, writing or renaming all end here, with the message
        // on stderr.
        std::fprintf(stderr, "build_template: %s\n", e.what());
        return 1;
    }
    return 0;
}
