// Reading workbooks that other programs wrote, and refusing malformed input
// with a clear failure.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "biff8_records.h"
#include "spreadsheet/biff8.h"
#include "spreadsheet/compound_file.h"

namespace kelvaron::spreadsheet {
namespace {

using test::appendRecord;
using test::expectSameWorkbook;

// Keeps only the low byte of each value, so byte lists can be written as plain ints and character
// literals.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Concatenates two byte vectors; the left side is taken by value, so a chain such as u16(a) +
// u16(b) + u32(c) builds one buffer from left to right.
std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a,
                                    const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Little-endian 16-bit field: u16(0x0208) gives {0x08, 0x02}.
std::vector<std::uint8_t> u16(int v) { return bytesOf({v & 0xFF, (v >> 8) & 0xFF}); }
// Low half first, so u32(0x3FE00000) gives {0x00, 0x00, 0xE0, 0x3F}.
std::vector<std::uint8_t> u32(std::uint32_t v) {
    return u16(static_cast<int>(v & 0xFFFF)) + u16(static_cast<int>(v >> 16));
}
// The six bytes that open a cell record: row, column, then the same constant 15 in the third field
// for every cell built here.
std::vector<std::uint8_t> cellHead(int row, int col) { return u16(row) + u16(col) + u16(15); }
// BOF body with version 0x0600 and the given substream type; streamWithSheet passes 5 for the
// workbook globals and 0x10 for the worksheet.
std::vector<std::uint8_t> bof(int type) {
    return u16(0x0600) + u16(type) + u32(0) + u32(0) + u32(6);
}

// A workbook stream as other writers lay it out: one sheet holding the given records.
std::vector<std::uint8_t> streamWithSheet(
    const std::vector<std::pair<int, std::vector<std::uint8_t>>>& records) {
    std::vector<std::uint8_t> s;
    appendRecord(s, 0x0809, bof(5));
    // The first four data bytes of the sheet entry hold the stream offset of the sheet's BOF.
    // offsetAt skips the 4-byte record header so that field can be patched once the offset is
    // known.
    std::size_t offsetAt = s.size() + 4;
    // Sheet entry with a zero offset as placeholder; the third of the next four bytes is the name
    // length, 5 for "Sheet".
    appendRecord(s, 0x0085, u32(0) + bytesOf({0, 0, 5, 0}) + bytesOf({'S', 'h', 'e', 'e', 't'}));
    appendRecord(s, 0x000A, {});
    // The sheet's BOF comes right after the globals' EOF, so the current size is its offset. The
    // patch has to happen here, before the sheet's records are appended.
    std::vector<std::uint8_t> offset = u32(static_cast<std::uint32_t>(s.size()));
    std::copy(offset.begin(), offset.end(), s.begin() + static_cast<std::ptrdiff_t>(offsetAt));
    appendRecord(s, 0x0809, bof(0x10));
    // The caller's records go between the sheet's BOF and EOF in the given order, so a record
    // placed right after a formula follows it in the stream.
    for (const auto& [type, data] : records)
        appendRecord(s, static_cast<std::uint16_t>(type), data);
    appendRecord(s, 0x000A, {});
    return s;
}

// Hand-built records in layouts other writers use. ROW and STRING records add no cells, so 10
// remain: A1, B1, A2:C2, A3:C3, B5 and C5.
TEST(Biff8Read, ReadsCellRecordsOfOtherWriters) {
    // Body of the shared formula: token byte 0x01 followed by row 0 and column 0.
    std::vector<std::uint8_t> ptgExp = bytesOf({0x01}) + u16(0) + u16(0);
    std::vector<std::uint8_t> unknownToken = bytesOf({0xFF, 0xFF});
    // MULRK values: 22 has bit 1 set and bit 0 clear, so it is the integer 22 >> 2 = 5; (125 << 2)
    // | 3 sets both bits, so 125 is divided by 100 to give 1.25; 0x3FE00000 has both low bits
    // clear and forms the top 32 bits of the double 0.5.
    auto stream = streamWithSheet({
        {0x0204, cellHead(0, 0) + u16(5) + bytesOf({0, 'L', 'a', 'b', 'e', 'l'})},  // LABEL
        {0x00D6,
         cellHead(0, 1) + u16(2) + bytesOf({1, 0xA9, 0x03, 'x', 0}) + u16(0)},  // RSTRING "Ωx"
        {0x00BD, u16(1) + u16(0) + u16(15) + u32(22) + u16(15) + u32((125u << 2) | 3) + u16(15) +
                     u32(0x3FE00000) + u16(2)},  // MULRK 5, 1.25, 0.5
        {0x0006, cellHead(2, 0) + u32(0) + u32(0x401C0000) + u16(8) + u32(0) + u16(5) +
                     ptgExp},  // shared: 7
        {0x0006, cellHead(2, 1) + bytesOf({0, 0, 0, 0, 0, 0, 0xFF, 0xFF}) + u16(0) + u32(0) +
                     u16(2) + unknownToken},
        {0x0207, u16(6) + bytesOf({0, 'c', 'a', 'c', 'h', 'e', 'd'})},  // STRING
        {0x0006, cellHead(2, 2) + bytesOf({2, 0, 0x2A, 0, 0, 0, 0xFF, 0xFF}) + u16(0) + u32(0) +
                     u16(2) + unknownToken},  // cached #N/A
        {0x0208, u16(7) + u16(0) + u16(0) + u16(300) + u32(0) + u16(0x0160) +
                     u16(15)},                                   // hidden, custom height
        {0x00BE, u16(4) + u16(1) + u16(15) + u16(15) + u16(2)},  // MULBLANK B5:C5
    });
    Workbook wb = biff8::readWorkbookStream(stream);
    const Sheet& s = wb.sheets().at(0);
    EXPECT_EQ(s.name(), "Sheet");
    EXPECT_EQ(s.find(0, 0)->value, Value::fromText("Label"));
    // The RSTRING stores flag byte 1 and the UTF-16 unit 0x03A9 followed by 'x', and the text
    // comes back as UTF-8.
    EXPECT_EQ(s.find(0, 1)->value, Value::fromText("\xCE\xA9x"));
    EXPECT_EQ(s.find(1, 0)->value, Value::fromNumber(5));
    EXPECT_EQ(s.find(1, 1)->value, Value::fromNumber(1.25));
    EXPECT_EQ(s.find(1, 2)->value, Value::fromNumber(0.5));
    // The result bytes u32(0) + u32(0x401C0000) form the double 0x401C000000000000, which is 7.
    EXPECT_EQ(s.find(2, 0)->value, Value::fromNumber(7));
    EXPECT_FALSE(s.find(2, 0)->isFormula()) << "a shared formula keeps its cached value";
    // A result ending in 0xFFFF with type byte 0 means text, taken from the STRING record that
    // follows. The token bytes 0xFF 0xFF that the reader cannot parse do not stop it from reading
    // the cached text.
    EXPECT_EQ(s.find(2, 1)->value, Value::fromText("cached"));
    // Type byte 2 marks an error result, and its code byte 0x2A reads back as #N/A.
    EXPECT_EQ(s.find(2, 2)->value, Value::fromError(ErrorCode::NA));
    // The ROW record for row 7 carries options 0x0160 and height 300; both the hidden flag and the
    // height are expected back.
    ASSERT_NE(s.findRowInfo(7), nullptr);
    EXPECT_TRUE(s.findRowInfo(7)->hidden);
    EXPECT_EQ(s.findRowInfo(7)->heightTwips, 300);
    EXPECT_NE(s.find(4, 1), nullptr);
    EXPECT_NE(s.find(4, 2), nullptr);
    EXPECT_EQ(s.cellCount(), 10u);
}

TEST(Biff8Read, AFarCellCostsOneCellAndEmptyContinuesAreWalkedOnce) {
    // One blank cell at column IV in every row: each row stores that cell only.
    std::vector<std::pair<int, std::vector<std::uint8_t>>> records;
    // One blank record at column 255 in each of kMaxRows rows.
    for (int row = 0; row < kMaxRows; ++row) records.push_back({0x0201, cellHead(row, 255)});
    Workbook far = biff8::readWorkbookStream(streamWithSheet(records));
    const Sheet& sheet = far.sheets().at(0);
    EXPECT_EQ(sheet.cellCount(), static_cast<std::size_t>(kMaxRows));
    ASSERT_NE(sheet.rowCells(kMaxRows - 1), nullptr);
    // rowCells holds only the cells that are stored, so the last row has one entry and not 256.
    ASSERT_EQ(sheet.rowCells(kMaxRows - 1)->cells.size(), 1u);
    EXPECT_EQ(sheet.rowCells(kMaxRows - 1)->cells[0].col, 255);

    // A shared-string table that declares more strings than it holds, and
    // many empty CONTINUE records after it: the strings it has are read.
    std::vector<std::uint8_t> s;
    appendRecord(s, 0x0809, bof(5));
    std::size_t offsetAt = s.size() + 4;
    // Sheet entry with a name length of 1, "S".
    appendRecord(s, 0x0085, u32(0) + bytesOf({0, 0, 1, 0, 'S'}));
    // Declares 1,000,000 strings in total and 1,000,000 unique, but holds only one: length 2, flag
    // byte 0 for one byte per character, then "hi".
    appendRecord(s, 0x00FC, u32(1000000) + u32(1000000) + u16(2) + bytesOf({0, 'h', 'i'}));
    // 200,000 empty CONTINUE records after the SST; reading them must not fail, and the one string
    // that is present must still be found.
    for (int i = 0; i < 200000; ++i) appendRecord(s, 0x003C, {});
    appendRecord(s, 0x000A, {});
    // Same patch as in streamWithSheet: the sheet's offset is known only after the globals' EOF.
    std::vector<std::uint8_t> offset = u32(static_cast<std::uint32_t>(s.size()));
    std::copy(offset.begin(), offset.end(), s.begin() + static_cast<std::ptrdiff_t>(offsetAt));
    appendRecord(s, 0x0809, bof(0x10));
    appendRecord(s, 0x00FD, cellHead(0, 0) + u32(0));  // LABELSST: string 0
    appendRecord(s, 0x000A, {});
    Workbook strings = biff8::readWorkbookStream(s);
    // LABELSST index 0 resolves to "hi" even though the declared counts are wrong.
    EXPECT_EQ(strings.sheets().at(0).find(0, 0)->value, Value::fromText("hi"));
}

TEST(Biff8Read, TheCellsOneFileMakesAreBounded) {
    // MULBLANK records of 255 cells in every row of three sheets' worth
    // would make millions of cells from a few megabytes.
    std::vector<std::uint8_t> mulBlank = u16(0) + u16(0);
    // Row, first column 0, then 255 copies of the 15 field and a last column of 254, so each
    // record covers columns 0 to 254.
    for (int c = 0; c < 255; ++c) mulBlank = mulBlank + u16(15);
    mulBlank = mulBlank + u16(254);
    std::vector<std::pair<int, std::vector<std::uint8_t>>> records;
    for (int row = 0; row < 10000; ++row) {
        std::vector<std::uint8_t> data = mulBlank;
        // Writes the row into the first two bytes, little-endian, so each record covers a
        // different row.
        data[0] = static_cast<std::uint8_t>(row);
        data[1] = static_cast<std::uint8_t>(row >> 8);
        records.push_back({0x00BE, data});
    }
    // 10,000 rows of 255 cells is 2,550,000 cells; the reader has to stop with this message and
    // not build them.
    try {
        biff8::readWorkbookStream(streamWithSheet(records));
        FAIL() << "read";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("more cells than the engine opens"), std::string::npos)
            << e.what();
    }
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector, which the
// caller checks before parsing.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Biff8Read, OpensTheTemplateAfterLibreOfficeResavedItAndSavesItAgain) {
    std::vector<std::uint8_t> file =
        readFile(KELVARON_SOURCE_DIR "/tests/fixtures/template-libreoffice.xls");
    ASSERT_FALSE(file.empty());
    // readWorkbook takes a whole compound file, while readWorkbookStream takes only the workbook
    // stream inside it.
    Workbook wb = biff8::readWorkbook(file);
    ASSERT_EQ(wb.sheets().size(), 1u);
    const Sheet& s = wb.sheets()[0];
    EXPECT_EQ(s.name(), "Team roster");
    EXPECT_EQ(s.find(1, 1)->value, Value::fromText("TEAM ROSTER"));
    EXPECT_EQ(s.find(45, 1)->value, Value::fromText("AUTOMATED PLAYER COUNT"));
    EXPECT_TRUE(wb.style(s.find(1, 1)->style).font.bold());
    EXPECT_EQ(wb.style(s.find(1, 1)->style).font.name, "Century Gothic");
    EXPECT_EQ(s.merges.size(), 21u);
    EXPECT_NE(s.mergeAt(45, 5), nullptr);
    // Widths are compared within 4 units, not exactly.
    EXPECT_NEAR(s.column(2).width, 7350, 4);
    EXPECT_NEAR(s.column(0).width, 438, 4);
    EXPECT_EQ(s.findRowInfo(1)->heightTwips, 439);
    EXPECT_FALSE(s.showGridlines);
    EXPECT_EQ(s.activeCell, (CellRef{10, 8}));
    EXPECT_TRUE(s.pageSetup.fitToPage);
    bool printArea = false;
    // The loop keeps the result of the last print-area name, so that is the one that must hold
    // this range.
    for (const DefinedName& n : wb.names)
        if (n.builtin == kBuiltinPrintArea) printArea = n.formula == "'Team roster'!$A$1:$G$47";
    EXPECT_TRUE(printArea);
    // Saving what was opened gives a file that reads back the same.
    expectSameWorkbook(wb, biff8::readWorkbook(biff8::writeWorkbook(wb)));
}

TEST(Biff8Read, OpensTheCommittedTemplate) {
    std::vector<std::uint8_t> file = readFile(KELVARON_SOURCE_DIR "/resources/template.xls");
    Workbook wb = biff8::readWorkbook(file);
    ASSERT_FALSE(wb.sheets().empty());
    expectSameWorkbook(wb, biff8::readWorkbook(biff8::writeWorkbook(wb)));
}

TEST(Biff8Read, SheetsThatOverlapAreRefused) {
    // Two sheet entries pointing at one substream would read it twice.
    std::vector<std::uint8_t> s;
    appendRecord(s, 0x0809, bof(5));
    // Remembers where each entry's offset field sits, past the 4-byte record header.
    std::size_t first = s.size() + 4;
    appendRecord(s, 0x0085, u32(0) + bytesOf({0, 0, 1, 0, 'A'}));
    std::size_t second = s.size() + 4;
    appendRecord(s, 0x0085, u32(0) + bytesOf({0, 0, 1, 0, 'B'}));
    appendRecord(s, 0x000A, {});
    // Both placeholders get the same offset, the one sheet BOF after the globals' EOF, so the two
    // entries name one substream.
    std::vector<std::uint8_t> offset = u32(static_cast<std::uint32_t>(s.size()));
    std::copy(offset.begin(), offset.end(), s.begin() + static_cast<std::ptrdiff_t>(first));
    std::copy(offset.begin(), offset.end(), s.begin() + static_cast<std::ptrdiff_t>(second));
    appendRecord(s, 0x0809, bof(0x10));
    appendRecord(s, 0x000A, {});
    try {
        biff8::readWorkbookStream(s);
        FAIL() << "read without error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("overlaps"), std::string::npos) << e.what();
    }
}

// The message must start with "Not a workbook: " (rfind from 0 checks only that position) and
// contain reason; an empty reason matches any such message. ADD_FAILURE lets the caller go on to
// check its other inputs.
void expectNotAWorkbook(std::span<const std::uint8_t> file, const std::string& reason) {
    try {
        biff8::readWorkbook(file);
        ADD_FAILURE() << "read without error";
    } catch (const Error& e) {
        std::string what = e.what();
        EXPECT_EQ(what.rfind("Not a workbook: ", 0), 0u) << what;
        EXPECT_NE(what.find(reason), std::string::npos) << what;
    }
}

TEST(Biff8Read, RejectsFilesThatAreNoWorkbook) {
    // Empty input and 2,000 bytes of 'x' are not compound files at all, so only the common prefix
    // is required.
    expectNotAWorkbook({}, "");
    std::vector<std::uint8_t> text(2000, 'x');
    expectNotAWorkbook(text, "");
    // A compound file whose only stream is not named "Workbook".
    expectNotAWorkbook(cfb::write({{"Book", std::vector<std::uint8_t>(100, 0)}}), "older format");
    std::vector<std::uint8_t> biff5;
    // A BOF with version 0x0500 in place of 0x0600.
    appendRecord(biff5, 0x0809, u16(0x0500) + u16(5) + u32(0));
    expectNotAWorkbook(cfb::write({{"Workbook", biff5}}), "97-2003");
    std::vector<std::uint8_t> noBof;
    // A stream that starts with EOF and has no BOF.
    appendRecord(noBof, 0x000A, {});
    expectNotAWorkbook(cfb::write({{"Workbook", noBof}}), "BOF");
}

// A small workbook with a bit of everything, as a stream to damage.
std::vector<std::uint8_t> sampleStream() {
    // Text repeats every 9 rows, so shared strings are reused. One style, a merge, a column width,
    // a row info and a print area add more record kinds for the damage tests to cut through.
    Workbook wb;
    Sheet& s = wb.addSheet("Team roster");
    Style bold;
    bold.font.weight = 700;
    bold.fill = Fill{1, 10, 65};
    StyleId id = wb.intern(bold);
    for (int r = 0; r < 40; ++r) {
        s.at(r, 1) = Cell{Value::fromText("name " + std::to_string(r % 9)), "", id};
        s.at(r, 2).value = Value::fromNumber(r * 0.25);
    }
    s.at(3, 5).value = Value::fromBool(true);
    s.merges.push_back(Range{1, 1, 1, 6});
    s.column(2).width = 3000;
    s.rowInfo(4) = RowInfo{400, true, false, std::nullopt};
    wb.names.push_back(
        DefinedName{"Print_Area", kBuiltinPrintArea, 0, "'Team roster'!$A$1:$G$47", false});
    return biff8::writeWorkbookStream(wb);
}

TEST(Biff8Read, EveryTruncatedStreamIsAClearFailure) {
    std::vector<std::uint8_t> stream = sampleStream();
    // Every proper prefix, from 0 bytes to one short of the whole stream, must fail with the "Not
    // a workbook: " prefix. ASSERT ends the loop at the first prefix that breaks this rule.
    for (std::size_t length = 0; length < stream.size(); ++length) {
        try {
            biff8::readWorkbookStream(std::span(stream.data(), length));
            ADD_FAILURE() << "read a stream cut at " << length;
        } catch (const Error& e) {
            ASSERT_EQ(std::string(e.what()).rfind("Not a workbook: ", 0), 0u) << e.what();
        }
    }
}

TEST(Biff8Read, DamagedStreamsReadOrFailCleanly) {
    std::vector<std::uint8_t> stream = sampleStream();
    // A fixed seed makes each run damage the same bytes.
    std::mt19937 random(20261212);
    for (int round = 0; round < 500; ++round) {
        std::vector<std::uint8_t> damaged = stream;
        // Changes 1 to 4 bytes per round; every third round writes random bytes and the other
        // rounds write 0xFF.
        int flips = 1 + round % 4;
        for (int i = 0; i < flips; ++i) {
            std::size_t at = random() % damaged.size();
            damaged[at] = round % 3 == 0 ? static_cast<std::uint8_t>(random())
                                         : static_cast<std::uint8_t>(0xFF);
        }
        try {
            Workbook wb = biff8::readWorkbookStream(damaged);
            // What was read can be written, or is refused with an Error.
            try {
                biff8::readWorkbookStream(biff8::writeWorkbookStream(wb));
            } catch (const Error& e) {
                ASSERT_EQ(std::string(e.what()).find("Not a workbook"), std::string::npos)
                    << "our own output did not read back: " << e.what();
            }
        } catch (const Error&) {
        }
    }
}

TEST(Biff8Files, MissingFileAndUnwritablePathAreErrors) {
    // Both loading and saving report a folder that does not exist as an Error.
    EXPECT_THROW(biff8::loadWorkbookFile("/nonexistent/folder/book.xls"), Error);
    Workbook wb;
    wb.addSheet("Sheet1");
    EXPECT_THROW(biff8::saveWorkbookFile(wb, "/nonexistent/folder/book.xls"), Error);
}

}  // namespace
}  // namespace kelvaron::spreadsheet
