/*
 * Gives the BIFF8 tests three tools that sit on either side of the reader and writer. appendRecord
 * builds record streams by hand for the reader to parse. biff8Records splits a written stream back
 * into records with their offsets, so tests can check sizes, counts and the offsets one record
 * stores to another. expectSameWorkbook compares two models after a round trip, looking styles up
 * in each workbook's own table so models match even when their StyleIds differ.
 */
#pragma once
// Test helpers of the BIFF8 reader and writer: a BIFF8 stream split into its
// records, so tests can look at what was written, and a comparison of two
// workbook models field by field.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "spreadsheet/model.h"

namespace kelvaron::spreadsheet::test {

// One record as it appears in a stream; CONTINUE records stay separate and are not merged into the
// record before them.
struct RawRecord {
    std::uint16_t type = 0;
    std::size_t offset = 0;  // of the record header in the stream
    // Record body without its 4-byte header; it is shorter than the declared size if the stream
    // ended early.
    std::vector<std::uint8_t> data;
    // Little-endian read from data. at() throws std::out_of_range when the field runs past the
    // data, and gtest reports that as a failure.
    std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(data.at(at) | data.at(at + 1) << 8);
    }
    // Low word first: the bytes {0x8B, 0, 0, 0} read as 139.
    std::uint32_t u32(std::size_t at) const {
        return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    }
};

inline std::vector<RawRecord> biff8Records(std::span<const std::uint8_t> stream) {
    std::vector<RawRecord> out;
    std::size_t pos = 0;
    // Moves from header to header: type and size are little-endian 16-bit fields, and the next
    // record starts 4 + size bytes later. Fewer than 4 bytes left at the end are ignored.
    while (pos + 4 <= stream.size()) {
        RawRecord r;
        r.offset = pos;
        r.type = static_cast<std::uint16_t>(stream[pos] | stream[pos + 1] << 8);
        std::size_t size = stream[pos + 2] | stream[pos + 3] << 8;
        // A size that runs past the end keeps only the bytes that exist, and pos then passes the
        // end, which stops the loop.
        r.data.assign(stream.begin() + pos + 4,
                      stream.begin() + std::min(stream.size(), pos + 4 + size));
        pos += 4 + size;
        out.push_back(std::move(r));
    }
    return out;
}

// Builds a record: type, then its data.
inline void appendRecord(std::vector<std::uint8_t>& out, std::uint16_t type,
                         const std::vector<std::uint8_t>& data) {
    // Header first: the type, then the data length, each as 16-bit little-endian.
    out.push_back(static_cast<std::uint8_t>(type));
    out.push_back(static_cast<std::uint8_t>(type >> 8));
    out.push_back(static_cast<std::uint8_t>(data.size()));
    out.push_back(static_cast<std::uint8_t>(data.size() >> 8));
    out.insert(out.end(), data.begin(), data.end());
}

// Compares with Style's ==; the message shows only font names and number formats, to help locate
// the difference.
inline void expectSameStyle(const Style& a, const Style& b, const std::string& where) {
    EXPECT_TRUE(a == b) << "style differs at " << where << ": font " << a.font.name << "/"
                        << b.font.name << " format " << a.numberFormat << "/" << b.numberFormat;
}

// Compares everything the model holds, sheet by sheet.
inline void expectSameWorkbook(const Workbook& a, const Workbook& b) {
    // ASSERT stops here because the loops below index both lists by the same position.
    ASSERT_EQ(a.sheets().size(), b.sheets().size());
    EXPECT_TRUE(a.palette == b.palette);
    EXPECT_EQ(a.activeSheet, b.activeSheet);
    expectSameStyle(a.style(0), b.style(0), "the default style");
    // The names are compared by position, so they must also be in the same order.
    ASSERT_EQ(a.names.size(), b.names.size());
    for (std::size_t i = 0; i < a.names.size(); ++i) {
        EXPECT_EQ(a.names[i].name, b.names[i].name);
        EXPECT_EQ(a.names[i].builtin, b.names[i].builtin);
        EXPECT_EQ(a.names[i].sheetIndex, b.names[i].sheetIndex);
        EXPECT_EQ(a.names[i].formula, b.names[i].formula);
        EXPECT_EQ(a.names[i].hidden, b.names[i].hidden);
    }
    for (std::size_t s = 0; s < a.sheets().size(); ++s) {
        const Sheet& x = a.sheets()[s];
        const Sheet& y = b.sheets()[s];
        SCOPED_TRACE("sheet " + x.name());
        EXPECT_EQ(x.name(), y.name());
        // Equal counts, plus every cell of x being found in y, mean both sheets hold the same set
        // of cells.
        ASSERT_EQ(x.cellCount(), y.cellCount());
        // An ASSERT inside the lambda returns only from the check of this cell, so the walk goes
        // on to the next one.
        x.forEachCell([&](int r, int c, const Cell& cell) {
            std::string where = cellAddress({r, c});
            const Cell* other = y.find(r, c);
            ASSERT_NE(other, nullptr) << where;
            EXPECT_TRUE(cell.value == other->value)
                << where << ": " << cell.value.text << " / " << other->value.text << " "
                << cell.value.number << " / " << other->value.number;
            EXPECT_EQ(cell.formula, other->formula) << where;
            // Styles are compared through each workbook's style table and not by StyleId.
            expectSameStyle(a.style(cell.style), b.style(other->style), where);
        });
        ASSERT_EQ(x.rowInfos().size(), y.rowInfos().size());
        for (const auto& [row, info] : x.rowInfos()) {
            const RowInfo* other = y.findRowInfo(row);
            ASSERT_NE(other, nullptr) << "row " << row + 1;
            EXPECT_EQ(info.customHeight, other->customHeight);
            // Rows without a custom height need only agree on that flag.
            if (info.customHeight) {
                EXPECT_EQ(info.heightTwips, other->heightTwips) << "row " << row + 1;
            }
            EXPECT_EQ(info.hidden, other->hidden);
            EXPECT_EQ(info.style.has_value(), other->style.has_value());
            if (info.style && other->style)
                expectSameStyle(a.style(*info.style), b.style(*other->style), "row style");
        }
        // Every column up to kMaxColumns is compared, so columns left at their defaults must agree
        // too; for a column style only its presence is checked.
        for (int c = 0; c < kMaxColumns; ++c) {
            const ColumnInfo& p = x.column(c);
            const ColumnInfo& q = y.column(c);
            EXPECT_EQ(p.width, q.width) << "column " << c;
            EXPECT_EQ(p.hidden, q.hidden) << "column " << c;
            EXPECT_EQ(p.customWidth, q.customWidth) << "column " << c;
            EXPECT_EQ(p.style.has_value(), q.style.has_value()) << "column " << c;
        }
        EXPECT_EQ(x.defaultRowHeightTwips, y.defaultRowHeightTwips);
        EXPECT_EQ(x.defaultColumnWidth, y.defaultColumnWidth);
        // Merges are compared as whole lists, in order.
        EXPECT_TRUE(x.merges == y.merges);
        EXPECT_EQ(x.showGridlines, y.showGridlines);
        EXPECT_EQ(x.zoomPercent, y.zoomPercent);
        EXPECT_TRUE(x.activeCell == y.activeCell);
        EXPECT_TRUE(x.selection == y.selection);
        EXPECT_EQ(x.selected, y.selected);
        const PageSetup& p = x.pageSetup;
        const PageSetup& q = y.pageSetup;
        EXPECT_EQ(p.paperSize, q.paperSize);
        EXPECT_EQ(p.landscape, q.landscape);
        EXPECT_EQ(p.scale, q.scale);
        EXPECT_EQ(p.fitToPage, q.fitToPage);
        EXPECT_EQ(p.fitWidth, q.fitWidth);
        EXPECT_EQ(p.fitHeight, q.fitHeight);
        EXPECT_EQ(p.leftMargin, q.leftMargin);
        EXPECT_EQ(p.rightMargin, q.rightMargin);
        EXPECT_EQ(p.topMargin, q.topMargin);
        EXPECT_EQ(p.bottomMargin, q.bottomMargin);
        EXPECT_EQ(p.headerMargin, q.headerMargin);
        EXPECT_EQ(p.footerMargin, q.footerMargin);
        EXPECT_EQ(p.centerHorizontally, q.centerHorizontally);
        EXPECT_EQ(p.centerVertically, q.centerVertically);
        EXPECT_EQ(p.printGridlines, q.printGridlines);
        EXPECT_EQ(p.printHeadings, q.printHeadings);
        EXPECT_EQ(p.header, q.header);
        EXPECT_EQ(p.footer, q.footer);
    }
}

}  // namespace kelvaron::spreadsheet::test
