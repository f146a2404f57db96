// Rendering speed: a roster-like sheet with 27 and 1,000 filled player rows.
// Run with --save=FILE.png to write the 27-row picture for a look.

#include "spreadsheet/render.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstring>
#include <string>

#include "roster/roster.h"
#include "spreadsheet/biff8.h"
#include "spreadsheet/formula.h"
#include "workbook/fill_template.h"
#include "workbook/template_resource.h"

using namespace kelvaron::spreadsheet;

namespace {

// Colour indices used by the styles below; makeRoster stores the three custom colours at palette
// slot index minus 8, so kNavy 56 goes to slot 48.
constexpr ColorIndex kNavy = 56, kLightBlue = 57, kCream = 58, kWhite = 9, kGrey = 23, kBlue = 12;

// Brace initialisers in makeRoster fill these in order, so {11, true, kLightBlue} is 11 points,
// bold, light blue fill.
struct Look {
    int points = 9;
    bool bold = false;
    ColorIndex fill = 0;  // 0 = none
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Center;
    bool wrap = false;
    const char* format = "General";
};

// Every style gets the navy Century Gothic font, the size in twips at 20 a point (9 points gives
// 180) and, by default, grey hair borders on all four sides; wb.intern yields the id the cells
// store.
StyleId styleOf(Workbook& wb, const Look& look, bool hairAround = true) {
    Style s;
    s.font.name = "Century Gothic";
    s.font.heightTwips = static_cast<std::uint16_t>(look.points * 20);
    s.font.weight = look.bold ? 700 : 400;
    s.font.color = kNavy;
    // A fill of 0 leaves s.fill as constructed; any other index sets pattern 1 with that
    // foreground.
    if (look.fill) {
        s.fill.pattern = 1;
        s.fill.foreground = look.fill;
    }
    s.horizontal = look.h;
    s.vertical = look.v;
    s.wrap = look.wrap;
    s.numberFormat = look.format;
    if (hairAround) {
        BorderLine hair{LineStyle::Hair, kGrey};
        s.borders = Borders{hair, hair, hair, hair};
    }
    return wb.intern(s);
}

// Styles every cell of the range, then merges it unless it is one cell, so E7 and E8 are styled
// but not merged.
void styleBlock(Sheet& sheet, const Range& r, StyleId id) {
    for (int row = r.firstRow; row <= r.lastRow; ++row)
        for (int col = r.firstCol; col <= r.lastCol; ++col) sheet.at(row, col).style = id;
    if (!r.isSingleCell()) sheet.merges.push_back(r);
}

// Only the value changes; the style set by styleBlock stays.
void setText(Sheet& sheet, const char* address, const std::string& text) {
    CellRef ref = parseCellAddress(address);
    sheet.at(ref.row, ref.col).value = Value::fromText(text);
}

// row1 is the one-based sheet row; rowInfo takes a zero-based index. Points become twips rounded
// to nearest: 21.95 gives 439.5 before truncation, stored as 439.
void rowHeight(Sheet& sheet, int row1, double points) {
    RowInfo& info = sheet.rowInfo(row1 - 1);
    info.heightTwips = static_cast<std::uint16_t>(points * 20 + 0.5);
    info.customHeight = true;
}

// A filled roster sheet shaped like the template: title, team, coach,
// player rows with zebra fills and hair lines, notes box.
Workbook makeRoster(int players) {
    Workbook wb;
    wb.palette[kNavy - 8] = Rgb{0x3A, 0x4A, 0x7E};
    wb.palette[kLightBlue - 8] = Rgb{0xE2, 0xEB, 0xF6};
    wb.palette[kCream - 8] = Rgb{0xFD, 0xF6, 0xD7};
    Sheet& sheet = wb.addSheet("Team roster");
    sheet.showGridlines = false;
    sheet.defaultRowHeightTwips = 270;
    // Widths for columns A to G, then one width for every other column up to kMaxColumns.
    const int widths[] = {438, 1206, 7350, 3108, 4827, 7350, 7350};
    for (int c = 0; c < 7; ++c) sheet.column(c).width = static_cast<std::uint16_t>(widths[c]);
    for (int c = 7; c < kMaxColumns; ++c) sheet.column(c).width = 2560;

    // Rows 1, 6 and 10 are 6-point spacers around the title and team rows 2 to 5 and the coach
    // rows 7 to 9.
    rowHeight(sheet, 1, 6);
    for (int r = 2; r <= 5; ++r) rowHeight(sheet, r, 21.95);
    rowHeight(sheet, 6, 6);
    for (int r = 7; r <= 9; ++r) rowHeight(sheet, r, 18);
    rowHeight(sheet, 10, 6);

    Style title;
    title.font.name = "Century Gothic";
    title.font.heightTwips = 280;
    title.font.weight = 700;
    title.font.color = kWhite;
    title.fill = {1, kNavy, kColorSystemBackground};
    title.horizontal = HAlign::Center;
    title.vertical = VAlign::Center;
    BorderLine thin{LineStyle::Thin, kNavy};
    title.borders = {thin, thin, thin, thin};
    // The title spans B2:G2 as one merged cell with a thin navy frame.
    styleBlock(sheet, parseRangeAddress("B2:G2"), wb.intern(title));
    setText(sheet, "B2", "TEAM ROSTER");

    const StyleId label = styleOf(wb, {11, true, kLightBlue});
    const char* labels[] = {"TEAM NAME", "YEAR/SEASON", "ORGANIZATION"};
    const char* values[] = {"Riverside Hawks", "2026 Spring", "Northside Youth Soccer League"};
    // Rows 3 to 5: label merged over B:C, value over D:G; only row 4 (k == 1) has a cream value
    // fill.
    for (int k = 0; k < 3; ++k) {
        std::string row = std::to_string(3 + k);
        styleBlock(sheet, parseRangeAddress("B" + row + ":C" + row), label);
        setText(sheet, ("B" + row).c_str(), labels[k]);
        styleBlock(sheet, parseRangeAddress("D" + row + ":G" + row),
                   styleOf(wb, {11, false, k == 1 ? kCream : kWhite, HAlign::Center}));
        setText(sheet, ("D" + row).c_str(), values[k]);
    }
    const StyleId small = styleOf(wb, {8, true, kLightBlue});
    styleBlock(sheet, parseRangeAddress("B7:D7"), small);
    setText(sheet, "B7", "COACH'S NAME");
    styleBlock(sheet, parseRangeAddress("E7"), small);
    setText(sheet, "E7", "PHONE NUMBER");
    styleBlock(sheet, parseRangeAddress("F7:G7"), small);
    setText(sheet, "F7", "EMAIL ADDRESS");
    styleBlock(sheet, parseRangeAddress("B8:D8"), styleOf(wb, {9, false, kWhite}));
    setText(sheet, "B8", "Jordan Alvarez");
    styleBlock(sheet, parseRangeAddress("E8"),
               styleOf(wb, {9, false, kWhite, HAlign::Left, VAlign::Center, true}));
    setText(sheet, "E8", "(555) 123-4567");
    styleBlock(sheet, parseRangeAddress("F8:G8"), styleOf(wb, {9, false, kWhite, HAlign::Center}));
    setText(sheet, "F8", "coach@example.org");

    rowHeight(sheet, 11, 18);
    const char* headings[] = {
        "#", "PLAYER'S NAME", "BIRTH DATE", "PHONE NUMBER", "EMAIL ADDRESS", "PARENT'S NAME"};
    // Headings go in row index 10, which is sheet row 11, columns B to G, matching
    // rowHeight(sheet, 11, 18) above.
    for (int c = 0; c < 6; ++c) {
        sheet.at(10, 1 + c).style =
            styleOf(wb, {8, true, kLightBlue, c == 0 ? HAlign::Center : HAlign::Left});
        sheet.at(10, 1 + c).value = Value::fromText(headings[c]);
    }
    // Player p sits at row index 11 + p, sheet row 12 + p, hence rowHeight(row + 1); for 27
    // players that is rows 12 to 38. Even players are white, odd ones cream.
    for (int p = 0; p < players; ++p) {
        const int row = 11 + p;
        rowHeight(sheet, row + 1, 18);
        const ColorIndex fill = p % 2 == 0 ? kWhite : kCream;
        sheet.at(row, 1).style = styleOf(wb, {9, false, fill});
        sheet.at(row, 1).value = Value::fromNumber(p + 1);
        // Column indices 2 to 6 (C to G) wrap; only index 3, under BIRTH DATE, gets the date
        // number format, and its value is a number that grows by 37 a row.
        for (int c = 2; c <= 6; ++c)
            sheet.at(row, c).style =
                styleOf(wb, {9, false, fill, HAlign::Left, VAlign::Center, true,
                             c == 3 ? "[$-409]d\\-mmm\\-yy;@" : "General"});
        sheet.at(row, 2).value = Value::fromText("Player Number " + std::to_string(p + 1));
        sheet.at(row, 3).value = Value::fromNumber(38518 + p * 37);
        sheet.at(row, 4).value = Value::fromText("(555) 010-" + std::to_string(1000 + p));
        sheet.at(row, 5).value = Value::fromText("player" + std::to_string(p + 1) + "@example.org");
        sheet.at(row, 6).value = Value::fromText("Parent Of Player " + std::to_string(p + 1));
    }
    // For 27 players notes is 39: row 39 is the 6-point spacer, rows 40 and 41 hold the count
    // label and the notes box E40:G41.
    const int notes = 11 + players + 1;  // after a spacer row
    rowHeight(sheet, notes, 6);
    rowHeight(sheet, notes + 1, 20.1);
    rowHeight(sheet, notes + 2, 20.1);
    const std::string n1 = std::to_string(notes + 1), n2 = std::to_string(notes + 2);
    styleBlock(sheet, parseRangeAddress("B" + n1 + ":C" + n1), small);
    setText(sheet, ("B" + n1).c_str(), "AUTOMATED PLAYER COUNT");
    styleBlock(sheet, parseRangeAddress("E" + n1 + ":G" + n2),
               styleOf(wb, {9, false, kWhite, HAlign::Left, VAlign::Top, true}));
    setText(sheet, ("E" + n1).c_str(),
            "Practice on Tuesdays and Thursdays at 6 pm; bring water and shin guards.");
    styleBlock(sheet, parseRangeAddress("B" + n2 + ":C" + n2), styleOf(wb, {9, false, kWhite}));
    // notes + 1 as a zero-based index is sheet row 41, column B, inside the B41:C41 block styled
    // just above. Nothing recalculates here, so the value is set to what COUNTA over the 27 rows
    // C12:C38 gives: 27 for 1,000 players, 5 for 5.
    Cell& count = sheet.at(notes + 1, 1);
    count.formula = "COUNTA(C12:C38)";
    count.value = Value::fromNumber(std::min(players, 27));
    (void)kBlue;
    return wb;
}

void renderRoster(benchmark::State& state) {
    // The workbook and its range are made once; only renderRange is timed, and pictureSize
    // afterwards gives the pixel counters.
    Workbook wb = makeRoster(static_cast<int>(state.range(0)));
    const Sheet& sheet = wb.sheets()[0];
    const Range range = *pictureRange(sheet);
    for (auto _ : state) {
        QImage image = renderRange(wb, sheet, range);
        benchmark::DoNotOptimize(image.constBits());
    }
    QSize size = pictureSize(wb, sheet, range);
    state.counters["width_px"] = size.width();
    state.counters["height_px"] = size.height();
}
BENCHMARK(renderRoster)->Arg(27)->Arg(1000)->Unit(benchmark::kMillisecond);

// The real template, filled as the generation fills it (27 players, the
// table's size), then recalculated.
void renderFilledTemplate(benchmark::State& state) {
    // Setup, outside the timed loop; birth dates run from 2/2/2005 for p = 1 to 4/28/2005 for p =
    // 27.
    Workbook wb = biff8::readWorkbook(kelvaron::workbook::builtInTemplateBytes());
    Sheet& sheet = wb.sheets().at(0);
    kelvaron::roster::Roster roster;
    roster.team = "Riverside Hawks";
    roster.season = "2026 Spring";
    roster.organization = "Northside Youth Soccer League";
    roster.coachName = "Jordan Alvarez";
    roster.coachPhone = "(555) 123-4567";
    roster.coachEmail = "coach@example.org";
    for (int p = 1; p <= 27; ++p)
        roster.players.push_back({QStringLiteral("Player Number %1").arg(p),
                                  QStringLiteral("%1/%2/2005").arg(1 + p % 12).arg(1 + p),
                                  QStringLiteral("(555) 010-%1").arg(1000 + p),
                                  QStringLiteral("player%1@example.org").arg(p),
                                  QStringLiteral("Parent Of Player %1").arg(p)});
    kelvaron::workbook::fillTemplate(wb, sheet, roster, InputLocale{});
    formula::recalculate(wb);
    const Range range = *pictureRange(sheet);
    for (auto _ : state) {
        QImage image = renderRange(wb, sheet, range);
        benchmark::DoNotOptimize(image.constBits());
    }
}
// No Arg: a single run with one setting.
BENCHMARK(renderFilledTemplate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The platform has to be chosen before QGuiApplication is constructed; an existing
    // QT_QPA_PLATFORM is respected.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // --save=FILE draws the 27-player makeRoster picture to FILE and exits with 0 if saving
    // succeeded, 1 if not, without running any benchmark; argv[i] + 7 skips the seven-character
    // prefix.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--save=", 7) == 0) {
            Workbook wb = makeRoster(27);
            const Sheet& sheet = wb.sheets()[0];
            return renderRange(wb, sheet, *pictureRange(sheet)).save(QString::fromUtf8(argv[i] + 7))
                       ? 0
                       : 1;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
