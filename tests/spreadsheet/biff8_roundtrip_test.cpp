// Writing a workbook and reading it back gives the same model; the traps of the
// file format are checked at their boundaries in the written records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "biff8_records.h"
#include "spreadsheet/biff8.h"

namespace kelvaron::spreadsheet {
namespace {

using test::biff8Records;
using test::expectSameWorkbook;
using test::RawRecord;

// A style that differs from the default only in its number format.
Style withFormat(std::string code) {
    Style s;
    s.numberFormat = std::move(code);
    return s;
}

// Goes through the whole file, compound container included, not just the workbook stream.
Workbook roundTrip(const Workbook& wb) { return biff8::readWorkbook(biff8::writeWorkbook(wb)); }

// A workbook that uses every feature the model holds, formulas aside.
Workbook everyFeature() {
    Workbook wb;
    Style normal;
    normal.font.name = "Arial";
    wb.setDefaultStyle(normal);
    // Palette entries 0 and 55 are changed so the palette comparison has values other than the
    // defaults to check.
    wb.palette[0] = Rgb{0x3A, 0x4A, 0x7E};
    wb.palette[55] = Rgb{0xFD, 0xF6, 0xD7};
    Sheet& s = wb.addSheet("Team roster");
    // Sets font, alignment, wrap, fill, all four borders, protection, indent, rotation and shrink
    // to values other than the defaults.
    Style title;
    title.font.name = "Century Gothic";
    title.font.heightTwips = 280;
    title.font.weight = 700;
    title.font.italic = true;
    title.font.underline = Underline::Double;
    title.font.color = 9;
    title.horizontal = HAlign::Center;
    title.vertical = VAlign::Center;
    title.wrap = true;
    title.fill = Fill{1, 8, 65};
    title.borders.left = {LineStyle::Hair, 23};
    title.borders.right = {LineStyle::Thin, 8};
    title.borders.top = {LineStyle::Medium, 10};
    title.borders.bottom = {LineStyle::Double, 63};
    title.locked = false;
    title.hidden = true;
    title.indent = 2;
    title.rotation = 45;
    title.shrinkToFit = true;
    Style date;
    date.numberFormat = "[$-409]d\\-mmm\\-yy;@";
    date.font.strikeout = true;
    date.font.escapement = 1;
    Style builtin;
    builtin.numberFormat = "0.00%";
    StyleId titleId = wb.intern(title), dateId = wb.intern(date), builtinId = wb.intern(builtin);

    s.at(1, 1) = Cell{Value::fromText("TEAM ROSTER"), "", titleId};
    // Text beyond one byte per character, including an emoji that UTF-16 stores as a surrogate
    // pair.
    s.at(2, 1).value = Value::fromText("Ünïcødé – 名前 😀");
    s.at(2, 2).value = Value::fromNumber(42);
    s.at(2, 3).value = Value::fromNumber(-3.25);
    // 0.1, 1e300 and -0.0 must read back equal under Value's ==.
    s.at(2, 4).value = Value::fromNumber(0.1);
    s.at(2, 5).value = Value::fromNumber(1e300);
    s.at(2, 6).value = Value::fromNumber(-0.0);
    s.at(3, 1).value = Value::fromBool(true);
    s.at(3, 2).value = Value::fromBool(false);
    s.at(3, 3).value = Value::fromError(ErrorCode::Div0);
    s.at(3, 4).value = Value::fromError(ErrorCode::NA);
    s.at(3, 5) = Cell{Value::fromNumber(45000), "", dateId};
    s.at(3, 6) = Cell{Value::fromNumber(0.5), "", builtinId};
    s.at(3, 7).value = Value::fromText("");
    // Styled cells with no value: B6 to G6 in a row, then D7 alone.
    for (int c = 1; c <= 6; ++c) s.at(5, c).style = titleId;  // a run of blanks
    s.at(6, 3).style = dateId;                                // a single blank
    s.at(40, 0).value = Value::fromText("TEAM ROSTER");       // a shared string used twice
    s.at(300, 255).value = Value::fromNumber(7);              // far corner, another row block
    s.rowInfo(0) = RowInfo{120, true, false, std::nullopt};
    s.rowInfo(1) = RowInfo{439, true, false, std::nullopt};
    s.rowInfo(9).hidden = true;
    s.rowInfo(12).style = dateId;
    s.column(0).width = 438;
    s.column(0).customWidth = true;
    s.column(2).width = 7350;
    s.column(2).customWidth = true;
    // Column 3 copies column 2, so two neighbouring columns share width and flags.
    s.column(3) = s.column(2);
    s.column(4).hidden = true;
    s.column(4).width = 1000;
    s.column(5).style = dateId;
    s.defaultRowHeightTwips = 270;
    s.defaultColumnWidth = 9;
    // Includes a range over two rows, 45 to 46, by columns 4 to 6.
    s.merges = {Range{1, 1, 1, 6}, Range{2, 1, 2, 2}, Range{45, 4, 46, 6}};
    s.showGridlines = false;
    s.zoomPercent = 85;
    s.activeCell = CellRef{10, 8};
    s.selection = {Range{10, 8, 10, 8}};
    PageSetup& p = s.pageSetup;
    p.paperSize = 9;
    p.landscape = true;
    p.scale = 78;
    p.fitToPage = true;
    p.fitWidth = 1;
    p.fitHeight = 2;
    p.leftMargin = 0.5;
    p.rightMargin = 0.4;
    p.topMargin = 0.3;
    p.bottomMargin = 0.2;
    p.headerMargin = 0.6;
    p.footerMargin = 0.75;
    p.centerHorizontally = true;
    p.centerVertically = true;
    p.printGridlines = true;
    p.printHeadings = true;
    p.header = "&CRoster – Kopf";
    p.footer = "&P of &N";

    Sheet& second = wb.addSheet("Zweite Seite");
    second.at(0, 0).value = Value::fromText("second");
    second.selected = false;
    second.activeCell = CellRef{3, 2};
    second.selection = {Range{0, 0, 1, 1}, Range{3, 2, 5, 4}};
    // One print area per sheet, the second one hidden, so sheetIndex and hidden are both carried
    // through.
    wb.names.push_back(
        DefinedName{"Print_Area", kBuiltinPrintArea, 0, "'Team roster'!$A$1:$G$47", false});
    wb.names.push_back(
        DefinedName{"Print_Area", kBuiltinPrintArea, 1, "'Zweite Seite'!$B$2", true});
    return wb;
}

TEST(Biff8RoundTrip, GivesBackEveryFeatureOfTheModel) {
    Workbook wb = everyFeature();
    expectSameWorkbook(wb, roundTrip(wb));
}

// Compares write(read(write(wb))) with write(wb) byte for byte. The reader must keep everything
// the writer put in the stream, and the writer must lay the records out the same way both times.
TEST(Biff8RoundTrip, SecondRoundTripIsByteIdentical) {
    Workbook wb = everyFeature();
    std::vector<std::uint8_t> first = biff8::writeWorkbookStream(wb);
    std::vector<std::uint8_t> second = biff8::writeWorkbookStream(biff8::readWorkbookStream(first));
    ASSERT_EQ(first.size(), second.size());
    auto diff = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_TRUE(diff.first == first.end())
        << "first difference at byte " << (diff.first - first.begin());
}

TEST(Biff8RoundTrip, FormulaCellsKeepTextAndCachedResult) {
    Workbook wb;
    Sheet& s = wb.addSheet("Sheet1");
    s.at(0, 0).value = Value::fromNumber(2);
    s.at(1, 0) = Cell{Value::fromNumber(0), "COUNTA(C12:C38)", 0};
    // A text result of 301 characters whose last character is not ASCII.
    s.at(2, 0) = Cell{Value::fromText(std::string(300, 'x') + "ß"), "A1&\"x\"", 0};
    s.at(3, 0) = Cell{Value::fromBool(true), "A1>1", 0};
    s.at(4, 0) = Cell{Value::fromError(ErrorCode::Div0), "A1/0", 0};
    // A formula whose cached value is empty.
    s.at(5, 0) = Cell{Value::empty(), "A1", 0};
    // A reference to another sheet goes through EXTERNSHEET.
    s.at(6, 0) = Cell{Value::fromNumber(3), "SUM('Second sheet'!A1:B2)", 0};
    // The second sheet refers back to Sheet1 without quotes, since that name has no space.
    wb.addSheet("Second sheet").at(0, 0) = Cell{Value::fromNumber(4), "Sheet1!A1*2", 0};
    expectSameWorkbook(wb, roundTrip(wb));
}

TEST(Biff8Write, FormulaThatDoesNotCompileNamesTheCell) {
    Workbook wb;
    wb.addSheet("Sheet1").at(46, 1) = Cell{Value::fromNumber(0), "COUNTA(((", 0};
    try {
        biff8::writeWorkbook(wb);
        FAIL() << "no error";
    } catch (const Error& e) {
        // Row 46 and column 1, counted from zero, are named B47.
        EXPECT_NE(std::string(e.what()).find("Sheet1!B47"), std::string::npos) << e.what();
    }
}

// Text of `n` characters whose first part needs UTF-16 and whose rest is plain.
std::string wideThenPlain(std::size_t n) { return "\xE5\x90\x8D" + std::string(n - 1, 'a'); }

TEST(Biff8SharedStrings, ContinueRecordsRestartWithTheirOwnFlagByte) {
    Workbook wb;
    Sheet& s = wb.addSheet("Sheet1");
    // Plain strings fill most of the SST record, then a string starting with
    // a wide character crosses into CONTINUE with compressed characters.
    for (int i = 0; i < 700; ++i)
        s.at(i, 0).value = Value::fromText("string number " + std::to_string(i));
    s.at(0, 1).value = Value::fromText(wideThenPlain(6000));
    s.at(1, 1).value = Value::fromText(std::string(256, 'L'));
    // Exactly kMaxCellTextLength characters, the last of them two bytes in UTF-8.
    s.at(2, 1).value = Value::fromText(std::string(kMaxCellTextLength - 1, 'M') + "\xC3\xA9");
    s.at(3, 1).value = Value::fromText(wideThenPlain(kMaxCellTextLength));
    std::vector<std::uint8_t> stream = biff8::writeWorkbookStream(wb);
    std::vector<RawRecord> records = biff8Records(stream);
    std::size_t sst = 0;
    while (records[sst].type != 0x00FC) ++sst;
    int continues = 0, compressedContinues = 0;
    // Counts the CONTINUE records right after the SST; one whose first byte is 0 restarts a string
    // with one byte per character.
    for (std::size_t i = sst + 1; records[i].type == 0x003C; ++i) {
        ++continues;
        // 8224 bytes is the largest record body BIFF8 allows, for the SST and its CONTINUE records
        // alike.
        EXPECT_LE(records[i].data.size(), 8224u);
        if (!records[i].data.empty() && records[i].data[0] == 0) ++compressedContinues;
    }
    EXPECT_LE(records[sst].data.size(), 8224u);
    EXPECT_GE(continues, 9);
    EXPECT_GE(compressedContinues, 1);
    EXPECT_EQ(records[sst + 1 + continues].type, 0x00FF) << "EXTSST follows the shared strings";
    // Every text cell goes through the shared string table.
    for (const RawRecord& r : records) EXPECT_NE(r.type, 0x0204) << "LABEL is never written";
    Workbook back = biff8::readWorkbookStream(stream);
    expectSameWorkbook(wb, back);
}

TEST(Biff8SharedStrings, StringHeaderIsNeverSplitAcrossRecords) {
    // Fill the SST record so the next string header would straddle the
    // boundary, for each possible amount of room left.
    for (int pad = 0; pad < 6; ++pad) {
        Workbook wb;
        Sheet& s = wb.addSheet("Sheet1");
        // 8 bytes of counts, then 3 + 8216 - pad bytes of the first string.
        s.at(0, 0).value = Value::fromText(std::string(8210 - pad, 'p'));
        // Two wide characters: a 3-byte header, then their character data.
        s.at(1, 0).value = Value::fromText("\xE5\x90\x8D\xE5\x90\x8D");
        s.at(2, 0).value = Value::fromText("tail");
        std::vector<std::uint8_t> stream = biff8::writeWorkbookStream(wb);
        std::vector<RawRecord> records = biff8Records(stream);
        std::size_t sst = 0;
        while (records[sst].type != 0x00FC) ++sst;
        // Each pad needs a CONTINUE, and reading back must give every string unchanged wherever
        // the writer broke the data.
        ASSERT_EQ(records[sst + 1].type, 0x003C) << pad;
        expectSameWorkbook(wb, biff8::readWorkbookStream(stream));
    }
}

TEST(Biff8SharedStrings, TextLongerThanACellHoldsIsAnErrorNamingTheCell) {
    Workbook wb;
    wb.addSheet("Team roster").at(11, 2).value =
        Value::fromText(std::string(kMaxCellTextLength + 1, 'x'));
    try {
        biff8::writeWorkbook(wb);
        FAIL() << "no error";
    } catch (const Error& e) {
        // The sheet name has a space, so it is quoted; row 11 and column 2, counted from zero,
        // give C12.
        EXPECT_NE(std::string(e.what()).find("'Team roster'!C12"), std::string::npos) << e.what();
    }
}

TEST(Biff8Write, MergesAreSplitInRecordsOf1027AndOneCellMergesLeftOut) {
    Workbook wb;
    Sheet& s = wb.addSheet("Sheet1");
    // 1028 merges of two cells each; the first 16 bits of each 0x00E5 record hold its count.
    for (int i = 0; i < 1028; ++i) s.merges.push_back(Range{i, 0, i, 1});
    s.merges.push_back(Range{2000, 3, 2000, 3});
    std::vector<std::uint8_t> stream = biff8::writeWorkbookStream(wb);
    std::vector<std::size_t> counts;
    for (const RawRecord& r : biff8Records(stream))
        if (r.type == 0x00E5) counts.push_back(r.data[0] | r.data[1] << 8);
    // The 1028 merges are written as records of 1027 and 1, and the one-cell range at row 2000 is
    // left out, so 1028 merges come back.
    EXPECT_EQ(counts, (std::vector<std::size_t>{1027, 1}));
    Workbook back = biff8::readWorkbookStream(stream);
    ASSERT_EQ(back.sheets()[0].merges.size(), 1028u);
    EXPECT_TRUE(back.sheets()[0].merges.back() == (Range{1027, 0, 1027, 1}));
}

std::array<std::uint32_t, 4> dimensionsOf(const Workbook& wb) {
    // Takes the first DIMENSIONS record: first row and last row plus one as 32-bit fields, then
    // first column and last column plus one as 16-bit fields. Gives all zeros if the stream has no
    // such record.
    for (const RawRecord& r : biff8Records(biff8::writeWorkbookStream(wb)))
        if (r.type == 0x0200) {
            auto u32 = [&](std::size_t at) { return r.u32(at); };
            return {u32(0), u32(4), r.u16(8), r.u16(10)};
        }
    return {};
}

TEST(Biff8Write, DimensionsHoldLastRowAndColumnPlusOne) {
    Workbook empty;
    empty.addSheet("Sheet1");
    EXPECT_EQ(dimensionsOf(empty), (std::array<std::uint32_t, 4>{0, 0, 0, 0}));
    Workbook used;
    Sheet& s = used.addSheet("Sheet1");
    s.at(2, 1).value = Value::fromNumber(1);
    s.at(4, 3).style = used.intern(withFormat("0"));
    // A value at (2,1) and a styled blank at (4,3) give rows 2 to 5 and columns 1 to 4, so a
    // styled blank counts as used.
    EXPECT_EQ(dimensionsOf(used), (std::array<std::uint32_t, 4>{2, 5, 1, 4}));
    // An empty sheet must also survive the round trip.
    expectSameWorkbook(empty, roundTrip(empty));
}

TEST(Biff8Write, IndexAndDbCellPointAtRowsAndCells) {
    Workbook wb;
    Sheet& s = wb.addSheet("Sheet1");
    // 70 rows at every other index, 0 to 138, with three numeric cells each.
    for (int r = 0; r < 70; ++r)
        for (int c = 0; c < 3; ++c) s.at(r * 2, c).value = Value::fromNumber(r * 10 + c + 0.5);
    std::vector<std::uint8_t> stream = biff8::writeWorkbookStream(wb);
    std::vector<RawRecord> records = biff8Records(stream);
    auto at = [&](std::size_t offset) -> const RawRecord* {
        for (const RawRecord& r : records)
            if (r.offset == offset) return &r;
        return nullptr;
    };
    const RawRecord* index = nullptr;
    for (const RawRecord& r : records)
        if (r.type == 0x020B) index = &r;
    ASSERT_NE(index, nullptr);
    // INDEX holds the first row, 0, at byte 4 and the last row plus one, 139, at byte 8. The
    // offset of DEFCOLWIDTH follows at 12, then one DBCELL offset per block.
    EXPECT_EQ(index->u32(4), 0u);
    EXPECT_EQ(index->u32(8), 139u);
    const RawRecord* defColWidth = at(index->u32(12));
    ASSERT_NE(defColWidth, nullptr);
    EXPECT_EQ(defColWidth->type, 0x0055);
    std::size_t blocks = (index->data.size() - 16) / 4;
    EXPECT_EQ(blocks, 5u);  // rows 0..138 in blocks of 32
    for (std::size_t b = 0; b < blocks; ++b) {
        const RawRecord* dbcell = at(index->u32(16 + 4 * b));
        ASSERT_NE(dbcell, nullptr);
        ASSERT_EQ(dbcell->type, 0x00D7);
        // The first field of a DBCELL is the distance back from the DBCELL to the first ROW record
        // of its block.
        const RawRecord* firstRow = at(dbcell->offset - dbcell->u32(0));
        ASSERT_NE(firstRow, nullptr);
        EXPECT_EQ(firstRow->type, 0x0208);
        // A ROW record is 20 bytes with its header, so this is the start of the record after the
        // first ROW. Each 16-bit field that follows adds the distance to the first cell of the
        // next row.
        std::size_t cell = firstRow->offset + 20;
        for (std::size_t k = 4; k < dbcell->data.size(); k += 2) {
            cell += dbcell->u16(k);
            const RawRecord* first = at(cell);
            ASSERT_NE(first, nullptr);
            EXPECT_TRUE(first->type == 0x027E || first->type == 0x0203) << std::hex << first->type;
            // Rows sit at every other index, so each step moves 2 rows past the block's first row.
            EXPECT_EQ(first->u16(0), firstRow->u16(0) + (k - 4) / 2 * 2)
                << "first cell of each row";
            EXPECT_EQ(first->u16(2), 0);
        }
    }
}

TEST(Biff8Write, FontTableSkipsIndexFourAndStylesShareXfs) {
    Workbook wb;
    Sheet& s = wb.addSheet("Sheet1");
    // 3,000 different styles, each used twice: one XF each, and the fonts
    // after the four default ones start at index 5.
    for (int i = 0; i < 3000; ++i) {
        // Height takes 10 values and weight flips every 10 styles, giving 20 fonts. Height, weight
        // and fill together fix i mod 1120, and the indent i / 1120 fixes the rest, so all 3,000
        // styles differ.
        Style st;
        st.font.heightTwips = static_cast<std::uint16_t>(160 + (i % 10) * 20);
        st.font.weight = (i / 10) % 2 ? 700 : 400;
        st.fill = Fill{1, static_cast<ColorIndex>(8 + (i / 20) % 56), 65};
        st.indent = static_cast<std::uint8_t>(i / 1120);
        StyleId id = wb.intern(st);
        s.at(i, 0).style = id;
        // Each style is used by two cells; sharing means one XF per style, not one per cell.
        s.at(i, 1).style = id;
    }
    std::vector<std::uint8_t> stream = biff8::writeWorkbookStream(wb);
    int fonts = 0, xfs = 0;
    for (const RawRecord& r : biff8Records(stream)) {
        fonts += r.type == 0x0031;
        xfs += r.type == 0x00E0;
    }
    EXPECT_EQ(fonts, 4 + 19);  // Normal x4, then 20 fonts less the one equal to Normal
    EXPECT_EQ(xfs, 15 + 3001);
    expectSameWorkbook(wb, biff8::readWorkbookStream(stream));

    Workbook tooMany;
    Sheet& t = tooMany.addSheet("Sheet1");
    // 4,100 distinct number formats, each in its own style, must make the writer throw.
    for (int i = 0; i < 4100; ++i) t.at(i, 0).style = tooMany.intern(withFormat(std::to_string(i)));
    EXPECT_THROW(biff8::writeWorkbook(tooMany), Error);
}

TEST(Biff8Write, RejectsWorkbooksTheFormatCannotHold) {
    Workbook none;
    // A workbook with no sheets at all.
    EXPECT_THROW(biff8::writeWorkbook(none), Error);
    // Sheet names that are empty, contain ':' or brackets, or are longer than 31 characters.
    for (const char* name : {"", "a:b", "[x]", "this name is longer than 31 chars"}) {
        Workbook wb;
        wb.addSheet(name);
        EXPECT_THROW(biff8::writeWorkbook(wb), Error) << name;
    }
    Workbook twins;
    twins.addSheet("Roster");
    // Names that differ only in letter case count as duplicates.
    twins.addSheet("ROSTER");
    EXPECT_THROW(biff8::writeWorkbook(twins), Error);
}

}  // namespace
}  // namespace kelvaron::spreadsheet
