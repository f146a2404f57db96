// Writes the model as an .xlsx file through libxlsxwriter. The library lays
// out the XML parts and the zip; this file maps the model onto its calls.
// libxlsxwriter writes to a path only, so the file goes to a private scratch
// file in the temporary folder and is read back from there.

#include "spreadsheet/xlsx_write.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace kelvaron::spreadsheet::xlsx {

namespace {

// libxlsxwriter converts column pixels with the maximum digit width of its
// default font, 7 pixels, the same as the 97-2003 writer's Arial 10.
constexpr int kDigitWidthPixels = 7;

// Wraps a sheet name in apostrophes and doubles each apostrophe inside it, so Q1's becomes
// 'Q1''s'. The result is always quoted, whatever characters the name has.
std::string quoted(const std::string& sheetName) {
    std::string out = "'";
    for (char c : sheetName) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// Packs the palette colour of index as 0xRRGGBB, the layout libxlsxwriter takes.
lxw_color_t rgbOf(const Workbook& wb, ColorIndex index) {
    const Rgb c = wb.color(index);
    const lxw_color_t rgb = (static_cast<lxw_color_t>(c.r) << 16) |
                            (static_cast<lxw_color_t>(c.g) << 8) | static_cast<lxw_color_t>(c.b);
    // 0 means "unset" to libxlsxwriter; black has a value of its own.
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

std::uint8_t underlineOf(Underline u) {
    switch (u) {
        case Underline::None:
            return LXW_UNDERLINE_NONE;
        case Underline::Single:
            return LXW_UNDERLINE_SINGLE;
        case Underline::Double:
            return LXW_UNDERLINE_DOUBLE;
        case Underline::SingleAccounting:
            return LXW_UNDERLINE_SINGLE_ACCOUNTING;
        case Underline::DoubleAccounting:
            return LXW_UNDERLINE_DOUBLE_ACCOUNTING;
    }
    return LXW_UNDERLINE_NONE;
}

// General sets no alignment at all; a value outside the enumerators falls through to the same
// result.
std::uint8_t horizontalOf(HAlign a) {
    switch (a) {
        case HAlign::General:
            return LXW_ALIGN_NONE;
        case HAlign::Left:
            return LXW_ALIGN_LEFT;
        case HAlign::Center:
            return LXW_ALIGN_CENTER;
        case HAlign::Right:
            return LXW_ALIGN_RIGHT;
        case HAlign::Fill:
            return LXW_ALIGN_FILL;
        case HAlign::Justify:
            return LXW_ALIGN_JUSTIFY;
        case HAlign::CenterAcross:
            return LXW_ALIGN_CENTER_ACROSS;
        case HAlign::Distributed:
            return LXW_ALIGN_DISTRIBUTED;
    }
    return LXW_ALIGN_NONE;
}

std::uint8_t verticalOf(VAlign a) {
    switch (a) {
        case VAlign::Top:
            return LXW_ALIGN_VERTICAL_TOP;
        case VAlign::Center:
            return LXW_ALIGN_VERTICAL_CENTER;
        case VAlign::Bottom:
            return LXW_ALIGN_VERTICAL_BOTTOM;
        case VAlign::Justify:
            return LXW_ALIGN_VERTICAL_JUSTIFY;
        case VAlign::Distributed:
            return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    }
    return LXW_ALIGN_VERTICAL_BOTTOM;
}

// The stored rotation (0-90 up, 91-180 down, 255 stacked) as degrees for
// libxlsxwriter (-90 to 90, or 270 for stacked letters).
std::int16_t rotationOf(std::uint8_t stored) {
    // For example a stored 135 becomes -45 degrees. Stored values from 181 to 254 give 0, no
    // rotation.
    if (stored == 255) return 270;
    if (stored > 90 && stored <= 180) return static_cast<std::int16_t>(90 - stored);
    return stored <= 90 ? static_cast<std::int16_t>(stored) : 0;
}

// Pixels of a stored column width (1/256 of a character), as the sheet shows it.
double columnPixels(int width256) {
    // A stored 2048 (8 characters) gives floor((2048 + 18) / 256 * 7) = floor(56.49) = 56 pixels.
    return std::floor((width256 + std::floor(128.0 / kDigitWidthPixels)) / 256.0 *
                      kDigitWidthPixels);
}

// The rows a Print_Titles name repeats, or its columns, from its text
// ("'Team roster'!$A$2:$IV$11", "Sheet1!$2:$11", "Sheet1!$A:$B,Sheet1!$1:$1").
struct Titles {
    // Each pair is the first and last 0-based row or column, inclusive; nullopt where the name
    // repeats none.
    std::optional<std::pair<int, int>> rows, columns;
};

// Reads an optional $ and then digits starting at i, and leaves i after the last digit read. The
// loop stops once the value reaches 1,000,000, so any digits after that stay unread. Returns
// nullopt when no digit follows.
std::optional<int> numberAt(const std::string& s, std::size_t& i) {
    if (i < s.size() && s[i] == '$') ++i;
    const std::size_t start = i;
    int n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < 1'000'000)
        n = n * 10 + (s[i++] - '0');
    if (i == start) return std::nullopt;
    return n;
}

// The parts of a name's formula between commas outside quoted sheet names
// ("'A, B'!$A$1:$B$2,'A, B'!$D$1" has two).
std::vector<std::string> formulaParts(const std::string& formula) {
    // Each apostrophe flips the quoted state, so a doubled apostrophe inside a quoted name flips
    // twice and stays quoted. An empty formula gives one empty part.
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (char c : formula) {
        if (c == '\'') quoted = !quoted;
        if (c == ',' && !quoted)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

Titles titlesOf(const std::string& formula) {
    Titles titles;
    for (std::string part : formulaParts(formula)) {
        // Drops everything up to the last '!', which removes the sheet prefix.
        const std::size_t bang = part.rfind('!');
        if (bang != std::string::npos) part.erase(0, bang + 1);
        try {
            // A block of whole columns repeats its columns; any other block
            // its rows, as the sheet is printed (spreadsheet/render_page.h).
            const Range r = parseRangeAddress(part);
            // For example "'Team roster'!$A$2:$IV$11" is not full height, so it repeats rows 1 to
            // 10, 0-based. A block of all rows and all columns counts as rows.
            if (r.firstRow == 0 && r.lastRow == kMaxRows - 1 && r.lastCol < kMaxColumns - 1)
                titles.columns = {r.firstCol, r.lastCol};
            else
                titles.rows = {r.firstRow, r.lastRow};
            continue;
        } catch (const Error&) {
        }
        // Whole rows ("$2:$11") or whole columns ("$A:$B").
        const std::size_t colon = part.find(':');
        if (colon == std::string::npos) continue;
        std::size_t i = 0, j = colon + 1;
        const auto first = numberAt(part, i);
        const auto last = numberAt(part, j);
        // "$2:$11" leaves i at the colon and j at the end, which gives rows {1, 10}. Anything else
        // falls through to the column form.
        if (first && last && i == colon && j == part.size() && *first >= 1 && *last >= *first) {
            titles.rows = {*first - 1, *last - 1};
            continue;
        }
        try {
            auto letters = [](std::string s) {
                if (!s.empty() && s.front() == '$') s.erase(0, 1);
                return columnFromLetters(s);
            };
            // A part whose column letters raise Error leaves titles unchanged. A later part of the
            // same kind replaces an earlier one.
            titles.columns = {letters(part.substr(0, colon)), letters(part.substr(colon + 1))};
        } catch (const Error&) {
        }
    }
    return titles;
}

// A scratch file of libxlsxwriter's, removed with this object.
class ScratchFile {
  public:
    // mkstemp replaces the XXXXXX in path_ in place and creates the file under that name. The
    // descriptor is closed at once, because libxlsxwriter opens the file by its path. An empty
    // path from the non-throwing temp_directory_path falls back to /tmp.
    ScratchFile() {
        std::error_code ignored;
        std::filesystem::path folder = std::filesystem::temp_directory_path(ignored);
        if (folder.empty()) folder = "/tmp";
        path_ = (folder / "kelvaron-xlsx-XXXXXX").string();
        const int fd = ::mkstemp(path_.data());
        if (fd < 0)
            throw Error("Cannot make a scratch file in " + folder.string() + ": " +
                        std::strerror(errno));
        ::close(fd);
    }
    // Removes the file on every exit from writeWorkbook, a throw included; the result of unlink is
    // not checked.
    ~ScratchFile() { ::unlink(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

class Writer {
  public:
    // Zip64 is turned off in the options. A null book_ from workbook_new_opt means the library
    // failed, and is thrown at once.
    Writer(const Workbook& wb, const std::string& path) : wb_(wb) {
        lxw_workbook_options options{};
        options.use_zip64 = LXW_FALSE;
        book_ = workbook_new_opt(path.c_str(), &options);
        if (book_ == nullptr) throw Error("libxlsxwriter cannot start a workbook");
        // The file's Normal style is libxlsxwriter's first format, which has
        // no call of its own: it takes the workbook's Normal font, so that
        // cells never set and the column widths (counted in characters of
        // that font) read as in the 97-2003 file.
        if (lxw_format* normal = STAILQ_FIRST(book_->formats)) {
            format_set_font_name(normal, wb.normalFont().name.c_str());
            // heightTwips / 20 gives points, so 200 twips is a 10-point font.
            format_set_font_size(normal, wb.normalFont().heightTwips / 20.0);
        }
    }
    ~Writer() {
        // Only reached without close() after a failure: the scratch file
        // goes with it, so what libxlsxwriter writes on closing is discarded.
        if (book_ != nullptr) workbook_close(book_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Adds every sheet in model order, so sheet i of the file is model sheet i. That is the
    // numbering that DefinedName::sheetIndex follows in writePageSetup and writeNames. formats_
    // gets one empty slot per style and is filled as cells ask for them. An active sheet index out
    // of range activates the first sheet, and the names that are not built in go last.
    void write() {
        if (wb_.sheets().empty()) throw Error("A workbook needs at least one sheet");
        formats_.assign(wb_.styleCount(), nullptr);
        std::vector<lxw_worksheet*> sheets;
        for (const Sheet& sheet : wb_.sheets()) {
            lxw_worksheet* ws = workbook_add_worksheet(book_, sheet.name().c_str());
            // workbook_add_worksheet returns null for a name it refuses, and that stops the write.
            if (ws == nullptr) throw Error("The sheet name cannot be written: " + sheet.name());
            sheets.push_back(ws);
        }
        for (std::size_t i = 0; i < sheets.size(); ++i)
            writeSheet(wb_.sheets()[i], static_cast<int>(i), sheets[i]);
        const int active = wb_.activeSheet >= 0 && wb_.activeSheet < static_cast<int>(sheets.size())
                               ? wb_.activeSheet
                               : 0;
        worksheet_activate(sheets[static_cast<std::size_t>(active)]);
        writeNames();
    }

    // book_ is cleared before closing, so the destructor never closes the book a second time, even
    // when this throws.
    void close(const std::string& path) {
        lxw_workbook* book = book_;
        book_ = nullptr;
        const lxw_error error = workbook_close(book);
        if (error != LXW_NO_ERROR) throw Error("Cannot write " + path + ": " + lxw_strerror(error));
    }

  private:
    // Turns a libxlsxwriter error code into Error; what says which part failed.
    static void check(lxw_error error, const std::string& what) {
        if (error != LXW_NO_ERROR) throw Error(what + ": " + lxw_strerror(error));
    }

    // Builds the libxlsxwriter format of a style the first time it is asked for and caches it in
    // formats_. Each style used gets one format and unused styles get none. formats_.at throws
    // std::out_of_range for an id beyond styleCount. Font name and size are always set; the other
    // attributes are set only when they differ from the plain defaults.
    lxw_format* format(StyleId id) {
        lxw_format*& f = formats_.at(id);
        if (f != nullptr) return f;
        const Style& s = wb_.style(id);
        f = workbook_add_format(book_);
        if (f == nullptr) throw Error("libxlsxwriter cannot make a cell format");
        format_set_font_name(f, s.font.name.c_str());
        format_set_font_size(f, s.font.heightTwips / 20.0);
        if (s.font.bold()) format_set_bold(f);
        if (s.font.italic) format_set_italic(f);
        if (s.font.strikeout) format_set_font_strikeout(f);
        if (s.font.underline != Underline::None)
            format_set_underline(f, underlineOf(s.font.underline));
        if (s.font.escapement == 1) format_set_font_script(f, LXW_FONT_SUPERSCRIPT);
        if (s.font.escapement == 2) format_set_font_script(f, LXW_FONT_SUBSCRIPT);
        if (s.font.color != kColorAutomatic) format_set_font_color(f, rgbOf(wb_, s.font.color));
        if (s.font.family != 0) format_set_font_family(f, s.font.family);
        if (s.font.charset != 0) format_set_font_charset(f, s.font.charset);

        // Built-in formats numbered up to 49 go by their index; any other format goes by its text.
        if (const auto builtin = builtinFormatId(s.numberFormat); builtin && *builtin <= 49)
            format_set_num_format_index(f, static_cast<std::uint8_t>(*builtin));
        else
            format_set_num_format(f, s.numberFormat.c_str());

        if (s.horizontal != HAlign::General) format_set_align(f, horizontalOf(s.horizontal));
        // Bottom is the default vertical alignment, so it is left unset.
        if (s.vertical != VAlign::Bottom) format_set_align(f, verticalOf(s.vertical));
        if (s.wrap) format_set_text_wrap(f);
        if (s.indent != 0) format_set_indent(f, s.indent);
        if (s.rotation != 0) format_set_rotation(f, rotationOf(s.rotation));
        if (s.shrinkToFit) format_set_shrink(f);

        // Sets the style and colour of one side, passing the line style's numeric value. A side
        // without a line is left alone.
        auto border = [&](const BorderLine& line, auto setStyle, auto setColor) {
            if (line.style == LineStyle::None) return;
            setStyle(f, static_cast<std::uint8_t>(line.style));
            setColor(f, rgbOf(wb_, line.color));
        };
        border(s.borders.left, format_set_left, format_set_left_color);
        border(s.borders.right, format_set_right, format_set_right_color);
        border(s.borders.top, format_set_top, format_set_top_color);
        border(s.borders.bottom, format_set_bottom, format_set_bottom_color);

        // Pattern 0 means no fill. Pattern 1 gets only the foreground colour; other patterns get
        // both colours.
        if (s.fill.pattern != 0) {
            format_set_pattern(f, s.fill.pattern);
            format_set_fg_color(f, rgbOf(wb_, s.fill.foreground));
            if (s.fill.pattern != 1) format_set_bg_color(f, rgbOf(wb_, s.fill.background));
        }
        if (!s.locked) format_set_unlocked(f);
        if (s.hidden) format_set_hidden(f);
        return f;
    }

    // Formulas are written with a leading "=" together with their cached result. Text and error
    // results go in as text; any other kind goes through the numeric call with v.number.
    void writeCell(lxw_worksheet* ws, int row, int col, const Cell& cell) {
        lxw_format* f = format(cell.style);
        const auto r = static_cast<lxw_row_t>(row);
        const auto c = static_cast<lxw_col_t>(col);
        const std::string where = "Cannot write cell " + cellAddress({row, col});
        const Value& v = cell.value;
        if (cell.isFormula()) {
            const std::string formula = "=" + cell.formula;
            if (v.kind == Value::Kind::Text)
                check(worksheet_write_formula_str(ws, r, c, formula.c_str(), f, v.text.c_str()),
                      where);
            else if (v.kind == Value::Kind::Error)
                check(worksheet_write_formula_str(ws, r, c, formula.c_str(), f,
                                                  errorText(v.error).c_str()),
                      where);
            else
                check(worksheet_write_formula_num(ws, r, c, formula.c_str(), f, v.number), where);
            return;
        }
        switch (v.kind) {
            case Value::Kind::Empty:
                check(worksheet_write_blank(ws, r, c, f), where);
                break;
            case Value::Kind::Number:
                check(worksheet_write_number(ws, r, c, v.number, f), where);
                break;
            case Value::Kind::Text:
                // Empty text is written as a blank, which keeps the cell's format without storing
                // a string.
                if (v.text.empty())
                    check(worksheet_write_blank(ws, r, c, f), where);
                else
                    check(worksheet_write_string(ws, r, c, v.text.c_str(), f), where);
                break;
            case Value::Kind::Boolean:
                check(worksheet_write_boolean(ws, r, c, v.boolean() ? 1 : 0, f), where);
                break;
            case Value::Kind::Error: {
                // An error constant is the formula of that error.
                const std::string text = errorText(v.error);
                check(worksheet_write_formula_str(ws, r, c, ("=" + text).c_str(), f, text.c_str()),
                      where);
                break;
            }
        }
    }

    void writeSheet(const Sheet& sheet, int index, lxw_worksheet* ws) {
        // The default row height goes in points (twips / 20). LXW_FALSE leaves rows without data
        // visible.
        worksheet_set_default_row(ws, sheet.defaultRowHeightTwips / 20.0, LXW_FALSE);

        // Columns: widths in pixels as the sheet shows them, hidden ones and
        // column styles. Columns without a width of their own keep the
        // format's standard width (8 characters, 64 pixels) unless the sheet
        // has another standard width.
        const int standardPixels =
            sheet.defaultColumnWidth == 8
                ? 0
                : static_cast<int>((sheet.defaultColumnWidth * kDigitWidthPixels + 5 + 7) / 8 * 8);
        // Runs of neighbouring columns that look the same go in one entry.
        auto written = [&](int c) {
            // A column needs an entry when it has a width, style or hidden flag of its own. A
            // nonzero standardPixels makes every column need one.
            const ColumnInfo& info = sheet.column(c);
            return info.width != 0 || info.style || info.hidden || standardPixels != 0;
        };
        auto same = [&](int a, int b) {
            const ColumnInfo& x = sheet.column(a);
            const ColumnInfo& y = sheet.column(b);
            return x.width == y.width && x.style == y.style && x.hidden == y.hidden;
        };
        // Columns are scanned as runs. From the first column c that needs an entry, last grows
        // while the next column has the same width, style and hidden flag as c; one entry then
        // covers c to last. For example B, C and D with one width and style become the single
        // entry B:D.
        for (int c = 0; c < kMaxColumns;) {
            if (!written(c)) {
                ++c;
                continue;
            }
            int last = c;
            while (last + 1 < kMaxColumns && same(c, last + 1)) ++last;
            const ColumnInfo& info = sheet.column(c);
            // A pixel count of 0 means no width of its own and the format's standard width. Such a
            // column is written at libxlsxwriter's default width and carries only its style and
            // hidden flag.
            const double pixels = info.width != 0 ? columnPixels(info.width) : standardPixels;
            lxw_row_col_options options{};
            options.hidden = info.hidden ? LXW_TRUE : LXW_FALSE;
            lxw_format* f = info.style ? format(*info.style) : nullptr;
            const auto first = static_cast<lxw_col_t>(c);
            const auto end = static_cast<lxw_col_t>(last);
            const std::string what = "Cannot write column " + columnLetters(c);
            if (pixels > 0)
                check(worksheet_set_column_pixels_opt(
                          ws, first, end, static_cast<std::uint32_t>(pixels), f, &options),
                      what);
            else
                check(worksheet_set_column_opt(ws, first, end, LXW_DEF_COL_WIDTH, f, &options),
                      what);
            c = last + 1;
        }

        // Only rows with a custom height, a hidden flag or a style are written. A hidden or styled
        // row without a custom height takes the sheet's default height.
        for (const auto& [row, info] : sheet.rowInfos()) {
            if (!info.customHeight && !info.hidden && !info.style) continue;
            const double height =
                (info.customHeight ? info.heightTwips : sheet.defaultRowHeightTwips) / 20.0;
            lxw_row_col_options options{};
            options.hidden = info.hidden ? LXW_TRUE : LXW_FALSE;
            check(worksheet_set_row_opt(ws, static_cast<lxw_row_t>(row), height,
                                        info.style ? format(*info.style) : nullptr, &options),
                  "Cannot write row " + std::to_string(row + 1));
        }

        // Merged blocks first: libxlsxwriter fills them with blanks, which
        // the cells written next replace.
        for (const Range& m : sheet.merges)
            check(worksheet_merge_range(ws, static_cast<lxw_row_t>(m.firstRow),
                                        static_cast<lxw_col_t>(m.firstCol),
                                        static_cast<lxw_row_t>(m.lastRow),
                                        static_cast<lxw_col_t>(m.lastCol), "", nullptr),
                  "Cannot merge " + rangeAddress(m));
        sheet.forEachCell(
            [&](int row, int col, const Cell& cell) { writeCell(ws, row, col, cell); });

        writePageSetup(sheet, index, ws);

        // The on-screen and printed gridline settings pick one of libxlsxwriter's four modes:
        // both, screen only, print only or none.
        worksheet_gridlines(ws, sheet.showGridlines
                                    ? (sheet.pageSetup.printGridlines ? LXW_SHOW_ALL_GRIDLINES
                                                                      : LXW_SHOW_SCREEN_GRIDLINES)
                                    : (sheet.pageSetup.printGridlines ? LXW_SHOW_PRINT_GRIDLINES
                                                                      : LXW_HIDE_ALL_GRIDLINES));
        if (sheet.zoomPercent != 100) worksheet_set_zoom(ws, sheet.zoomPercent);
        if (sheet.selected) worksheet_select(ws);
        // The selection, with the active cell at its corner; a selection that
        // does not start at the active cell is written as the active cell.
        const CellRef active = sheet.activeCell;
        // For example with the active cell at B2, a selection B2:D5 is written whole, while a
        // selection C3:D5 is written as just B2.
        Range chosen{active.row, active.col, active.row, active.col};
        if (!sheet.selection.empty() && sheet.selection.front().firstRow == active.row &&
            sheet.selection.front().firstCol == active.col)
            chosen = sheet.selection.front();
        if (!(chosen.isSingleCell() && active.row == 0 && active.col == 0))
            worksheet_set_selection(ws, static_cast<lxw_row_t>(chosen.firstRow),
                                    static_cast<lxw_col_t>(chosen.firstCol),
                                    static_cast<lxw_row_t>(chosen.lastRow),
                                    static_cast<lxw_col_t>(chosen.lastCol));
    }

    void writePageSetup(const Sheet& sheet, int index, lxw_worksheet* ws) {
        const PageSetup& p = sheet.pageSetup;
        worksheet_set_paper(ws, static_cast<std::uint8_t>(p.paperSize));
        if (p.landscape)
            worksheet_set_landscape(ws);
        else
            worksheet_set_portrait(ws);
        worksheet_set_margins(ws, p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin);
        lxw_header_footer_options header{};
        header.margin = p.headerMargin;
        check(worksheet_set_header_opt(ws, p.header.c_str(), &header), "Cannot write the header");
        lxw_header_footer_options footer{};
        footer.margin = p.footerMargin;
        check(worksheet_set_footer_opt(ws, p.footer.c_str(), &footer), "Cannot write the footer");
        if (p.centerHorizontally) worksheet_center_horizontally(ws);
        if (p.centerVertically) worksheet_center_vertically(ws);
        // Fit to page takes precedence: a print scale is written only when fitting is off and the
        // scale is not 100.
        if (p.fitToPage)
            worksheet_fit_to_pages(ws, p.fitWidth, p.fitHeight);
        else if (p.scale != 100)
            worksheet_set_print_scale(ws, p.scale);
        if (p.printHeadings) worksheet_print_row_col_headers(ws);

        // Only built-in names scoped to this sheet, by its model index, are written here;
        // writeNames skips them.
        for (const DefinedName& name : wb_.names) {
            if (!name.builtin || name.sheetIndex != index) continue;
            // The print area must be one block. The sheet prefix is dropped. Several blocks or an
            // unreadable address throw Error with the name's formula, and that stops the whole
            // write.
            if (*name.builtin == kBuiltinPrintArea) {
                const std::vector<std::string> parts = formulaParts(name.formula);
                const std::size_t bang = parts.front().rfind('!');
                const std::string target =
                    bang == std::string::npos ? parts.front() : parts.front().substr(bang + 1);
                Range r;
                try {
                    if (parts.size() != 1) throw Error("more than one block");
                    r = parseRangeAddress(target);
                } catch (const Error&) {
                    throw Error("The print area of " + sheet.name() +
                                " is not one block of cells: " + name.formula);
                }
                check(worksheet_print_area(ws, static_cast<lxw_row_t>(r.firstRow),
                                           static_cast<lxw_col_t>(r.firstCol),
                                           static_cast<lxw_row_t>(r.lastRow),
                                           static_cast<lxw_col_t>(r.lastCol)),
                      "Cannot write the print area of " + sheet.name());
            } else if (*name.builtin == kBuiltinPrintTitles) {
                // The rows and columns that titlesOf finds are written independently; a formula
                // naming neither repeats nothing.
                const Titles titles = titlesOf(name.formula);
                if (titles.rows)
                    check(worksheet_repeat_rows(ws, static_cast<lxw_row_t>(titles.rows->first),
                                                static_cast<lxw_row_t>(titles.rows->second)),
                          "Cannot write the rows printed on every page of " + sheet.name());
                if (titles.columns)
                    check(
                        worksheet_repeat_columns(ws, static_cast<lxw_col_t>(titles.columns->first),
                                                 static_cast<lxw_col_t>(titles.columns->second)),
                        "Cannot write the columns printed on every page of " + sheet.name());
            }
        }
    }

    // A name scoped to an existing sheet is written as the quoted sheet name, then "!", then the
    // name. A sheetIndex out of range writes the name workbook-wide. Each formula gets its leading
    // "=" here.
    void writeNames() {
        for (const DefinedName& name : wb_.names) {
            if (name.builtin) continue;  // the print area and titles went with their sheet
            std::string full = name.name;
            if (name.sheetIndex >= 0 && name.sheetIndex < static_cast<int>(wb_.sheets().size()))
                full = quoted(wb_.sheets()[static_cast<std::size_t>(name.sheetIndex)].name()) +
                       "!" + name.name;
            const std::string formula = "=" + name.formula;
            check(workbook_define_name(book_, full.c_str(), formula.c_str()),
                  "Cannot write the name " + name.name);
        }
    }

    // wb_ is a reference, so the workbook must outlive the Writer. formats_ holds one slot per
    // StyleId, null until format() builds it.
    const Workbook& wb_;
    lxw_workbook* book_ = nullptr;
    std::vector<lxw_format*> formats_;
};

}  // namespace

// Writes into a scratch file and returns its bytes. Any Error from writing, closing or reading
// propagates, and the scratch file is removed on every path.
std::vector<std::uint8_t> writeWorkbook(const Workbook& workbook) {
    const ScratchFile scratch;
    {
        // The enclosing block ends the Writer, with its book already closed, before the file is
        // read.
        Writer writer(workbook, scratch.path());
        writer.write();
        writer.close(scratch.path());
    }
    // in is declared after scratch, so the stream closes before the file is unlinked.
    std::ifstream in(scratch.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // An empty result counts as a failure, as does a bad stream.
    if (in.bad() || bytes.empty())
        throw Error("Cannot read back the workbook written to " + scratch.path());
    return bytes;
}

}  // namespace kelvaron::spreadsheet::xlsx
