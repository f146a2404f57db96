// Writes the sample workbooks that the peer checks (xlrd, openpyxl, LibreOffice) read:
//   biff8_peer_samples OUTPUT_DIR
// Each sample's expectations live beside the scripts in tests/peers/expected/.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "spreadsheet/biff8.h"
#include "spreadsheet/xlsx_write.h"

using namespace kelvaron::spreadsheet;

namespace {

// Every kind of cell value and the formatting a reader must see.
Workbook features() {
    // The styles below refer to these colours by the index given in each comment, so changing a
    // slot changes every style that uses it.
    Workbook wb;
    wb.palette[0] = Rgb{0x3A, 0x4A, 0x7E};  // index 8: navy
    wb.palette[1] = Rgb{0xFF, 0xFF, 0xFF};  // index 9: white
    wb.palette[2] = Rgb{0xE2, 0xEB, 0xF6};  // index 10: light blue
    wb.palette[3] = Rgb{0xFD, 0xF6, 0xD7};  // index 11: cream
    wb.palette[4] = Rgb{0x80, 0x80, 0x80};  // index 12: grey
    Sheet& s = wb.addSheet("Features");
    Style title;
    title.font.name = "Century Gothic";
    title.font.heightTwips = 280;
    title.font.weight = 700;
    title.font.color = 9;
    title.horizontal = HAlign::Center;
    title.vertical = VAlign::Center;
    // Fill and border colours are palette indices, here 8 from the palette above.
    title.fill = Fill{1, 8, 65};
    title.borders.left = {LineStyle::Thin, 8};
    title.borders.right = {LineStyle::Thin, 8};
    title.borders.top = {LineStyle::Thin, 8};
    title.borders.bottom = {LineStyle::Thin, 8};
    Style label;
    label.font.name = "Century Gothic";
    label.font.heightTwips = 220;
    label.font.italic = true;
    label.font.color = 8;
    label.fill = Fill{1, 10, 65};
    label.borders.bottom = {LineStyle::Hair, 12};
    label.borders.left = {LineStyle::Medium, 12};
    label.wrap = true;
    Style link;
    link.font.underline = Underline::Single;
    link.font.color = 12;
    link.fill = Fill{1, 11, 65};
    Style date;
    date.numberFormat = "[$-409]d\\-mmm\\-yy;@";
    // Cells refer to styles only through these ids, so each style must be interned before a cell
    // can use it.
    StyleId titleId = wb.intern(title), labelId = wb.intern(label), linkId = wb.intern(link),
            dateId = wb.intern(date);

    // The title text goes in the first cell of the merged range, and cells 2 to 6 of that row
    // carry only the title style, so every cell the merge covers has the same formatting.
    s.at(1, 1) = Cell{Value::fromText("TEAM ROSTER"), "", titleId};
    for (int c = 2; c <= 6; ++c) s.at(1, c).style = titleId;
    s.merges.push_back(Range{1, 1, 1, 6});
    // Characters outside Latin-1, which a BIFF8 string cannot keep in its compressed one-byte
    // form.
    s.at(2, 1) = Cell{Value::fromText("Grüße – 名前"), "", labelId};
    s.at(2, 2) = Cell{Value::fromNumber(42), "", linkId};
    s.at(2, 3).value = Value::fromNumber(-3.25);
    s.at(2, 4).value = Value::fromNumber(1234567.875);
    // A date serial number shown through the date style, so a reader should show a date rather
    // than the bare number.
    s.at(2, 5) = Cell{Value::fromNumber(39448), "", dateId};
    s.at(3, 1).value = Value::fromBool(true);
    s.at(3, 2).value = Value::fromBool(false);
    s.at(3, 3).value = Value::fromError(ErrorCode::Div0);
    s.at(3, 4).value = Value::fromError(ErrorCode::NA);
    // A 304-character string with a marker at its end, so a reader that cuts the text short loses
    // the |end.
    s.at(4, 1).value = Value::fromText(std::string(300, 'x') + "|end");
    std::string longest;
    // Adds letters a to z, repeating, until the text's length equals kMaxCellTextLength.
    for (std::size_t i = 0; longest.size() < kMaxCellTextLength; ++i)
        longest.push_back(static_cast<char>('a' + i % 26));
    s.at(5, 1).value = Value::fromText(longest);
    // Formula cells carry both the formula text and a value written as its cached result; these
    // values are set by hand here, not computed.
    s.at(6, 1) = Cell{Value::fromNumber(2), "COUNTA(B3:C3)", 0};
    s.at(6, 2) = Cell{Value::fromText("42!"), "C3&\"!\"", 0};
    s.at(6, 3) = Cell{Value::fromBool(true), "C3>1", 0};
    s.rowInfo(0) = RowInfo{120, true, false, std::nullopt};
    s.rowInfo(1) = RowInfo{439, true, false, std::nullopt};
    // Columns 0, 1 and 4 get explicit widths with customWidth set; the other columns keep the
    // default width.
    s.column(0).width = 438;
    s.column(0).customWidth = true;
    s.column(1).width = 7350;
    s.column(1).customWidth = true;
    s.column(4).width = 4827;
    s.column(4).customWidth = true;
    // A second merge that spans more than one row and more than one column.
    s.merges.push_back(Range{8, 1, 9, 3});
    s.showGridlines = false;
    // The active cell and the one-cell selection name the same cell, so readers can check that
    // both view settings agree.
    s.activeCell = CellRef{10, 8};
    s.selection = {Range{10, 8, 10, 8}};
    // The print area is a defined name whose text uses absolute references into the Features
    // sheet.
    wb.names.push_back(
        DefinedName{"Print_Area", kBuiltinPrintArea, 0, "Features!$A$1:$G$47", false});
    return wb;
}

// Many shared strings: the table goes on in CONTINUE records, with strings
// that change between compressed and UTF-16 characters at the boundaries.
Workbook strings() {
    Workbook wb;
    Sheet& s = wb.addSheet("Strings");
    // 3000 rows of short strings, every seventh with Greek letters, make a shared string table
    // large enough to need CONTINUE records, and the mix puts both character widths near the
    // record boundaries.
    for (int i = 0; i < 3000; ++i) {
        std::string text = "row " + std::to_string(i);
        if (i % 7 == 0) text += " Ωμέγα";
        s.at(i, 0).value = Value::fromText(text);
        s.at(i, 1).value = Value::fromNumber(i * 1.5);
    }
    // One string of over 9000 characters that starts with a non-Latin-1 character, so it must be
    // stored as UTF-16 and is longer than one record can hold.
    s.at(0, 2).value = Value::fromText("名" + std::string(9000, 'b'));
    return wb;
}

// A sheet longer than a page, set to fit on one page.
Workbook fitToPage() {
    Workbook wb;
    Sheet& s = wb.addSheet("Team roster");
    // 200 rows by 7 columns of labels carrying their 1-based row and column numbers, more than one
    // printed page holds at these widths.
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 7; ++c)
            s.at(r, c).value =
                Value::fromText("R" + std::to_string(r + 1) + "C" + std::to_string(c + 1));
    for (int c = 0; c < 7; ++c) {
        s.column(c).width = 5000;
        s.column(c).customWidth = true;
    }
    PageSetup& p = s.pageSetup;
    // fitToPage with fitWidth and fitHeight of 1 asks readers to shrink the whole sheet onto one
    // page; a scale of 78 is set as well.
    p.fitToPage = true;
    p.fitWidth = 1;
    p.fitHeight = 1;
    p.scale = 78;
    p.leftMargin = p.rightMargin = p.topMargin = p.bottomMargin = 0.5;
    p.centerHorizontally = true;
    // The sheet name contains a space, so the print area quotes it.
    wb.names.push_back(
        DefinedName{"Print_Area", kBuiltinPrintArea, 0, "'Team roster'!$A$1:$G$200", false});
    return wb;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 for wrong usage, 1 for any exception while writing, 0 on success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    try {
        // Creates the folder and any missing parents; an existing folder is not an error.
        std::filesystem::create_directories(dir);
        biff8::saveWorkbookFile(features(), dir + "/features.xls");
        biff8::saveWorkbookFile(strings(), dir + "/strings.xls");
        biff8::saveWorkbookFile(fitToPage(), dir + "/fit_to_page.xls");
        // The same models as .xlsx, for the check against what xlrd reads.
        for (const auto& [name, book] :
             {std::pair{"features", features()}, std::pair{"strings", strings()},
              std::pair{"fit_to_page", fitToPage()}}) {
            // Each model is built anew from the same functions as the .xls files above, so both
            // formats describe the same workbook.
            const std::vector<std::uint8_t> bytes = xlsx::writeWorkbook(book);
            // trunc replaces any earlier file; the stream check after write catches both a failed
            // open and a failed write, since either leaves the stream in a failed state.
            std::ofstream out(dir + "/" + name + ".xlsx", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out) throw std::runtime_error("Cannot write " + dir + "/" + name + ".xlsx");
        }
        // What the engine writes after opening its own file must read the same.
        biff8::saveWorkbookFile(biff8::loadWorkbookFile(dir + "/features.xls"),
                                dir + "/features_resaved.xls");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
