// Reads a BIFF8 workbook stream back into the model. Every read is checked
// against the bounds of its record; malformed input becomes an Error
// "Not a workbook: <reason>".

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "spreadsheet/biff8.h"
#include "spreadsheet/biff8_io.h"
#include "spreadsheet/compound_file.h"
#include "spreadsheet/formula.h"

namespace kelvaron::spreadsheet::biff8 {
namespace {
using namespace detail;

// Caps on what one file may build: model sheets, text bytes copied into cells and cells read;
// passing any of them fails the whole read.
constexpr std::size_t kMaxSheets = 4096;
constexpr std::size_t kMaxTextBytes = std::size_t{256} << 20;
// A cell takes about a hundred bytes in the model but as little as two in
// the file (a blank in a MULBLANK record): the cells one file may make are
// bounded, so a small file cannot take gigabytes.
constexpr std::size_t kMaxCells = 2'000'000;

[[noreturn]] void fail(const std::string& reason) { throw Error("Not a workbook: " + reason); }

// Example: 0x00FD gives "0x00FD"; always four upper-case hex digits, used for the record type in
// messages.
std::string hex4(std::uint16_t v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) s.push_back(digits[(v >> shift) & 0xF]);
    return s;
}

// The data of one or more records read as one sequence of bytes: a record
// and the CONTINUE records after it. Strings that go on into the next
// record read that record's flag byte first. What remains is kept as a
// count, so asking for it costs nothing however many records follow.
class Body {
  public:
    Body(std::uint16_t type, std::span<const std::uint8_t> data) : type_(type) {
        segments_.push_back(data);
        total_ = data.size();
    }
    void addSegment(std::span<const std::uint8_t> data) {
        segments_.push_back(data);
        total_ += data.size();
    }

    // Zero once every segment is used up; chars uses it to see that a string goes on in the next
    // CONTINUE segment.
    std::size_t remainingInSegment() const {
        return seg_ < segments_.size() ? segments_[seg_].size() - pos_ : 0;
    }
    std::size_t remaining() const { return total_ - consumed_; }
    // settle steps over finished segments without reading a flag byte; only chars treats the start
    // of a segment as a flag byte.
    std::uint8_t u8() {
        settle();
        ++consumed_;
        return segments_[seg_][pos_++];
    }
    std::uint16_t u16() {
        // Little-endian, low byte first; since each byte goes through u8, a value may straddle two
        // segments.
        std::uint16_t lo = u8();
        return static_cast<std::uint16_t>(lo | (u8() << 8));
    }
    std::uint32_t u32() {
        std::uint32_t lo = u16();
        return lo | (static_cast<std::uint32_t>(u16()) << 16);
    }
    double f64() {
        std::uint64_t lo = u32();
        std::uint64_t bits = lo | (static_cast<std::uint64_t>(u32()) << 32);
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    // Each pass settles first, so skipping beyond the last byte throws instead of running off the
    // end.
    void skip(std::size_t n) {
        while (n > 0) {
            settle();
            std::size_t k = std::min(n, remainingInSegment());
            pos_ += k;
            consumed_ += k;
            n -= k;
        }
    }
    std::vector<std::uint8_t> bytes(std::size_t n) {
        // Checked before reserving, so a forged length fails without allocating.
        if (n > remaining()) tooShort();
        std::vector<std::uint8_t> out;
        out.reserve(n);
        for (std::size_t i = 0; i < n; ++i) out.push_back(u8());
        return out;
    }
    // A string of `count` characters after its flag byte, including its
    // rich-text runs and extended data, which are skipped.
    std::u16string chars(std::size_t count, std::uint8_t flags) {
        // Flag bit 0x01 means 16-bit characters, 0x08 a run count and 0x04 an extended-data length
        // before the text; the runs (4 bytes each) and the extended data are skipped after the
        // text.
        bool wide = flags & 0x01;
        std::size_t runs = 0, ext = 0;
        if (flags & 0x08) runs = u16();
        if (flags & 0x04) ext = u32();
        std::u16string out;
        // The reservation is bounded by the bytes left, so a forged count cannot allocate more
        // than the records hold.
        out.reserve(std::min(count, remaining()));
        while (out.size() < count) {
            // A string that goes on in the next CONTINUE segment starts it with a fresh flag byte,
            // so the width may change part way: 10 characters may be 6 compressed bytes here and 4
            // wide units in the next segment.
            if (remainingInSegment() == 0) {
                if (seg_ + 1 >= segments_.size()) tooShort();
                ++seg_;
                pos_ = 0;
                if (segments_[seg_].empty()) tooShort();
                wide = segments_[seg_][pos_++] & 0x01;
                ++consumed_;
                continue;
            }
            if (wide) {
                // A wide character must lie wholly inside one segment.
                if (remainingInSegment() < 2) tooShort();
                out.push_back(static_cast<char16_t>(u16()));
            } else {
                out.push_back(static_cast<char16_t>(u8()));
            }
        }
        skip(runs * 4);
        skip(ext);
        return out;
    }
    // A string with a 1- or 2-byte character count.
    std::u16string string(int countBytes) {
        // countBytes 1 reads a one-byte count and any other value a two-byte one; the flag byte
        // always follows the count.
        std::size_t count = countBytes == 1 ? u8() : u16();
        return chars(count, u8());
    }
    [[noreturn]] void tooShort() const {
        fail("record " + hex4(type_) + " is shorter than its content");
    }

  private:
    void settle() {
        // Steps over finished and empty segments and throws once none is left.
        while (seg_ < segments_.size() && pos_ >= segments_[seg_].size()) {
            ++seg_;
            pos_ = 0;
        }
        if (seg_ >= segments_.size()) tooShort();
    }
    std::uint16_t type_;
    // Views into the stream, which must outlive the Body.
    std::vector<std::span<const std::uint8_t>> segments_;
    std::size_t seg_ = 0, pos_ = 0;
    std::size_t total_ = 0, consumed_ = 0;  // bytes of all segments, and read or skipped
};

// offset is where the record's 4-byte header starts in the stream.
struct RecordHeader {
    std::uint16_t type = 0;
    std::span<const std::uint8_t> data;
    std::size_t offset = 0;
};

// Walks the records of the stream from a position on.
class Records {
  public:
    Records(std::span<const std::uint8_t> stream, std::size_t pos) : stream_(stream), pos_(pos) {}
    bool next(RecordHeader& rec) {
        // A header is 4 bytes, type then data size, both little-endian; fewer than 4 bytes left
        // ends the walk quietly, while data running past the end fails.
        if (pos_ + 4 > stream_.size()) return false;
        rec.offset = pos_;
        rec.type = static_cast<std::uint16_t>(stream_[pos_] | stream_[pos_ + 1] << 8);
        std::size_t size = static_cast<std::size_t>(stream_[pos_ + 2] | stream_[pos_ + 3] << 8);
        if (pos_ + 4 + size > stream_.size())
            fail("record " + hex4(rec.type) + " runs past the end of the stream");
        rec.data = stream_.subspan(pos_ + 4, size);
        pos_ += 4 + size;
        return true;
    }
    std::size_t pos() const { return pos_; }
    // The record with the CONTINUE records that follow it.
    Body withContinues(const RecordHeader& rec) {
        Body body(rec.type, rec.data);
        // Only peeks at the next header's type, so the first record that is not CONTINUE is left
        // for the caller's next().
        while (pos_ + 4 <= stream_.size() &&
               (stream_[pos_] | stream_[pos_ + 1] << 8) == kContinue) {
            RecordHeader cont;
            next(cont);
            body.addSegment(cont.data);
        }
        return body;
    }

  private:
    std::span<const std::uint8_t> stream_;
    std::size_t pos_;
};

struct RawXf {
    std::uint16_t font = 0, format = 0;
    bool isStyle = false;
    Style style;  // every field but the font and the format
};

// offset is the position of the sheet's BOF in the stream; type 0 is a worksheet, the only kind
// run reads.
struct BoundSheet {
    std::uint32_t offset = 0;
    std::uint8_t type = 0;
    std::string name;
};

// A NAME record kept raw until the sheets are read: flags, the name text (a one-character code for
// built-in names), itab (0 for a workbook-wide name, else the file sheet index plus 1) and the
// formula tokens.
struct RawName {
    std::uint16_t flags = 0;
    std::u16string text;
    std::uint16_t itab = 0;
    std::vector<std::uint8_t> rgce;
};

// The index into the table is the built-in code; codes past its end give nullptr.
const char* builtinNameText(std::uint8_t code) {
    static const char* names[] = {
        "Consolidate_Area", "Auto_Open",       "Auto_Close",   "Extract",        "Database",
        "Criteria",         "Print_Area",      "Print_Titles", "Recorder",       "Data_Form",
        "Auto_Activate",    "Auto_Deactivate", "Sheet_Title",  "_FilterDatabase"};
    return code < std::size(names) ? names[code] : nullptr;
}

// Bit 0x02 marks a 30-bit signed integer, otherwise the top 30 bits of a double's high word; bit
// 0x01 divides by 100. Example: 402 (0x192) gives 402 >> 2 = 100, and 403 gives 100 / 100 = 1.
double rkToDouble(std::uint32_t rk) {
    double v;
    if (rk & 0x02) {
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 0x01) ? v / 100 : v;
}

// Rows are 0-based here and printed 1-based: row 0, column 2, both absolute, gives "$C$1".
std::string refText(int row, int col, bool relRow, bool relCol) {
    return (relCol ? "" : "$") + columnLetters(col) + (relRow ? "" : "$") + std::to_string(row + 1);
}

// Reads the stream in order: the globals first (fonts, formats, XFs, palette, sheet list, external
// sheets, names, shared strings), then each worksheet from its BOUNDSHEET offset, and the defined
// names last because they need the map from file sheets to model sheets.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> stream) : stream_(stream) {}

    Workbook run() {
        readGlobals();
        buildStyles();
        // Where each sheet read so far starts and ends: sheets may not
        // overlap, so reading stays linear in the size of the stream.
        std::map<std::size_t, std::size_t> spans;
        for (std::size_t i = 0; i < boundSheets_.size(); ++i) {
            const BoundSheet& bs = boundSheets_[i];
            if (bs.type != 0) continue;  // charts, macro and dialog sheets are not modelled
            if (bs.offset >= stream_.size())
                fail("sheet " + bs.name + " starts past the end of the stream");
            if (wb_.sheets().size() >= kMaxSheets)
                fail("it holds more sheets than the engine opens");
            // upper_bound gives the first sheet already read that starts after this one; the one
            // before it must end at or before this offset. Example: with [100, 500) read, a sheet
            // at 300 fails because 500 > 300.
            auto after = spans.upper_bound(bs.offset);
            if (after != spans.begin() && std::prev(after)->second > bs.offset)
                fail("sheet " + bs.name + " overlaps another sheet");
            // Maps the BOUNDSHEET position to the model index; skipped sheets get no entry, so
            // sheetIndexOf gives -1 for them.
            sheetMap_[i] = static_cast<int>(wb_.sheets().size());
            Sheet& sheet = wb_.addSheet(bs.name);
            std::size_t end = readSheet(sheet, bs.offset);
            // Only known after reading: the next sheet already read must start at or after this
            // one's end.
            if (after != spans.end() && after->first < end)
                fail("sheet " + bs.name + " overlaps another sheet");
            spans.emplace(bs.offset, end);
        }
        if (wb_.sheets().empty()) fail("it holds no worksheet");
        // An active tab that is a skipped sheet or not in the file maps to -1 and is clamped to
        // the first sheet.
        wb_.activeSheet =
            std::clamp(sheetIndexOf(activeTab_), 0, static_cast<int>(wb_.sheets().size()) - 1);
        // After the sheets, so itab and 3-D references can be mapped to model sheets.
        buildNames();
        return std::move(wb_);
    }

  private:
    std::span<const std::uint8_t> stream_;
    Workbook wb_;
    std::vector<Font> fonts_;
    std::map<std::uint16_t, std::string> formats_;
    std::vector<RawXf> xfs_;
    // The interned style of each XF, filled on first use by styleFor.
    std::vector<std::optional<StyleId>> xfStyles_;
    std::vector<BoundSheet> boundSheets_;
    std::map<std::size_t, int> sheetMap_;
    // One flag per SUPBOOK in file order: true only for the 4-byte self-reference that stands for
    // this workbook.
    std::vector<bool> supBookInternal_;
    // Each EXTERNSHEET entry: SUPBOOK index, first sheet, last sheet (file indexes).
    std::vector<std::array<std::uint16_t, 3>> xti_;
    std::vector<RawName> names_;
    std::vector<std::u16string> sst_;
    // The sheet each EXTERNSHEET entry stands for, by entry, for 3-D references.
    std::vector<std::string> xtiSheetNames_;
    int activeTab_ = 0;
    // Running totals over all sheets, checked against kMaxTextBytes and kMaxCells in setValue.
    std::size_t textBytes_ = 0;
    std::size_t cellsRead_ = 0;

    int sheetIndexOf(int fileIndex) const {
        auto it = sheetMap_.find(static_cast<std::size_t>(fileIndex));
        return it == sheetMap_.end() ? -1 : it->second;
    }

    // Anything but a BIFF8 (0x0600) BOF fails; expected is 0x0005 for the globals and 0x0010 for a
    // worksheet.
    void checkBof(const RecordHeader& rec, std::uint16_t expected) {
        Body b(rec.type, rec.data);
        if (rec.type != kBof) fail("the stream does not start with a BOF record");
        std::uint16_t version = b.u16();
        std::uint16_t type = b.u16();
        if (version != 0x0600) fail("it is not in the 97-2003 (BIFF8) format");
        if (type != expected) fail("unexpected substream type " + hex4(type));
    }

    void readGlobals() {
        Records records(stream_, 0);
        RecordHeader rec;
        if (!records.next(rec)) fail("the workbook stream is empty");
        checkBof(rec, 0x0005);
        bool ended = false;
        while (!ended && records.next(rec)) {
            Body b(rec.type, rec.data);
            switch (rec.type) {
                case kEof:
                    ended = true;
                    break;
                case kWindow1:
                    // The active tab's index comes after 10 bytes the model does not keep.
                    b.skip(10);
                    activeTab_ = b.u16();
                    break;
                case kFont:
                    readFont(b);
                    break;
                case kFormat: {
                    std::uint16_t id = b.u16();
                    // A later FORMAT with the same id replaces the earlier one.
                    formats_[id] = toUtf8(b.string(2));
                    break;
                }
                case kXf:
                    readXf(b);
                    break;
                case kPalette: {
                    // At most 56 colours are taken, whatever count the file gives; the fourth byte
                    // of each is unused.
                    std::size_t count = std::min<std::size_t>(b.u16(), 56);
                    for (std::size_t i = 0; i < count; ++i) {
                        Rgb c;
                        c.r = b.u8();
                        c.g = b.u8();
                        c.b = b.u8();
                        b.u8();
                        wb_.palette[i] = c;
                    }
                    break;
                }
                case kBoundSheet: {
                    BoundSheet bs;
                    bs.offset = b.u32();
                    b.u8();
                    bs.type = b.u8();
                    bs.name = toUtf8(b.string(1));
                    boundSheets_.push_back(std::move(bs));
                    break;
                }
                case kSupBook:
                    // The self-reference is 4 bytes whose last two read 0x0401 little-endian; any
                    // other SUPBOOK counts as external.
                    supBookInternal_.push_back(rec.data.size() == 4 && rec.data[2] == 0x01 &&
                                               rec.data[3] == 0x04);
                    break;
                case kExternSheet: {
                    Body all = records.withContinues(rec);
                    std::size_t count = all.u16();
                    // Checked before looping so a forged count fails at once; each entry takes 6
                    // bytes.
                    if (count * 6 > all.remaining()) all.tooShort();
                    for (std::size_t i = 0; i < count; ++i)
                        xti_.push_back({all.u16(), all.u16(), all.u16()});
                    break;
                }
                case kName:
                    readName(b);
                    break;
                case kSst:
                    readSst(records.withContinues(rec));
                    break;
                default:
                    break;
            }
        }
        if (!ended) fail("the workbook globals have no end");
        for (const auto& x : xti_) {
            bool internal = x[0] < supBookInternal_.size() && supBookInternal_[x[0]];
            xtiSheetNames_.push_back(internal && x[1] == x[2] && x[1] < boundSheets_.size()
                                         ? boundSheets_[x[1]].name
                                         : std::string());
        }
    }

    void readFont(Body& b) {
        // Font index 4 is not used in the file, so once four fonts are read a copy of font 0 takes
        // slot 4 and the fifth FONT record lands at index 5, where XFs point to it.
        if (fonts_.size() == 4) fonts_.push_back(fonts_[0]);  // there is no font 4
        Font f;
        f.heightTwips = b.u16();
        std::uint16_t flags = b.u16();
        f.italic = flags & 0x02;
        f.strikeout = flags & 0x08;
        f.color = b.u16();
        f.weight = b.u16();
        f.escapement = b.u16();
        f.underline = static_cast<Underline>(b.u8());
        f.family = b.u8();
        f.charset = b.u8();
        b.u8();
        f.name = toUtf8(b.string(1));
        fonts_.push_back(std::move(f));
    }

    // Decodes the 20-byte XF: font and format indexes, protection and style bits, alignment,
    // rotation, indent and shrink, four borders and the fill; vertical alignments above 4 and line
    // styles above 13 are clamped.
    void readXf(Body& b) {
        RawXf xf;
        xf.font = b.u16();
        xf.format = b.u16();
        std::uint16_t prot = b.u16();
        Style& s = xf.style;
        s.locked = prot & 0x0001;
        s.hidden = prot & 0x0002;
        xf.isStyle = prot & 0x0004;
        std::uint8_t align = b.u8();
        s.horizontal = static_cast<HAlign>(align & 0x07);
        s.wrap = align & 0x08;
        s.vertical = static_cast<VAlign>(std::min((align >> 4) & 0x07, 4));
        s.rotation = b.u8();
        std::uint16_t misc = b.u16();
        s.indent = misc & 0x0F;
        s.shrinkToFit = misc & 0x10;
        std::uint32_t border1 = b.u32();
        std::uint32_t border2 = b.u32();
        std::uint16_t fill = b.u16();
        auto line = [](std::uint32_t v) {
            return static_cast<LineStyle>(std::min<std::uint32_t>(v & 0x0F, 13));
        };
        // Line styles are four 4-bit fields of the first border word; colours take 7 bits each,
        // left and right in the first word, top and bottom in the second, whose top 6 bits hold
        // the fill pattern.
        s.borders.left = {line(border1), static_cast<ColorIndex>((border1 >> 16) & 0x7F)};
        s.borders.right = {line(border1 >> 4), static_cast<ColorIndex>((border1 >> 23) & 0x7F)};
        s.borders.top = {line(border1 >> 8), static_cast<ColorIndex>(border2 & 0x7F)};
        s.borders.bottom = {line(border1 >> 12), static_cast<ColorIndex>((border2 >> 7) & 0x7F)};
        s.fill.pattern = static_cast<std::uint8_t>((border2 >> 26) & 0x3F);
        s.fill.foreground = fill & 0x7F;
        s.fill.background = (fill >> 7) & 0x7F;
        xfs_.push_back(std::move(xf));
    }

    void readName(Body& b) {
        RawName n;
        // Layout: flags, one skipped byte, name length, token size, a skipped u16, itab, 4 skipped
        // bytes, then the name's flag byte.
        n.flags = b.u16();
        b.u8();
        std::size_t length = b.u8();
        std::size_t cce = b.u16();
        b.u16();
        n.itab = b.u16();
        b.skip(4);
        std::uint8_t flags = b.u8();
        n.text = b.chars(length, flags & 0x01);
        // A token size larger than the record is cut to what remains instead of failing.
        n.rgce = b.bytes(std::min(cce, b.remaining()));
        names_.push_back(std::move(n));
    }

    void readSst(Body b) {
        b.u32();
        std::size_t unique = b.u32();
        // Each string takes at least 3 bytes (count and flag), so remaining / 3 bounds the
        // reservation whatever count the file claims; the loop also stops when the record runs
        // out.
        sst_.reserve(std::min(unique, b.remaining() / 3));
        for (std::size_t i = 0; i < unique && b.remaining() > 0; ++i) sst_.push_back(b.string(2));
    }

    // A font index past the table falls back to font 0; the format is looked up in the file's
    // FORMATs, then the built-in codes, then General.
    Style styleOfXf(const RawXf& xf) const {
        Style s = xf.style;
        if (xf.font < fonts_.size())
            s.font = fonts_[xf.font];
        else if (!fonts_.empty())
            s.font = fonts_[0];
        auto it = formats_.find(xf.format);
        if (it != formats_.end())
            s.numberFormat = it->second;
        else if (const char* code = builtinFormatCode(xf.format))
            s.numberFormat = code;
        else
            s.numberFormat = "General";
        return s;
    }

    void buildStyles() {
        // XF 0 gives the workbook's default style; with no XF at all, the first font alone makes
        // it.
        if (!xfs_.empty())
            wb_.setDefaultStyle(styleOfXf(xfs_[0]));
        else if (!fonts_.empty()) {
            Style s;
            s.font = fonts_[0];
            wb_.setDefaultStyle(s);
        }
        xfStyles_.assign(xfs_.size(), std::nullopt);
        // Cell XFs become styles in file order, so writing again keeps that order.
        for (std::size_t i = 0; i < xfs_.size(); ++i)
            if (!xfs_[i].isStyle) styleFor(i);
    }

    // An XF index past the table gives style 0.
    StyleId styleFor(std::size_t xf) {
        if (xf >= xfs_.size()) return 0;
        if (!xfStyles_[xf]) xfStyles_[xf] = wb_.intern(styleOfXf(xfs_[xf]));
        return *xfStyles_[xf];
    }

    // An id of 0 becomes nullopt, so rows and columns whose XF maps there get no style of their
    // own.
    std::optional<StyleId> optionalStyle(std::size_t xf) {
        StyleId id = styleFor(xf);
        return id == 0 ? std::nullopt : std::optional<StyleId>(id);
    }

    // Only the column is checked here; the 16-bit row goes to the sheet as it is.
    Cell& cellAt(Sheet& sheet, std::uint16_t row, std::uint16_t col) {
        if (col >= kMaxColumns)
            fail("a cell lies outside the sheet (column " + std::to_string(col + 1) + ")");
        return sheet.at(row, col);
    }

    void setValue(Sheet& sheet, std::uint16_t row, std::uint16_t col, std::uint16_t xf,
                  Value value) {
        // Counted before the cell is made: the 2,000,001st cell fails before it exists.
        if (++cellsRead_ > kMaxCells)
            fail("it holds more cells than the engine opens (over 2,000,000)");
        Cell& cell = cellAt(sheet, row, col);
        // Cells hold their own copy of shared text: bound what one file may make.
        textBytes_ += value.text.size();
        if (textBytes_ > kMaxTextBytes)
            fail("it holds more text than the engine opens (over 256 MB)");
        cell.value = std::move(value);
        // A value record drops any formula the cell had; readFormula sets the formula again after
        // this call.
        cell.formula.clear();
        cell.style = styleFor(xf);
    }

    // Example: an entry for the sheet Team roster gives "'Team roster'!"; a bad index, an external
    // entry or a sheet not in the model gives an empty string.
    std::string sheetReference(std::uint16_t ixti) const {
        if (ixti >= xti_.size()) return {};
        const auto& x = xti_[ixti];
        if (x[0] >= supBookInternal_.size() || !supBookInternal_[x[0]]) return {};
        int sheet = sheetIndexOf(x[1]);
        if (sheet < 0) return {};
        return quoteSheetName(wb_.sheets()[sheet].name()) + "!";
    }

    // The A1 text of a name's formula: a 3-D reference or area, or what the
    // formula engine makes of other tokens; nullopt when neither works.
    std::optional<std::string> nameFormula(const std::vector<std::uint8_t>& rgce) const {
        if (!rgce.empty()) {
            std::uint8_t ptg = rgce[0] & 0x1F;
            auto u16at = [&](std::size_t at) {
                return static_cast<std::uint16_t>(rgce[at] | rgce[at + 1] << 8);
            };
            // 7 bytes: token, EXTERNSHEET index, row, column field; the column is the low 8 bits,
            // 0x8000 marks a relative row and 0x4000 a relative column.
            if (ptg == 0x1A && rgce.size() == 7) {  // ptgRef3d
                std::string sheet = sheetReference(u16at(1));
                std::uint16_t col = u16at(5);
                if (!sheet.empty() && (col & 0xFF) < kMaxColumns)
                    return sheet + refText(u16at(3), col & 0xFF, col & 0x8000, col & 0x4000);
            }
            // 11 bytes: token, EXTERNSHEET index, first and last row, first and last column field.
            if (ptg == 0x1B && rgce.size() == 11) {  // ptgArea3d
                std::string sheet = sheetReference(u16at(1));
                std::uint16_t c1 = u16at(7), c2 = u16at(9);
                if (!sheet.empty() && (c1 & 0xFF) < kMaxColumns && (c2 & 0xFF) < kMaxColumns)
                    return sheet + refText(u16at(3), c1 & 0xFF, c1 & 0x8000, c1 & 0x4000) + ":" +
                           refText(u16at(5), c2 & 0xFF, c2 & 0x8000, c2 & 0x4000);
            }
        }
        // Other tokens, or a 3-D token whose sheet is not found, go to the formula engine at row
        // 0, column 0; any exception there drops the name.
        try {
            return formula::decompile(rgce, 0, 0, xtiSheetNames_);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    void buildNames() {
        for (const RawName& raw : names_) {
            DefinedName n;
            n.hidden = raw.flags & 0x0001;
            // Example: a built-in name whose text is the single code 6 becomes Print_Area; a code
            // past the table keeps its raw text.
            if (raw.flags & 0x0020) {
                if (raw.text.empty()) continue;
                auto code = static_cast<std::uint8_t>(raw.text[0]);
                n.builtin = code;
                const char* text = builtinNameText(code);
                n.name = text ? text : toUtf8(raw.text);
            } else {
                n.name = toUtf8(raw.text);
            }
            // itab counts file sheets from 1; a name local to a sheet not in the model is dropped.
            if (raw.itab != 0) {
                n.sheetIndex = sheetIndexOf(raw.itab - 1);
                if (n.sheetIndex < 0) continue;
            }
            auto text = nameFormula(raw.rgce);
            if (!text) continue;  // a name the engine cannot express is left out
            n.formula = *text;
            wb_.names.push_back(std::move(n));
        }
    }

    void readFormula(Sheet& sheet, Body& b, std::optional<std::pair<int, int>>& pendingString) {
        // Layout: row, column, XF, the 8-byte cached result, options and a 4-byte field (both
        // skipped), then the token size and tokens.
        std::uint16_t row = b.u16(), col = b.u16(), xf = b.u16();
        std::uint8_t result[8];
        for (std::uint8_t& r : result) r = b.u8();
        b.u16();
        b.u32();
        std::size_t cce = b.u16();
        std::vector<std::uint8_t> rgce = b.bytes(std::min(cce, b.remaining()));
        Value value;
        // Bytes 6 and 7 both 0xFF mark a non-numeric result whose kind is byte 0; any other 8
        // bytes are the double itself.
        if (result[6] == 0xFF && result[7] == 0xFF) {
            switch (result[0]) {
                case 0:
                    value = Value::fromText("");
                    // The text arrives in the STRING record that follows; the cell holds empty
                    // text until then.
                    pendingString = std::make_pair(static_cast<int>(row), static_cast<int>(col));
                    break;
                case 1:
                    value = Value::fromBool(result[2] != 0);
                    break;
                case 2:
                    value = Value::fromError(static_cast<ErrorCode>(result[2]));
                    break;
                // Kinds other than 0 to 2 leave the cell empty.
                default:
                    value = Value::empty();
                    break;
            }
        } else {
            double v;
            std::memcpy(&v, result, 8);
            value = Value::fromNumber(v);
        }
        setValue(sheet, row, col, xf, std::move(value));
        // Shared and array formulas point elsewhere (ptgExp, ptgTbl): keep the cached value.
        if (rgce.empty() || rgce[0] == 0x01 || rgce[0] == 0x02) return;
        try {
            sheet.at(row, col).formula = formula::decompile(rgce, row, col, xtiSheetNames_);
        } catch (const std::exception&) {
            // Tokens the formula engine does not know: the cell keeps its cached value.
        }
    }

    // Reads the sheet substream at `offset`; returns where it ends.
    std::size_t readSheet(Sheet& sheet, std::size_t offset) {
        Records records(stream_, offset);
        RecordHeader rec;
        if (!records.next(rec)) fail("sheet " + sheet.name() + " is missing");
        checkBof(rec, 0x0010);
        bool ended = false, haveScl = false, haveSelection = false;
        std::optional<std::pair<int, int>> pendingString;
        PageSetup& p = sheet.pageSetup;
        while (!ended && records.next(rec)) {
            Body b(rec.type, rec.data);
            // A STRING record belongs only to the FORMULA just before it; any other record between
            // them drops the pending cell.
            if (rec.type != kString && rec.type != kContinue) pendingString.reset();
            switch (rec.type) {
                case kEof:
                    ended = true;
                    break;
                case kBof:
                    // A BOF inside a sheet opens an embedded substream, skipped whole up to its
                    // matching EOF.
                    skipSubstream(records);
                    break;
                case kNumber: {
                    std::uint16_t row = b.u16(), col = b.u16(), xf = b.u16();
                    setValue(sheet, row, col, xf, Value::fromNumber(b.f64()));
                    break;
                }
                case kRk: {
                    std::uint16_t row = b.u16(), col = b.u16(), xf = b.u16();
                    setValue(sheet, row, col, xf, Value::fromNumber(rkToDouble(b.u32())));
                    break;
                }
                case kMulRk: {
                    std::uint16_t row = b.u16(), col = b.u16();
                    // Each entry is 6 bytes and a 2-byte last column ends the record, so the loop
                    // needs 8. Example: 3 entries leave 20 bytes after row and column, read at 20,
                    // 14 and 8, stopping at 2.
                    for (; b.remaining() >= 8; ++col) {
                        std::uint16_t xf = b.u16();
                        setValue(sheet, row, col, xf, Value::fromNumber(rkToDouble(b.u32())));
                    }
                    break;
                }
                case kLabelSst: {
                    std::uint16_t row = b.u16(), col = b.u16(), xf = b.u16();
                    std::uint32_t index = b.u32();
                    // An index outside the shared strings read in the globals fails the whole
                    // read.
                    if (index >= sst_.size())
                        fail("a cell refers to a shared string that does not exist");
                    setValue(sheet, row, col, xf, Value::fromText(toUtf8(sst_[index])));
                    break;
                }
                case kLabel:
                case kRString: {
                    std::uint16_t row = b.u16(), col = b.u16(), xf = b.u16();
                    setValue(sheet, row, col, xf, Value::fromText(toUtf8(b.string(2))));
                    break;
                }
                case kBoolErr: {
                    std::uint16_t row = b.u16(), col = b.u16(), xf = b.u16();
                    std::uint8_t v = b.u8();
                    bool isError = b.u8();
                    setValue(sheet, row, col, xf,
                             isError ? Value::fromError(static_cast<ErrorCode>(v))
                                     : Value::fromBool(v != 0));
                    break;
                }
                case kBlank: {
                    std::uint16_t row = b.u16(), col = b.u16(), xf = b.u16();
                    setValue(sheet, row, col, xf, Value::empty());
                    break;
                }
                case kMulBlank: {
                    std::uint16_t row = b.u16(), col = b.u16();
                    // Each entry is one 2-byte XF and a 2-byte last column ends the record.
                    // Example: 3 blanks leave 8 bytes, read at 8, 6 and 4, stopping at 2.
                    for (; b.remaining() >= 4; ++col)
                        setValue(sheet, row, col, b.u16(), Value::empty());
                    break;
                }
                case kFormula:
                    readFormula(sheet, b, pendingString);
                    break;
                case kString: {
                    Body all = records.withContinues(rec);
                    std::u16string text = all.string(2);
                    if (pendingString)
                        if (Cell* cell = sheet.find(pendingString->first, pendingString->second))
                            cell->value = Value::fromText(toUtf8(text));
                    pendingString.reset();
                    break;
                }
                case kRow: {
                    // Layout: row, first and last column (skipped), height in the low 15 bits, 4
                    // skipped bytes, flags, then the XF in the low 12 bits of the last word.
                    std::uint16_t row = b.u16();
                    b.skip(4);
                    std::uint16_t height = b.u16() & 0x7FFF;
                    b.skip(4);
                    std::uint16_t flags = b.u16();
                    std::uint16_t xf = b.u16() & 0x0FFF;
                    bool custom = flags & 0x0040, hidden = flags & 0x0020;
                    std::optional<StyleId> style =
                        (flags & 0x0080) ? optionalStyle(xf) : std::nullopt;
                    // A row with no custom height, not hidden and with no style leaves the model
                    // unchanged, so plain ROW records add nothing.
                    if (custom || hidden || style) {
                        RowInfo& info = sheet.rowInfo(row);
                        info.customHeight = custom;
                        if (custom) info.heightTwips = height;
                        info.hidden = hidden;
                        info.style = style;
                    }
                    break;
                }
                case kColInfo: {
                    std::uint16_t first = b.u16(), last = b.u16(), width = b.u16(), xf = b.u16(),
                                  flags = b.u16();
                    // Columns past the sheet are cut off; when first lies past last, nothing is
                    // set.
                    last = std::min<std::uint16_t>(last, kMaxColumns - 1);
                    for (int c = first; c <= last; ++c) {
                        ColumnInfo& info = sheet.column(c);
                        info.customWidth = flags & 0x0002;
                        info.hidden = flags & 0x0001;
                        // A width equal to the default (in 1/256 of a character) on a column
                        // without a custom width is stored as 0. Example: default 8 and width 2048
                        // give 0.
                        info.width = (!info.customWidth && width == sheet.defaultColumnWidth * 256)
                                         ? 0
                                         : width;
                        info.style = optionalStyle(xf);
                    }
                    break;
                }
                case kDefColWidth:
                    sheet.defaultColumnWidth = b.u16();
                    break;
                case kDefaultRowHeight:
                    b.u16();
                    sheet.defaultRowHeightTwips = b.u16();
                    break;
                case kWindow2: {
                    std::uint16_t flags = b.u16();
                    sheet.showGridlines = flags & 0x0002;
                    sheet.selected = flags & 0x0200;
                    // The zoom at offset 12 is read only when the record is that long and no SCL
                    // came first; values outside 10 to 400 are ignored.
                    if (rec.data.size() >= 14 && !haveScl) {
                        b.skip(10);
                        std::uint16_t zoom = b.u16();
                        if (zoom >= 10 && zoom <= 400) sheet.zoomPercent = zoom;
                    }
                    break;
                }
                case kScl: {
                    std::uint16_t num = b.u16(), den = b.u16();
                    if (den != 0 && num != 0) {
                        // Example: SCL 3/4 gives 3 * 100 / 4 = 75, clamped to 10..400; a zero
                        // numerator or denominator leaves the zoom as it was.
                        sheet.zoomPercent =
                            static_cast<std::uint16_t>(std::clamp(num * 100 / den, 10, 400));
                        haveScl = true;
                    }
                    break;
                }
                case kSelection: {
                    std::uint8_t pane = b.u8();
                    // The first SELECTION record sets the selection; later ones replace it only
                    // for pane 3.
                    if (haveSelection && pane != 3) break;
                    haveSelection = true;
                    // The active column is one byte, the byte after it is skipped, then the index
                    // of the active range.
                    CellRef active{b.u16(), b.u8()};
                    b.u8();
                    b.u16();
                    std::size_t count = b.u16();
                    std::vector<Range> ranges;
                    for (std::size_t i = 0; i < count && b.remaining() >= 6; ++i) {
                        Range r;
                        r.firstRow = b.u16();
                        r.lastRow = b.u16();
                        r.firstCol = b.u8();
                        r.lastCol = b.u8();
                        // Inverted ranges are dropped; if none is left, the active cell alone
                        // becomes the selection.
                        if (r.firstRow <= r.lastRow && r.firstCol <= r.lastCol) ranges.push_back(r);
                    }
                    sheet.activeCell = active;
                    if (ranges.empty())
                        ranges.push_back(Range{active.row, active.col, active.row, active.col});
                    sheet.selection = std::move(ranges);
                    break;
                }
                case kMergedCells: {
                    std::size_t count = b.u16();
                    for (std::size_t i = 0; i < count && b.remaining() >= 8; ++i) {
                        Range r;
                        r.firstRow = b.u16();
                        r.lastRow = b.u16();
                        r.firstCol = b.u16();
                        r.lastCol = b.u16();
                        // Kept only when ordered, inside the sheet's columns and larger than one
                        // cell; others are dropped without failing.
                        if (r.firstRow <= r.lastRow && r.firstCol <= r.lastCol &&
                            r.lastCol < kMaxColumns && !r.isSingleCell())
                            sheet.merges.push_back(r);
                    }
                    break;
                }
                case kPrintHeaders:
                    p.printHeadings = b.u16() != 0;
                    break;
                case kPrintGridlines:
                    p.printGridlines = b.u16() != 0;
                    break;
                case kHCenter:
                    p.centerHorizontally = b.u16() != 0;
                    break;
                case kVCenter:
                    p.centerVertically = b.u16() != 0;
                    break;
                case kLeftMargin:
                    p.leftMargin = b.f64();
                    break;
                case kRightMargin:
                    p.rightMargin = b.f64();
                    break;
                case kTopMargin:
                    p.topMargin = b.f64();
                    break;
                case kBottomMargin:
                    p.bottomMargin = b.f64();
                    break;
                case kHeader:
                    p.header = rec.data.empty() ? std::string() : toUtf8(b.string(2));
                    break;
                case kFooter:
                    p.footer = rec.data.empty() ? std::string() : toUtf8(b.string(2));
                    break;
                case kWsBool:
                    // Bit 0x0100 of WSBOOL is fit to page; the other bits are not kept.
                    p.fitToPage = b.u16() & 0x0100;
                    break;
                case kSetup: {
                    std::uint16_t paper = b.u16(), scale = b.u16();
                    b.u16();
                    std::uint16_t fitWidth = b.u16(), fitHeight = b.u16(), flags = b.u16();
                    if (!(flags & 0x0004)) {  // paper, scale and orientation are set
                        p.paperSize = paper;
                        p.scale = scale;
                        // Bit 0x0002 set means portrait.
                        p.landscape = !(flags & 0x0002);
                    }
                    p.fitWidth = fitWidth;
                    p.fitHeight = fitHeight;
                    // The 4 bytes between the flags and the header margin are skipped.
                    b.skip(4);
                    p.headerMargin = b.f64();
                    p.footerMargin = b.f64();
                    break;
                }
                default:
                    break;
            }
        }
        if (!ended) fail("sheet " + sheet.name() + " has no end");
        // The position just past the sheet's EOF, which run uses to check that sheets do not
        // overlap.
        return records.pos();
    }

    // Skips an embedded substream (a chart inside the sheet) up to its EOF.
    void skipSubstream(Records& records) {
        RecordHeader rec;
        // Nested BOFs raise the depth, so a substream inside the skipped one does not end the skip
        // early.
        int depth = 1;
        while (depth > 0) {
            if (!records.next(rec)) fail("an embedded object has no end");
            if (rec.type == kBof) ++depth;
            if (rec.type == kEof) --depth;
        }
    }
};

}  // namespace

// The bare BIFF8 stream, with no compound file around it.
Workbook readWorkbookStream(std::span<const std::uint8_t> stream) { return Reader(stream).run(); }

Workbook readWorkbook(std::span<const std::uint8_t> file) {
    std::vector<std::uint8_t> stream;
    try {
        // Any compound-file failure, including a missing Workbook stream, lands in the catch; a
        // Book stream there marks the 95 format.
        stream = cfb::readStream(file, "Workbook");
    } catch (const Error& e) {
        bool olderFormat = false;
        try {
            cfb::readStream(file, "Book");  // the stream of the 95 format
            olderFormat = true;
        } catch (const Error&) {
        }
        if (olderFormat) fail("it is in an older format than 97-2003");
        std::string what = e.what();
        // rfind at 0 is a starts-with test: a message that already says Not a workbook is rethrown
        // as it is, others get the prefix.
        if (what.rfind("Not a workbook", 0) == 0) throw;
        throw Error("Not a workbook: " + what);
    }
    return readWorkbookStream(stream);
}

}  // namespace kelvaron::spreadsheet::biff8
