// Writing and reading a roster workbook of 27, 1,000 and 10,000 player rows
// of six cells. The counter peak_rss_MB is the process's peak memory so far.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "spreadsheet/biff8.h"
#include "spreadsheet/formula.h"

using namespace kelvaron::spreadsheet;

namespace {

// Process-wide peak resident set: ru_maxrss counts kilobytes on Linux, so dividing by 1024 gives
// megabytes, and since it is a peak it never falls from one benchmark to the next.
double peakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A workbook laid out like the roster template, with `players` rows filled.
Workbook roster(int players) {
    Workbook wb;
    // With the offset of 8 that render.cpp uses for palette slots, slots 0, 2 and 3 are colour
    // indices 8, 10 and 11: the heading font colour, the heading fill and the odd-row fill below.
    wb.palette[0] = Rgb{0x3A, 0x4A, 0x7E};
    wb.palette[2] = Rgb{0xE2, 0xEB, 0xF6};
    wb.palette[3] = Rgb{0xFD, 0xF6, 0xD7};
    Sheet& s = wb.addSheet("Team roster");
    Style heading;
    heading.font.name = "Century Gothic";
    heading.font.heightTwips = 160;
    heading.font.weight = 700;
    heading.font.color = 8;
    heading.fill = Fill{1, 10, 65};
    heading.vertical = VAlign::Center;
    Style even = heading;
    even.font.heightTwips = 180;
    even.font.weight = 400;
    even.fill = Fill{1, 9, 65};
    even.wrap = true;
    even.borders.left = even.borders.right = even.borders.top =
        even.borders.bottom = {LineStyle::Hair, 23};
    Style odd = even;
    odd.fill = Fill{1, 11, 65};
    Style date = even;
    date.numberFormat = "[$-409]d\\-mmm\\-yy;@";
    StyleId headingId = wb.intern(heading), evenId = wb.intern(even), oddId = wb.intern(odd),
            dateId = wb.intern(date);
    const char* headings[] = {
        "#", "PLAYER'S NAME", "BIRTH DATE", "PHONE NUMBER", "EMAIL ADDRESS", "PARENT'S NAME"};
    // Indices are zero-based: the headings sit in row index 10, columns 1 to 6, and players start
    // at row index 11.
    for (int c = 0; c < 6; ++c) s.at(10, c + 1) = Cell{Value::fromText(headings[c]), "", headingId};
    for (int i = 0; i < players; ++i) {
        int row = 11 + i;
        StyleId id = i % 2 ? oddId : evenId;
        s.at(row, 1) = Cell{Value::fromNumber(i + 1), "", id};
        s.at(row, 2) = Cell{Value::fromText("Player " + std::to_string(i)), "", id};
        s.at(row, 3) = Cell{Value::fromNumber(40000 + i % 3000), "", dateId};
        s.at(row, 4) = Cell{Value::fromText("555-" + std::to_string(1000 + i % 9000)), "", id};
        s.at(row, 5) = Cell{Value::fromText("player" + std::to_string(i) + "@example.org"), "", id};
        s.at(row, 6) = Cell{Value::fromText("Parent " + std::to_string(i)), "", id};
        // 360 twips is 18 points, at 20 twips a point.
        s.rowInfo(row) = RowInfo{360, true, false, std::nullopt};
    }
    // The count formula is compiled first; if that throws Error, the workbook is built without the
    // count cell instead of ending the benchmark. The cell goes two rows below the last player,
    // row index 40 for 27 players.
    try {
        formula::compile("COUNTA(C12:C38)", 0, 0);
        s.at(11 + players + 2, 1) = Cell{Value::fromNumber(players), "COUNTA(C12:C38)", evenId};
    } catch (const Error&) {
    }
    // Twenty fixed merges, the same whatever the player count.
    for (int m = 0; m < 20; ++m) s.merges.push_back(Range{1 + m, 1, 1 + m, 2});
    s.showGridlines = false;
    s.pageSetup.fitToPage = true;
    wb.names.push_back(
        DefinedName{"Print_Area", kBuiltinPrintArea, 0, "'Team roster'!$A$1:$G$47", false});
    return wb;
}

void BM_WriteRoster(benchmark::State& state) {
    // Building the workbook stays outside the loop, so only writeWorkbook is timed; file_KB
    // reports the size of the last file written.
    Workbook wb = roster(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> file = biff8::writeWorkbook(wb);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["file_KB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["peak_rss_MB"] = peakRssMegabytes();
}
BENCHMARK(BM_WriteRoster)
    ->Arg(27)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ReadRoster(benchmark::State& state) {
    // The file is written once, untimed, and each iteration reads it back into a new Workbook.
    std::vector<std::uint8_t> file = biff8::writeWorkbook(roster(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        Workbook wb = biff8::readWorkbook(file);
        benchmark::DoNotOptimize(wb.sheets().data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["peak_rss_MB"] = peakRssMegabytes();
}
BENCHMARK(BM_ReadRoster)
    ->Arg(27)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
