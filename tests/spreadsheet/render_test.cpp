#include "spreadsheet/render.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <algorithm>
#include <cstring>

#include "spreadsheet/biff8.h"

namespace kelvaron::spreadsheet {
namespace {

constexpr ColorIndex kRed = 10, kGreen = 11, kBlue = 12, kYellow = 13, kWhite = 9;

// Dark pixels (ink) in a rectangle of the picture.
int inkIn(const QImage& image, const QRect& rect) {
    int count = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++count;
    return count;
}

QRgb rgbOf(int r, int g, int b) { return qRgb(r, g, b); }

RowInfo customHeight(int twips) {
    RowInfo info;
    info.heightTwips = static_cast<std::uint16_t>(twips);
    info.customHeight = true;
    return info;
}

Style filled(ColorIndex color) {
    Style style;
    style.fill = {1, color, kColorSystemBackground};
    return style;
}

// A small sheet with known geometry: columns of 64 px (A, C...) and B of
// 33 px; rows of 17 px (the default 12.75 pt) unless set.
struct SmallSheet {
    Workbook wb;
    Sheet* sheet;
    SmallSheet() : sheet(&wb.addSheet("S")) { sheet->showGridlines = false; }
    Cell& cell(const char* address) {
        CellRef ref = parseCellAddress(address);
        return sheet->at(ref.row, ref.col);
    }
    void text(const char* address, const std::string& t, Style style = {}) {
        Cell& c = cell(address);
        c.value = Value::fromText(t);
        c.style = wb.intern(style);
    }
    QImage render(const char* range) { return renderRange(wb, *sheet, parseRangeAddress(range)); }
};

TEST(RenderMetrics, ColumnWidthsAndRowHeightsInPixels) {
    SheetMetrics m;  // MDW 7, the widest digit of Arial 10 pt
    const struct {
        int width256, pixels;
    } widths[] = {{438, 12},   {1206, 33}, {3108, 85}, {4827, 132},
                  {7350, 201}, {2560, 70}, {256, 7},   {0, 0}};
    for (const auto& w : widths)
        EXPECT_EQ(m.pixelsFromColumnWidth(w.width256), w.pixels) << w.width256;
    const struct {
        int twips, pixels;
    } heights[] = {{120, 8}, {439, 29}, {360, 24}, {402, 27}, {270, 18}, {255, 17}, {0, 0}};
    for (const auto& h : heights)
        EXPECT_EQ(SheetMetrics::pixelsFromTwips(h.twips), h.pixels) << h.twips;

    Sheet sheet;
    EXPECT_EQ(m.defaultColumnWidthPixels(sheet), 64);  // standard width 8
    sheet.defaultColumnWidth = 10;
    EXPECT_EQ(m.defaultColumnWidthPixels(sheet), 80);  // 75 rounded up to 8s
    sheet.column(1).width = 438;
    sheet.column(2).hidden = true;
    sheet.rowInfo(0) = customHeight(120);
    sheet.rowInfo(1).hidden = true;
    EXPECT_EQ(m.columnWidthPixels(sheet, 0), 80);
    EXPECT_EQ(m.columnWidthPixels(sheet, 1), 12);
    EXPECT_EQ(m.columnWidthPixels(sheet, 2), 0);
    EXPECT_EQ(m.rowHeightPixels(sheet, 0), 8);
    EXPECT_EQ(m.rowHeightPixels(sheet, 1), 0);
    EXPECT_EQ(m.rowHeightPixels(sheet, 2), 17);

    Workbook wb;  // Normal style Arial 10 pt, drawn with Liberation Sans
    EXPECT_EQ(sheetMetrics(wb).maxDigitWidth, 7);
}

TEST(RenderRange, PictureRangeRunsFromA1ToTheEndOfTheUsedRange) {
    Sheet sheet;
    EXPECT_FALSE(pictureRange(sheet));
    sheet.at(4, 0).value = Value::fromNumber(1);  // A5 only: ends in column A
    EXPECT_FALSE(pictureRange(sheet));
    Sheet row1;
    row1.at(0, 5).value = Value::fromNumber(1);  // F1 only: ends in row 1
    EXPECT_FALSE(pictureRange(row1));
    sheet.at(2, 3).style = 1;  // a styled blank D3 counts
    EXPECT_EQ(pictureRange(sheet), (Range{0, 0, 4, 3}));
}

TEST(RenderRange, SizeIsTheSumOfColumnsAndRowsAndEmptyRangesGiveNoPicture) {
    SmallSheet s;
    s.sheet->column(1).width = 1206;          // 33 px
    s.sheet->rowInfo(1) = customHeight(439);  // 29 px
    QImage image = s.render("A1:C3");
    EXPECT_EQ(image.size(), QSize(64 + 33 + 64, 17 + 29 + 17));
    EXPECT_EQ(pictureSize(s.wb, *s.sheet, parseRangeAddress("A1:C3")), image.size());
    EXPECT_TRUE(renderRange(s.wb, *s.sheet, Range{3, 0, 2, 2}).isNull());
    EXPECT_TRUE(renderRange(s.wb, *s.sheet, Range{0, 3, 2, 2}).isNull());
    EXPECT_EQ(renderRange(s.wb, *s.sheet, Range{-4, -4, 0, 1}).size(),
              QSize(64 + 33, 17));  // cut to the sheet
    EXPECT_EQ(renderRange(s.wb, *s.sheet,
                          Range{kMaxRows - 1, kMaxColumns - 1, kMaxRows + 9, kMaxColumns + 9})
                  .size(),
              QSize(64, 17));
    // Nothing styled: all white, and no gridlines when the sheet hides them.
    EXPECT_EQ(image.pixel(63, 10), rgbOf(255, 255, 255));
    s.sheet->showGridlines = true;
    EXPECT_EQ(s.render("A1:C3").pixel(63, 10), rgbOf(0xC0, 0xC0, 0xC0));
}

// However long or wide the range, the picture holds all of it.
TEST(RenderRange, PicturesHoldTheWholeRange) {
    SmallSheet s;
    for (int r = 0; r < 100; ++r) s.sheet->rowInfo(r) = customHeight(8190);  // 546 px each
    Style red;
    red.fill = {1, kRed, kColorSystemBackground};
    s.cell("A100").style = s.wb.intern(red);
    const QImage tall = s.render("A1:A100");
    ASSERT_EQ(tall.size(), QSize(64, 100 * 546));
    EXPECT_EQ(tall.pixel(10, 99 * 546 - 1), rgbOf(255, 255, 255));  // the end of row 99
    EXPECT_EQ(tall.pixel(10, 99 * 546 + 10), rgbOf(255, 0, 0));     // row 100
    EXPECT_EQ(tall.size(), pictureSize(s.wb, *s.sheet, parseRangeAddress("A1:A100")));

    SmallSheet wide;
    for (int c = 0; c < kMaxColumns; ++c) wide.sheet->column(c).width = 0xFFFF;
    const int column = SheetMetrics{}.pixelsFromColumnWidth(0xFFFF);
    EXPECT_EQ(wide.render("A1:IV1").size(), QSize(kMaxColumns * column, 17));
}

TEST(RenderRange, FillsAndBordersInTheirColours) {
    SmallSheet s;
    Style style;
    style.fill = {1, kRed, kColorSystemBackground};
    style.borders.bottom = {LineStyle::Thick, kBlue};
    style.borders.right = {LineStyle::Thin, kGreen};
    style.borders.top = {LineStyle::Double, kBlue};
    style.borders.left = {LineStyle::Hair, kBlue};
    s.cell("B2").style = s.wb.intern(style);
    QImage image = s.render("A1:C3");  // B2 spans x 64..127, y 17..33
    EXPECT_EQ(image.pixel(95, 25), rgbOf(255, 0, 0));
    EXPECT_EQ(image.pixel(127, 25), rgbOf(0, 255, 0));  // thin right line on B's last pixel
    for (int y : {32, 33, 34}) EXPECT_EQ(image.pixel(95, y), rgbOf(0, 0, 255)) << y;  // thick: 3 px
    EXPECT_EQ(image.pixel(95, 15), rgbOf(0, 0, 255));  // double: two lines around the gridline
    EXPECT_EQ(image.pixel(95, 16), rgbOf(255, 255, 255));
    EXPECT_EQ(image.pixel(95, 17), rgbOf(0, 0, 255));
    EXPECT_EQ(image.pixel(63, 20), rgbOf(0, 0, 255));  // hair: every other pixel
    EXPECT_NE(image.pixel(63, 21), rgbOf(0, 0, 255));
    EXPECT_EQ(image.pixel(150, 50), rgbOf(255, 255, 255));  // C3 untouched
    EXPECT_EQ(image.pixel(30, 25), rgbOf(255, 255, 255));   // A2 untouched
}

TEST(RenderRange, MergedBlockIsOneCell) {
    SmallSheet s;
    Style style;
    style.fill = {1, kYellow, kColorSystemBackground};
    style.horizontal = HAlign::Center;
    style.borders = {{LineStyle::Thin, kBlue},
                     {LineStyle::Thin, kBlue},
                     {LineStyle::Thin, kBlue},
                     {LineStyle::Thin, kBlue}};
    const StyleId id = s.wb.intern(style);
    for (const char* a : {"A2", "B2", "C2"}) s.cell(a).style = id;
    s.cell("A2").value = Value::fromText("WW");
    s.sheet->merges.push_back(parseRangeAddress("A2:C2"));
    s.sheet->showGridlines = true;
    QImage image = s.render("A1:D3");                    // block x 0..191, y 17..33
    EXPECT_EQ(image.pixel(63, 20), rgbOf(255, 255, 0));  // no inner border or gridline
    EXPECT_EQ(image.pixel(191, 20), rgbOf(0, 0, 255));   // outline on the right edge
    EXPECT_EQ(image.pixel(30, 33), rgbOf(0, 0, 255));    // and at the bottom
    EXPECT_GT(inkIn(image, QRect(80, 17, 32, 16)), 0);   // text centred in the block
    EXPECT_EQ(inkIn(image, QRect(2, 18, 58, 14)), 0);    // inside the outline
}

TEST(RenderRange, TextOverflowsIntoBlankNeighboursOnly) {
    const std::string longText = "A fairly long sentence that needs room";
    SmallSheet s;
    s.text("A1", longText);
    s.cell("B1").style = s.wb.intern(filled(kWhite));  // styled but blank
    Style right;
    right.horizontal = HAlign::Right;
    s.text("D2", longText, right);
    QImage image = s.render("A1:E2");
    EXPECT_GT(inkIn(image, QRect(64, 0, 64, 16)), 0);    // A1 flows over B1
    EXPECT_GT(inkIn(image, QRect(128, 17, 64, 16)), 0);  // D2 flows left over C2
    EXPECT_EQ(inkIn(image, QRect(256, 17, 64, 16)), 0);  // not right of D2

    Style centre;
    centre.horizontal = HAlign::Center;
    s.text("C3", longText, centre);  // flows both ways
    image = s.render("A1:E3");
    EXPECT_GT(inkIn(image, QRect(64, 34, 64, 16)), 0);
    EXPECT_GT(inkIn(image, QRect(192, 34, 64, 16)), 0);

    s.cell("B1").value = Value::fromNumber(1);  // a value stops the overflow
    s.cell("B1").style = 0;
    image = s.render("A1:E2");
    EXPECT_EQ(inkIn(image, QRect(64, 0, 50, 16)), 0);  // B1's own "1" is at its right end
    EXPECT_GT(inkIn(image, QRect(114, 0, 14, 16)), 0);
}

TEST(RenderRange, NumbersTooWideShowHashesAndNeverOverflow) {
    SmallSheet s;
    s.sheet->column(0).width = 1206;  // 33 px
    Style fixed;
    fixed.numberFormat = "0.00";
    s.cell("A1").value = Value::fromNumber(123456789);
    s.cell("A1").style = s.wb.intern(fixed);
    s.cell("A2").value = Value::fromNumber(123456789);  // General gives up digits
    QImage image = s.render("A1:B2");
    EXPECT_GT(inkIn(image, QRect(0, 0, 32, 16)), 0);
    EXPECT_EQ(inkIn(image, QRect(33, 0, 64, 34)), 0);
    EXPECT_GT(inkIn(image, QRect(0, 17, 32, 16)), 0);
}

TEST(RenderRange, WrappedTextStaysInItsCell) {
    SmallSheet s;
    s.sheet->rowInfo(0) = customHeight(1200);  // 80 px
    Style wrap;
    wrap.wrap = true;
    wrap.vertical = VAlign::Top;
    s.text("A1", "one two three four five six seven eight nine ten", wrap);
    QImage image = s.render("A1:B1");
    EXPECT_GT(inkIn(image, QRect(0, 0, 63, 15)), 0);   // first line
    EXPECT_GT(inkIn(image, QRect(0, 30, 63, 15)), 0);  // later lines
    EXPECT_EQ(inkIn(image, QRect(64, 0, 64, 80)), 0);  // nothing in B1
}

TEST(RenderRange, VerticalAlignment) {
    const struct {
        VAlign align;
        int inkTop, inkBottom;  // expected ink in the top and bottom thirds of an 60 px row
    } cases[] = {{VAlign::Top, 1, 0}, {VAlign::Bottom, 0, 1}, {VAlign::Center, 0, 0}};
    for (const auto& c : cases) {
        SmallSheet s;
        s.sheet->rowInfo(0) = customHeight(900);  // 60 px
        Style style;
        style.vertical = c.align;
        s.text("A1", "Ag", style);
        QImage image = s.render("A1:A1");
        EXPECT_EQ(inkIn(image, QRect(0, 0, 63, 20)) > 0, c.inkTop == 1)
            << static_cast<int>(c.align);
        EXPECT_EQ(inkIn(image, QRect(0, 40, 63, 19)) > 0, c.inkBottom == 1)
            << static_cast<int>(c.align);
        EXPECT_EQ(inkIn(image, QRect(0, 20, 63, 20)) > 0, c.align == VAlign::Center);
    }
}

TEST(RenderRange, FontsColoursAndStandIns) {
    SmallSheet s;
    Style gothic;
    gothic.font.name = "Century Gothic";
    gothic.font.heightTwips = 280;
    gothic.font.weight = 700;
    gothic.font.color = kRed;
    s.text("A1", "TEAM", gothic);
    QImage image = s.render("A1:B1");
    bool red = false;
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 64; ++x)
            if (image.pixel(x, y) == rgbOf(255, 0, 0)) red = true;
    EXPECT_TRUE(red);
    EXPECT_TRUE(QFontInfo(QFont("Century Gothic")).family().startsWith("URW Gothic"));
    EXPECT_TRUE(QFontInfo(QFont("Arial")).family().startsWith("Liberation Sans"));
}

// The picture assembled from strips of `rows` rows, drawn bottom strip
// first: order must not matter.
QImage inStrips(const RangePicture& picture, int rows) {
    QImage whole(picture.size(), QImage::Format_RGB32);
    whole.fill(Qt::black);
    const int height = picture.size().height();
    for (int top = (height - 1) / rows * rows; top >= 0; top -= rows) {
        QImage strip(picture.size().width(), std::min(rows, height - top), QImage::Format_RGB32);
        strip.fill(Qt::black);  // drawing leaves nothing of what was there
        picture.drawStrip(strip, top);
        for (int y = 0; y < strip.height(); ++y)
            std::memcpy(whole.scanLine(top + y), strip.constScanLine(y),
                        static_cast<std::size_t>(strip.bytesPerLine()));
    }
    return whole;
}

// Everything that crosses a strip's edge: thick, double and dashed borders
// around short rows, a merged block over three rows, wrapped and
// overflowing text, fills and gridlines.
TEST(RangePicture, StripsOfAnyHeightMakeTheWholePicture) {
    SmallSheet s;
    s.sheet->showGridlines = true;
    for (int row = 0; row < 12; ++row) s.sheet->rowInfo(row) = customHeight(row % 3 ? 150 : 300);
    Style boxed;
    boxed.borders = {{LineStyle::Thick, kBlue},
                     {LineStyle::Double, kRed},
                     {LineStyle::MediumDashDot, kGreen},
                     {LineStyle::Double, kBlue}};
    boxed.fill = {1, kYellow, kColorSystemBackground};
    s.text("B2", "merged over three rows", boxed);
    for (const char* a : {"C2", "B3", "C3", "B4", "C4"}) s.cell(a).style = s.wb.intern(boxed);
    s.sheet->merges.push_back(parseRangeAddress("B2:C4"));
    Style wrap;
    wrap.wrap = true;
    wrap.borders.bottom = {LineStyle::Thick, kRed};
    s.text("A6", "wrapped text over several lines of a short row", wrap);
    s.text("A8", "overflowing text into the neighbours on the right");
    Style hair;
    hair.borders.left = hair.borders.top = {LineStyle::Hair, kGreen};
    for (const char* a : {"B9", "C9", "B10", "C10"}) s.cell(a).style = s.wb.intern(hair);
    s.text("D11", "last");

    const RangePicture picture(s.wb, *s.sheet, parseRangeAddress("A1:E12"));
    const QImage whole = picture.image();
    ASSERT_FALSE(whole.isNull());
    EXPECT_TRUE(whole == renderRange(s.wb, *s.sheet, parseRangeAddress("A1:E12")));
    for (int rows : {1, 2, 3, 7, 10, 64, whole.height()})
        EXPECT_TRUE(inStrips(picture, rows) == whole) << rows << "-row strips";

    QImage narrow(whole.width() - 1, 4, QImage::Format_RGB32);
    EXPECT_THROW(picture.drawStrip(narrow, 0), std::invalid_argument);
    QImage past(whole.width(), 4, QImage::Format_RGB32);
    EXPECT_THROW(picture.drawStrip(past, whole.height() - 3), std::invalid_argument);
    QImage wrongFormat(whole.width(), 4, QImage::Format_ARGB32);
    EXPECT_THROW(picture.drawStrip(wrongFormat, 0), std::invalid_argument);
    EXPECT_TRUE(RangePicture(s.wb, *s.sheet, Range{3, 3, 2, 2}).isNull());
}

TEST(RenderRange, TheTemplatePicture) {
    Workbook wb = biff8::loadWorkbookFile(KELVARON_SOURCE_DIR "/resources/template.xls");
    const Sheet& sheet = wb.sheets().at(0);
    const std::optional<Range> range = pictureRange(sheet);
    ASSERT_TRUE(range);
    QImage image = renderRange(wb, sheet, *range);
    // Columns A to G: 12 + 33 + 201 + 85 + 132 + 201 + 201 pixels; rows 1 to
    // 47 from 6, 21.95, 18 and 20.1 point heights.
    EXPECT_EQ(image.size(), QSize(865, 1074));
    EXPECT_EQ(image.pixel(400, 10), rgbOf(0x3A, 0x4A, 0x7E));  // the navy title bar
    EXPECT_EQ(image.pixel(5, 5), rgbOf(255, 255, 255));        // row 1 and column A stay white
    EXPECT_GT(inkIn(image, QRect(12, 8, 853, 29)), 0);         // "TEAM ROSTER"
}

}  // namespace
}  // namespace kelvaron::spreadsheet
