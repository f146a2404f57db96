// Writes the model as a BIFF8 workbook stream inside a compound file: one
// function per record, in the order the 97-2003 format lays them out.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "spreadsheet/biff8.h"
#include "spreadsheet/biff8_io.h"
#include "spreadsheet/biff8_name_tokens.h"
#include "spreadsheet/biff8_record_out.h"
#include "spreadsheet/biff8_style_table.h"
#include "spreadsheet/compound_file.h"
#include "spreadsheet/formula.h"

namespace kelvaron::spreadsheet::biff8 {
namespace {
using namespace detail;

constexpr std::size_t kMaxMergesPerRecord = 1027;
constexpr int kRowsPerBlock = 32;

std::string sheetCellName(const Sheet& sheet, int row, int col) {
    return quoteSheetName(sheet.name()) + "!" + cellAddress({row, col});
}

// Checks a sheet name the way the file format and spreadsheet programs need it.
void checkSheetName(const std::string& name, const std::u16string& wide) {
    if (wide.empty()) throw Error("A sheet needs a name");
    if (wide.size() > 31) throw Error("Sheet name longer than 31 characters: " + name);
    if (name.find_first_of(":\\/?*[]") != std::string::npos || name.front() == '\'' ||
        name.back() == '\'')
        throw Error("Sheet name with a character a sheet name cannot hold: " + name);
}

// RK form of a number when it can be stored exactly in 30 bits.
std::optional<std::uint32_t> rkValue(double v) {
    if (v == 0 && std::signbit(v)) return std::nullopt;
    if (std::isfinite(v) && v == std::floor(v) && v >= -536870912.0 && v <= 536870911.0)
        return (static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) << 2) | 2u;
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    if ((bits & 0x3FFFFFFFFULL) == 0) return static_cast<std::uint32_t>(bits >> 32);
    return std::nullopt;
}

class Writer {
  public:
    explicit Writer(const Workbook& wb) : wb_(wb) {}

    std::vector<std::uint8_t> run() {
        if (wb_.sheets().empty()) throw Error("A workbook needs at least one sheet");
        prepareSheets();
        styles_.emplace(wb_);
        prepareStrings();
        prepareNames();
        out_.bytes.reserve(estimateSize());
        writeGlobals();
        for (std::size_t i = 0; i < wb_.sheets().size(); ++i) {
            out_.patch32(boundSheetOffsets_[i], static_cast<std::uint32_t>(out_.pos()));
            writeSheet(wb_.sheets()[i], static_cast<int>(i));
        }
        return std::move(out_.bytes);
    }

  private:
    const Workbook& wb_;
    Out out_;
    std::vector<std::u16string> sheetNames_;
    std::vector<std::string> sheetNamesUtf8_;
    bool anyFormula_ = false;
    std::vector<std::size_t> boundSheetOffsets_;
    std::optional<StyleTable> styles_;
    // The shared strings' UTF-16 text, one after the other, and where each is.
    std::u16string sstPool_;
    std::vector<std::pair<std::size_t, std::size_t>> sst_;
    std::u16string_view sstString(std::size_t i) const {
        return std::u16string_view(sstPool_).substr(sst_[i].first, sst_[i].second);
    }
    std::unordered_map<std::string_view, std::uint32_t> sstIndex_;
    std::uint32_t sstTotal_ = 0;
    // The SST index of every text cell, in the order the cells are written.
    std::vector<std::uint32_t> cellStrings_;
    std::size_t nextCellString_ = 0;
    std::size_t sstBytes_ = 0;
    struct NameOut {
        const DefinedName* name;
        std::u16string text;
        std::vector<std::uint8_t> rgce;
    };
    std::vector<NameOut> names_;

    std::size_t estimateSize() const {
        std::size_t cells = 0;
        for (const Sheet& s : wb_.sheets()) cells += s.cellCount();
        return 8192 + sstBytes_ + sstBytes_ / 8 + cells * 20 + styles_->cellXfs().size() * 24;
    }

    void prepareSheets() {
        for (const Sheet& s : wb_.sheets()) {
            std::u16string wide = toUtf16(s.name());
            checkSheetName(s.name(), wide);
            for (const std::u16string& other : sheetNames_) {
                auto lower = [](std::u16string t) {
                    for (char16_t& c : t)
                        if (c >= 'A' && c <= 'Z') c = static_cast<char16_t>(c - 'A' + 'a');
                    return t;
                };
                if (lower(other) == lower(wide)) throw Error("Two sheets named " + s.name());
            }
            sheetNames_.push_back(std::move(wide));
            sheetNamesUtf8_.push_back(s.name());
        }
    }

    void prepareStrings() {
        std::size_t total = 0;
        for (const Sheet& s : wb_.sheets()) total += s.cellCount();
        sstIndex_.reserve(total);
        sstPool_.reserve(total * 8);
        cellStrings_.reserve(total);
        for (const Sheet& sheet : wb_.sheets()) {
            sheet.forEachCell([&](int row, int col, const Cell& cell) {
                if (cell.isFormula()) {
                    anyFormula_ = true;
                    // A text result goes in a STRING record; it is bounded like a cell's text.
                    if (cell.value.kind == Value::Kind::Text &&
                        toUtf16(cell.value.text).size() > kMaxCellTextLength)
                        throw Error("Text too long in " + sheetCellName(sheet, row, col) +
                                    ": a cell holds at most 32,767 characters");
                    return;
                }
                if (cell.value.kind != Value::Kind::Text) return;
                ++sstTotal_;
                auto [it, added] = sstIndex_.try_emplace(std::string_view(cell.value.text),
                                                         static_cast<std::uint32_t>(sst_.size()));
                cellStrings_.push_back(it->second);
                if (!added) return;
                std::size_t start = sstPool_.size();
                appendUtf16(cell.value.text, sstPool_);
                std::size_t length = sstPool_.size() - start;
                if (length > kMaxCellTextLength)
                    throw Error("Text too long in " + sheetCellName(sheet, row, col) + ": " +
                                std::to_string(length) +
                                " characters, a cell holds at most 32,767");
                sstBytes_ += 3 + length * 2;
                sst_.emplace_back(start, length);
            });
        }
    }

    void prepareNames() {
        for (const DefinedName& n : wb_.names) {
            NameOut o{&n, {}, {}};
            if (n.builtin)
                o.text = std::u16string(1, static_cast<char16_t>(*n.builtin));
            else
                o.text = toUtf16(n.name);
            if (o.text.empty() || o.text.size() > 255)
                throw Error("Defined name with no or too long a name: " + n.name);
            if (n.sheetIndex >= static_cast<int>(wb_.sheets().size()))
                throw Error("Defined name " + n.name +
                            " belongs to a sheet the workbook does not have");
            o.rgce = definedNameTokens(wb_, n, sheetNamesUtf8_);
            names_.push_back(std::move(o));
        }
    }

    // ---- Workbook globals -------------------------------------------------

    // BOF: beginning of a substream (5 = workbook globals, 0x10 = worksheet).
    void writeBof(std::uint16_t type) {
        std::size_t r = out_.begin(kBof);
        out_.u16(0x0600);  // BIFF8
        out_.u16(type);
        out_.u16(0x0DBB);  // build
        out_.u16(0x07CC);  // year
        out_.u32(0x00000000);
        out_.u32(0x00000006);  // lowest version that can read it
        out_.end(r);
    }

    // EOF: end of a substream.
    void writeEof() { out_.end(out_.begin(kEof)); }

    // A record holding one 16-bit value.
    void writeU16Record(std::uint16_t type, std::uint16_t value) {
        std::size_t r = out_.begin(type);
        out_.u16(value);
        out_.end(r);
    }

    // CODEPAGE: text encoding of the file (1200 = UTF-16).
    void writeCodepage() { writeU16Record(kCodepage, 1200); }

    // WINDOW1: position of the workbook window, the active tab and tab bar.
    void writeWindow1() {
        std::size_t r = out_.begin(kWindow1);
        out_.u16(0x0168);
        out_.u16(0x001E);
        out_.u16(0x3A5C);
        out_.u16(0x2328);
        out_.u16(0x0038);  // horizontal and vertical scroll bars, tabs shown
        int active = std::clamp(wb_.activeSheet, 0, static_cast<int>(wb_.sheets().size()) - 1);
        out_.u16(static_cast<std::uint16_t>(active));
        out_.u16(0);  // first visible tab
        std::uint16_t selected = 0;
        for (const Sheet& s : wb_.sheets()) selected += s.selected ? 1 : 0;
        out_.u16(std::max<std::uint16_t>(selected, 1));
        out_.u16(0x0258);  // tab bar width ratio
        out_.end(r);
    }

    // DATE1904: 0 = dates count from 1900.
    void writeDate1904() { writeU16Record(kDate1904, 0); }

    // PRECISION: 1 = calculate with full precision.
    void writePrecision() { writeU16Record(kPrecision, 1); }

    // BOOKBOOL: 0 = save external link values.
    void writeBookBool() { writeU16Record(kBookBool, 0); }

    // FONT: one entry of the font table.
    void writeFont(const std::vector<std::uint8_t>& data) {
        std::size_t r = out_.begin(kFont);
        out_.raw(data);
        out_.end(r);
    }

    // FORMAT: a custom number format code and its id.
    void writeFormat(std::uint16_t id, const std::u16string& code) {
        std::size_t r = out_.begin(kFormat);
        out_.u16(id);
        out_.unicode(code, 2);
        out_.end(r);
    }

    // XF: one extended format (a style XF or a cell XF).
    void writeXf(const std::vector<std::uint8_t>& data) {
        std::size_t r = out_.begin(kXf);
        out_.raw(data);
        out_.end(r);
    }

    // STYLE: the built-in Normal style, on style XF 0.
    void writeStyle() {
        std::size_t r = out_.begin(kStyle);
        out_.u16(0x8000);  // built-in, XF 0
        out_.u8(0);        // Normal
        out_.u8(0xFF);
        out_.end(r);
    }

    // PALETTE: the 56 replaceable colours (indexes 8 to 63).
    void writePalette() {
        std::size_t r = out_.begin(kPalette);
        out_.u16(56);
        for (const Rgb& c : wb_.palette) {
            out_.u8(c.r);
            out_.u8(c.g);
            out_.u8(c.b);
            out_.u8(0);
        }
        out_.end(r);
    }

    // BOUNDSHEET: a sheet's name and where its substream starts (patched later).
    void writeBoundSheet(const std::u16string& name) {
        std::size_t r = out_.begin(kBoundSheet);
        boundSheetOffsets_.push_back(out_.pos());
        out_.u32(0);
        out_.u8(0);  // visible
        out_.u8(0);  // worksheet
        out_.unicode(name, 1);
        out_.end(r);
    }

    // SUPBOOK: the supporting book that stands for this workbook's own sheets.
    void writeSupBookInternal() {
        std::size_t r = out_.begin(kSupBook);
        out_.u16(static_cast<std::uint16_t>(wb_.sheets().size()));
        out_.u16(0x0401);
        out_.end(r);
    }

    // EXTERNSHEET: one reference per sheet, so a 3-D reference's index is its sheet.
    void writeExternSheet() {
        std::size_t r = out_.begin(kExternSheet);
        out_.u16(static_cast<std::uint16_t>(wb_.sheets().size()));
        for (std::size_t i = 0; i < wb_.sheets().size(); ++i) {
            out_.u16(0);
            out_.u16(static_cast<std::uint16_t>(i));
            out_.u16(static_cast<std::uint16_t>(i));
        }
        out_.end(r);
    }

    // NAME: a defined name and its formula tokens.
    void writeName(const NameOut& n) {
        std::size_t r = out_.begin(kName);
        out_.u16(static_cast<std::uint16_t>((n.name->hidden ? 0x0001 : 0) |
                                            (n.name->builtin ? 0x0020 : 0)));
        out_.u8(0);  // no shortcut key
        out_.u8(static_cast<std::uint8_t>(n.text.size()));
        out_.u16(static_cast<std::uint16_t>(n.rgce.size()));
        out_.u16(0);
        out_.u16(static_cast<std::uint16_t>(n.name->sheetIndex + 1));
        out_.u32(0);  // menu, description, help and status texts: none
        bool compressed = fitsCompressed(n.text.data(), n.text.size());
        out_.u8(compressed ? 0 : 1);
        out_.chars(n.text.data(), n.text.size(), compressed);
        out_.raw(n.rgce);
        out_.end(r);
    }

    // SST + CONTINUE: the shared strings; then EXTSST, the index to them.
    void writeSstAndExtSst() {
        ContinuedRecord rec(out_, kSst);
        out_.u32(sstTotal_);
        out_.u32(static_cast<std::uint32_t>(sst_.size()));
        std::size_t perBucket = std::max<std::size_t>(8, (sst_.size() + 127) / 128);
        std::vector<std::pair<std::uint32_t, std::uint16_t>> buckets;
        for (std::size_t i = 0; i < sst_.size(); ++i) {
            std::u16string_view text = sstString(i);
            if (i % perBucket == 0) {
                std::size_t need =
                    3 + (text.empty() ? 0 : (fitsCompressed(text.data(), text.size()) ? 1 : 2));
                rec.ensure(need);
                buckets.emplace_back(static_cast<std::uint32_t>(out_.pos()),
                                     static_cast<std::uint16_t>(out_.pos() - rec.recordStart()));
            }
            rec.string(text);
        }
        rec.finish();
        // EXTSST: every perBucket-th string's stream position and offset in its record.
        std::size_t r = out_.begin(kExtSst);
        out_.u16(static_cast<std::uint16_t>(perBucket));
        for (const auto& [streamPos, offset] : buckets) {
            out_.u32(streamPos);
            out_.u16(offset);
            out_.u16(0);
        }
        out_.end(r);
    }

    void writeGlobals() {
        writeBof(0x0005);
        writeCodepage();
        writeWindow1();
        writeDate1904();
        writePrecision();
        writeBookBool();
        std::vector<std::uint8_t> normal = StyleTable::fontData(wb_.normalFont());
        for (int i = 0; i < 4; ++i) writeFont(normal);  // indexes 0-3; there is no index 4
        for (const auto& f : styles_->fontRecords()) writeFont(f);
        for (const auto& [id, code] : styles_->customFormats()) writeFormat(id, code);
        const Style& normalStyle = wb_.style(0);
        std::uint16_t normalFormat = styles_->formatFor(normalStyle.numberFormat);
        for (int i = 0; i < kFirstCellXf; ++i) {
            // Style XF 0 is Normal; 1-14 are the outline level styles Excel expects.
            std::uint16_t font = (i == 1 || i == 2) ? 1 : (i == 3 || i == 4) ? 2 : 0;
            writeXf(StyleTable::xfData(normalStyle, font, normalFormat, true, i == 0 ? 0 : 0xF400));
        }
        for (const auto& xf : styles_->cellXfs()) writeXf(xf);
        writeStyle();
        writePalette();
        for (const std::u16string& name : sheetNames_) writeBoundSheet(name);
        // Formulas and names refer to sheets through EXTERNSHEET: XTI i is sheet i.
        if (!names_.empty() || anyFormula_) {
            writeSupBookInternal();
            writeExternSheet();
            for (const NameOut& n : names_) writeName(n);
        }
        writeSstAndExtSst();
        writeEof();
    }

    // ---- Worksheets --------------------------------------------------------

    // A record holding one 64-bit floating-point value (the margins).
    void writeF64Record(std::uint16_t type, double value) {
        std::size_t r = out_.begin(type);
        out_.f64(value);
        out_.end(r);
    }

    // INDEX: the rows in use and where each row block's DBCELL is (patched later).
    std::size_t writeIndex(int firstRow, int lastRowPlusOne, std::size_t blocks) {
        std::size_t r = out_.begin(kIndex);
        out_.u32(0);
        out_.u32(static_cast<std::uint32_t>(firstRow));
        out_.u32(static_cast<std::uint32_t>(lastRowPlusOne));
        out_.u32(0);  // DEFCOLWIDTH position, patched
        out_.zeros(4 * blocks);
        out_.end(r);
        return r;
    }

    // Calculation settings: CALCMODE automatic, CALCCOUNT, REFMODE A1, ITERATION off, DELTA.
    void writeCalcSettings() {
        writeU16Record(kCalcCount, 100);
        writeU16Record(kCalcMode, 1);
        writeU16Record(kRefMode, 1);
        writeU16Record(kIteration, 0);
        writeF64Record(kDelta, 0.001);
    }

    // HEADER / FOOTER: the page header or footer text (an empty record when none).
    void writeHeaderFooter(std::uint16_t type, const std::string& text, const Sheet& sheet) {
        std::size_t r = out_.begin(type);
        if (!text.empty()) {
            std::u16string wide = toUtf16(text);
            if (wide.size() > 255)
                throw Error("Page header or footer longer than 255 characters on sheet " +
                            sheet.name());
            out_.unicode(wide, 2);
        }
        out_.end(r);
    }

    // SETUP: paper, scale, fit to pages, orientation, header and footer margins.
    void writeSetup(const PageSetup& p) {
        std::size_t r = out_.begin(kSetup);
        out_.u16(p.paperSize);
        out_.u16(p.scale);
        out_.u16(1);  // first page number
        out_.u16(p.fitWidth);
        out_.u16(p.fitHeight);
        out_.u16(p.landscape ? 0x0000 : 0x0002);
        out_.u16(600);
        out_.u16(600);
        out_.f64(p.headerMargin);
        out_.f64(p.footerMargin);
        out_.u16(1);  // copies
        out_.end(r);
    }

    // DEFAULTROWHEIGHT: the height of rows without a ROW record.
    void writeDefaultRowHeight(const Sheet& s) {
        std::size_t r = out_.begin(kDefaultRowHeight);
        out_.u16(s.defaultRowHeightTwips != 255 ? 0x0001 : 0x0000);
        out_.u16(s.defaultRowHeightTwips);
        out_.end(r);
    }

    // COLINFO: width, style and visibility of a run of columns.
    void writeColInfo(const Sheet& s, int first, int last, const ColumnInfo& c) {
        std::size_t r = out_.begin(kColInfo);
        out_.u16(static_cast<std::uint16_t>(first));
        out_.u16(static_cast<std::uint16_t>(last));
        out_.u16(c.width != 0 ? c.width : static_cast<std::uint16_t>(s.defaultColumnWidth * 256));
        out_.u16(c.style ? styles_->xfOf(*c.style) : kFirstCellXf);
        out_.u16(
            static_cast<std::uint16_t>((c.hidden ? 0x0001 : 0) | (c.customWidth ? 0x0002 : 0)));
        out_.u16(0);
        out_.end(r);
    }

    // DIMENSIONS: first used row and column, last used row and column PLUS ONE.
    void writeDimensions(int firstRow, int lastRowPlusOne, int firstCol, int lastColPlusOne) {
        std::size_t r = out_.begin(kDimensions);
        out_.u32(static_cast<std::uint32_t>(firstRow));
        out_.u32(static_cast<std::uint32_t>(lastRowPlusOne));
        out_.u16(static_cast<std::uint16_t>(firstCol));
        out_.u16(static_cast<std::uint16_t>(lastColPlusOne));
        out_.u16(0);
        out_.end(r);
    }

    // ROW: a row's height, visibility, default style and the columns it uses.
    void writeRow(const Sheet& s, int row, int firstCol, int lastColPlusOne, const RowInfo* info) {
        std::size_t r = out_.begin(kRow);
        out_.u16(static_cast<std::uint16_t>(row));
        out_.u16(static_cast<std::uint16_t>(firstCol));
        out_.u16(static_cast<std::uint16_t>(lastColPlusOne));
        bool custom = info && info->customHeight;
        out_.u16(static_cast<std::uint16_t>((custom ? info->heightTwips : s.defaultRowHeightTwips) &
                                            0x7FFF));
        out_.u16(0);
        out_.u16(0);
        std::uint16_t flags = 0x0100;
        if (info && info->hidden) flags |= 0x0020;
        if (custom) flags |= 0x0040;
        if (info && info->style) flags |= 0x0080;
        out_.u16(flags);
        out_.u16(info && info->style ? styles_->xfOf(*info->style) : kFirstCellXf);
        out_.end(r);
    }

    // BLANK: a cell with only a style.
    void writeBlank(int row, int col, std::uint16_t xf) {
        std::size_t r = out_.begin(kBlank);
        out_.u16(static_cast<std::uint16_t>(row));
        out_.u16(static_cast<std::uint16_t>(col));
        out_.u16(xf);
        out_.end(r);
    }

    // MULBLANK: a run of adjacent blank cells of one row.
    void writeMulBlank(int row, int firstCol, const std::vector<std::uint16_t>& xfs) {
        std::size_t r = out_.begin(kMulBlank);
        out_.u16(static_cast<std::uint16_t>(row));
        out_.u16(static_cast<std::uint16_t>(firstCol));
        for (std::uint16_t xf : xfs) out_.u16(xf);
        out_.u16(static_cast<std::uint16_t>(firstCol + xfs.size() - 1));
        out_.end(r);
    }

    // RK: a number stored in 30 bits; NUMBER: any other number.
    void writeNumber(int row, int col, std::uint16_t xf, double value) {
        auto rk = rkValue(value);
        std::size_t r = out_.begin(rk ? kRk : kNumber);
        out_.u16(static_cast<std::uint16_t>(row));
        out_.u16(static_cast<std::uint16_t>(col));
        out_.u16(xf);
        if (rk)
            out_.u32(*rk);
        else
            out_.f64(value);
        out_.end(r);
    }

    // LABELSST: a text cell, as an index into the shared strings.
    void writeLabelSst(int row, int col, std::uint16_t xf, std::uint32_t index) {
        std::size_t r = out_.begin(kLabelSst);
        out_.u16(static_cast<std::uint16_t>(row));
        out_.u16(static_cast<std::uint16_t>(col));
        out_.u16(xf);
        out_.u32(index);
        out_.end(r);
    }

    // BOOLERR: a boolean or error cell.
    void writeBoolErr(int row, int col, std::uint16_t xf, std::uint8_t value, bool isError) {
        std::size_t r = out_.begin(kBoolErr);
        out_.u16(static_cast<std::uint16_t>(row));
        out_.u16(static_cast<std::uint16_t>(col));
        out_.u16(xf);
        out_.u8(value);
        out_.u8(isError ? 1 : 0);
        out_.end(r);
    }

    // FORMULA: a formula's tokens and its cached result; a text result
    // follows in a STRING record.
    void writeFormula(const Sheet& sheet, int row, int col, const Cell& cell) {
        std::vector<std::uint8_t> rgce;
        try {
            rgce = formula::compile(cell.formula, row, col, sheetNamesUtf8_);
        } catch (const Error& e) {
            throw Error("Cannot write the formula in " + sheetCellName(sheet, row, col) +
                        " (=" + cell.formula + "): " + e.what());
        }
        if (rgce.size() > kMaxRecordData - 22)
            throw Error("Formula too long in " + sheetCellName(sheet, row, col));
        std::size_t r = out_.begin(kFormula);
        out_.u16(static_cast<std::uint16_t>(row));
        out_.u16(static_cast<std::uint16_t>(col));
        out_.u16(styles_->xfOf(cell.style));
        const Value& v = cell.value;
        auto special = [&](std::uint8_t type, std::uint8_t value) {
            out_.u8(type);
            out_.u8(0);
            out_.u8(value);
            out_.u8(0);
            out_.u8(0);
            out_.u8(0);
            out_.u16(0xFFFF);
        };
        switch (v.kind) {
            case Value::Kind::Number:
                out_.f64(v.number);
                break;
            case Value::Kind::Text:
                special(0, 0);
                break;
            case Value::Kind::Boolean:
                special(1, v.boolean() ? 1 : 0);
                break;
            case Value::Kind::Error:
                special(2, static_cast<std::uint8_t>(v.error));
                break;
            case Value::Kind::Empty:
                special(3, 0);
                break;
        }
        out_.u16(0);  // flags
        out_.u32(0);
        out_.u16(static_cast<std::uint16_t>(rgce.size()));
        out_.raw(rgce);
        out_.end(r);
        if (v.kind == Value::Kind::Text) writeString(toUtf16(v.text));
    }

    // STRING: the text result of the formula before it.
    void writeString(const std::u16string& text) {
        ContinuedRecord rec(out_, kString);
        rec.string(text);
        rec.finish();
    }

    // DBCELL: where the ROW records and each row's first cell of a row block are.
    void writeDbCell(std::size_t firstRowRecord, const std::vector<std::size_t>& cellStarts) {
        std::size_t dbcell = out_.pos();
        std::size_t r = out_.begin(kDbCell);
        out_.u32(static_cast<std::uint32_t>(dbcell - firstRowRecord));
        std::size_t previous = firstRowRecord + 20;  // start of the second ROW record
        for (std::size_t start : cellStarts) {
            out_.u16(static_cast<std::uint16_t>(start - previous));
            previous = start;
        }
        out_.end(r);
    }

    void writeCells(const Sheet& sheet, int row) {
        const Sheet::RowCells* rc = sheet.rowCells(row);
        if (!rc) return;
        const auto& cells = rc->cells;
        const std::size_t n = cells.size();
        std::vector<std::uint16_t> blanks;
        for (std::size_t i = 0; i < n; ++i) {
            const int col = cells[i].col;
            const Cell& cell = cells[i].cell;
            std::uint16_t xf = styles_->xfOf(cell.style);
            if (!cell.isFormula() && cell.value.isEmpty()) {
                // Blank cells side by side make one MULBLANK record.
                const int first = col;
                blanks.clear();
                while (i < n && cells[i].col == first + static_cast<int>(blanks.size()) &&
                       !cells[i].cell.isFormula() && cells[i].cell.value.isEmpty())
                    blanks.push_back(styles_->xfOf(cells[i++].cell.style));
                --i;
                if (blanks.size() == 1)
                    writeBlank(row, first, blanks[0]);
                else
                    writeMulBlank(row, first, blanks);
                continue;
            }
            if (cell.isFormula()) {
                writeFormula(sheet, row, col, cell);
                continue;
            }
            switch (cell.value.kind) {
                case Value::Kind::Number:
                    writeNumber(row, col, xf, cell.value.number);
                    break;
                case Value::Kind::Text:
                    writeLabelSst(row, col, xf, cellStrings_[nextCellString_++]);
                    break;
                case Value::Kind::Boolean:
                    writeBoolErr(row, col, xf, cell.value.boolean() ? 1 : 0, false);
                    break;
                case Value::Kind::Error:
                    writeBoolErr(row, col, xf, static_cast<std::uint8_t>(cell.value.error), true);
                    break;
                case Value::Kind::Empty:
                    break;
            }
        }
    }

    // WINDOW2: gridlines, headings, selected tab and zoom of the sheet window.
    void writeWindow2(const Sheet& s, bool active) {
        std::size_t r = out_.begin(kWindow2);
        std::uint16_t flags =
            0x0004 | 0x0010 | 0x0020 | 0x0080;  // headings, zeros, default colour, outline
        if (s.showGridlines) flags |= 0x0002;
        if (s.selected || active) flags |= 0x0200;
        if (active) flags |= 0x0400;
        out_.u16(flags);
        out_.u16(0);
        out_.u16(0);
        out_.u16(64);  // gridline colour
        out_.u16(0);
        out_.u16(0);                                         // page break preview zoom: default
        out_.u16(s.zoomPercent == 100 ? 0 : s.zoomPercent);  // normal view zoom
        out_.u32(0);
        out_.end(r);
    }

    // SCL: the zoom as a fraction, written when it is not 100 %.
    void writeScl(std::uint16_t zoom) {
        std::size_t r = out_.begin(kScl);
        out_.u16(zoom);
        out_.u16(100);
        out_.end(r);
    }

    // SELECTION: the active cell and the selected ranges.
    void writeSelection(const Sheet& s) {
        std::vector<Range> ranges;
        for (const Range& range : s.selection)
            if (range.firstRow >= 0 && range.lastRow < kMaxRows && range.firstCol >= 0 &&
                range.lastCol < kMaxColumns && range.firstRow <= range.lastRow &&
                range.firstCol <= range.lastCol)
                ranges.push_back(range);
        CellRef active = s.activeCell;
        active.row = std::clamp(active.row, 0, kMaxRows - 1);
        active.col = std::clamp(active.col, 0, kMaxColumns - 1);
        if (ranges.empty()) ranges.push_back(Range{active.row, active.col, active.row, active.col});
        if (ranges.size() > 1300) ranges.resize(1300);
        std::uint16_t activeRef = 0;
        for (std::size_t i = 0; i < ranges.size(); ++i)
            if (ranges[i].contains(active.row, active.col)) {
                activeRef = static_cast<std::uint16_t>(i);
                break;
            }
        std::size_t r = out_.begin(kSelection);
        out_.u8(3);
        out_.u16(static_cast<std::uint16_t>(active.row));
        out_.u16(static_cast<std::uint16_t>(active.col));
        out_.u16(activeRef);
        out_.u16(static_cast<std::uint16_t>(ranges.size()));
        for (const Range& range : ranges) {
            out_.u16(static_cast<std::uint16_t>(range.firstRow));
            out_.u16(static_cast<std::uint16_t>(range.lastRow));
            out_.u8(static_cast<std::uint8_t>(range.firstCol));
            out_.u8(static_cast<std::uint8_t>(range.lastCol));
        }
        out_.end(r);
    }

    // MERGEDCELLS: merged blocks, at most 1,027 a record; one-cell blocks are left out.
    void writeMergedCells(const Sheet& s) {
        std::vector<Range> merges;
        for (const Range& m : s.merges)
            if (!m.isSingleCell() && m.firstRow >= 0 && m.firstCol >= 0 && m.lastRow < kMaxRows &&
                m.lastCol < kMaxColumns && m.firstRow <= m.lastRow && m.firstCol <= m.lastCol)
                merges.push_back(m);
        for (std::size_t start = 0; start < merges.size(); start += kMaxMergesPerRecord) {
            std::size_t count = std::min(kMaxMergesPerRecord, merges.size() - start);
            std::size_t r = out_.begin(kMergedCells);
            out_.u16(static_cast<std::uint16_t>(count));
            for (std::size_t i = start; i < start + count; ++i) {
                out_.u16(static_cast<std::uint16_t>(merges[i].firstRow));
                out_.u16(static_cast<std::uint16_t>(merges[i].lastRow));
                out_.u16(static_cast<std::uint16_t>(merges[i].firstCol));
                out_.u16(static_cast<std::uint16_t>(merges[i].lastCol));
            }
            out_.end(r);
        }
    }

    void writeSheet(const Sheet& sheet, int index) {
        // The rows that get a ROW record: rows with cells or formatting of their own.
        std::vector<int> rows;
        int firstRow = kMaxRows, lastRow = -1, firstCol = kMaxColumns, lastCol = -1;
        std::vector<std::pair<int, int>> rowSpan;  // first and last+1 column of each row's cells
        {
            auto infoIt = sheet.rowInfos().begin();
            const auto infoEnd = sheet.rowInfos().end();
            for (int r = 0; r < sheet.rowSlotCount() || infoIt != infoEnd;) {
                int next = r < sheet.rowSlotCount() ? r : kMaxRows;
                if (infoIt != infoEnd && infoIt->first < next) next = infoIt->first;
                if (next >= kMaxRows) break;
                int c1 = -1, c2 = -1;
                if (const Sheet::RowCells* rc = sheet.rowCells(next); rc && !rc->cells.empty()) {
                    c1 = rc->cells.front().col;
                    c2 = rc->cells.back().col;
                }
                bool hasInfo = infoIt != infoEnd && infoIt->first == next;
                if (c1 >= 0 || hasInfo) {
                    rows.push_back(next);
                    rowSpan.emplace_back(c1 < 0 ? 0 : c1, c1 < 0 ? 0 : c2 + 1);
                }
                if (c1 >= 0) {
                    firstRow = std::min(firstRow, next);
                    lastRow = std::max(lastRow, next);
                    firstCol = std::min(firstCol, c1);
                    lastCol = std::max(lastCol, c2);
                }
                if (hasInfo) ++infoIt;
                r = next + 1;
            }
        }
        std::size_t blocks = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (i == 0 || rows[i] / kRowsPerBlock != rows[i - 1] / kRowsPerBlock) ++blocks;

        writeBof(0x0010);
        std::size_t indexData =
            writeIndex(rows.empty() ? 0 : rows.front(), rows.empty() ? 0 : rows.back() + 1, blocks);
        writeCalcSettings();
        const PageSetup& p = sheet.pageSetup;
        writeU16Record(kPrintHeaders, p.printHeadings ? 1 : 0);
        writeU16Record(kPrintGridlines, p.printGridlines ? 1 : 0);
        writeU16Record(kGridSet, 1);
        {
            std::size_t r = out_.begin(kGuts);  // GUTS: no outline gutters
            out_.zeros(8);
            out_.end(r);
        }
        writeDefaultRowHeight(sheet);
        writeU16Record(kWsBool, static_cast<std::uint16_t>(0x04C1 | (p.fitToPage ? 0x0100 : 0)));
        writeHeaderFooter(kHeader, p.header, sheet);
        writeHeaderFooter(kFooter, p.footer, sheet);
        writeU16Record(kHCenter, p.centerHorizontally ? 1 : 0);
        writeU16Record(kVCenter, p.centerVertically ? 1 : 0);
        writeF64Record(kLeftMargin, p.leftMargin);
        writeF64Record(kRightMargin, p.rightMargin);
        writeF64Record(kTopMargin, p.topMargin);
        writeF64Record(kBottomMargin, p.bottomMargin);
        writeSetup(p);
        out_.patch32(indexData + 12, static_cast<std::uint32_t>(out_.pos()));
        writeU16Record(kDefColWidth, sheet.defaultColumnWidth);
        const auto& columns = sheet.columns();
        auto isDefault = [](const ColumnInfo& c) {
            return c.width == 0 && !c.style && !c.hidden && !c.customWidth;
        };
        auto same = [](const ColumnInfo& a, const ColumnInfo& b) {
            return a.width == b.width && a.style == b.style && a.hidden == b.hidden &&
                   a.customWidth == b.customWidth;
        };
        for (int c = 0; c < kMaxColumns;) {
            if (isDefault(columns[c])) {
                ++c;
                continue;
            }
            int last = c;
            while (last + 1 < kMaxColumns && same(columns[last + 1], columns[c])) ++last;
            writeColInfo(sheet, c, last, columns[c]);
            c = last + 1;
        }
        if (lastRow < 0)
            writeDimensions(0, 0, 0, 0);
        else
            writeDimensions(firstRow, lastRow + 1, firstCol, lastCol + 1);

        std::size_t block = 0;
        std::vector<std::size_t> cellStarts;
        for (std::size_t i = 0; i < rows.size();) {
            std::size_t end = i;
            while (end < rows.size() && rows[end] / kRowsPerBlock == rows[i] / kRowsPerBlock) ++end;
            std::size_t firstRowRecord = out_.pos();
            for (std::size_t k = i; k < end; ++k)
                writeRow(sheet, rows[k], rowSpan[k].first, rowSpan[k].second,
                         sheet.findRowInfo(rows[k]));
            cellStarts.clear();
            for (std::size_t k = i; k < end; ++k) {
                cellStarts.push_back(out_.pos());
                writeCells(sheet, rows[k]);
            }
            out_.patch32(indexData + 16 + 4 * block++, static_cast<std::uint32_t>(out_.pos()));
            writeDbCell(firstRowRecord, cellStarts);
            i = end;
        }

        writeWindow2(sheet, index == std::clamp(wb_.activeSheet, 0,
                                                static_cast<int>(wb_.sheets().size()) - 1));
        if (sheet.zoomPercent != 100 && sheet.zoomPercent >= 10 && sheet.zoomPercent <= 400)
            writeScl(sheet.zoomPercent);
        writeSelection(sheet);
        writeMergedCells(sheet);
        writeEof();
    }
};

}  // namespace

std::vector<std::uint8_t> writeWorkbookStream(const Workbook& workbook) {
    return Writer(workbook).run();
}

std::vector<std::uint8_t> writeWorkbook(const Workbook& workbook) {
    std::vector<cfb::Stream> streams;
    std::vector<std::uint8_t> stream = writeWorkbookStream(workbook);
    // Zeros after the last EOF bring a small workbook to 4,096 bytes, so its
    // stream lives in regular sectors, not the mini stream, as some readers expect.
    if (stream.size() < 4096) stream.resize(4096, 0);
    streams.push_back(cfb::Stream{"Workbook", std::move(stream)});
    return cfb::write(streams);
}

}  // namespace kelvaron::spreadsheet::biff8
