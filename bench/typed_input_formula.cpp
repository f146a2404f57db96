// Typed input for a 10,000-row roster, and recalculation of 10,000 formula cells.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "spreadsheet/formula.h"
#include "spreadsheet/typed_input.h"

using namespace kelvaron::spreadsheet;

namespace {

// Sets both the roster's row count and the number of formula cells. The hand-written range
// "C1:C10000" in formulaWorkbook and the COUNTA check compare against it, so a change here needs
// that range text changed too.
constexpr int kRows = 10000;

// The six cells of a player row as the generation types them.
std::vector<std::string> rosterTexts() {
    std::vector<std::string> texts;
    // Each row adds six texts, so the whole list of 60,000 strings is reserved up front.
    texts.reserve(kRows * 6);
    for (int r = 0; r < kRows; ++r) {
        texts.push_back(std::to_string(r + 1));
        texts.push_back("Player Number " + std::to_string(r));
        // Month cycles 1–12 and day 1–28, so every date is valid; for example, r = 13 gives
        // "2/14/2012".
        texts.push_back(std::to_string(1 + r % 12) + "/" + std::to_string(1 + r % 28) + "/2012");
        // The last four digits stay in 1000–9999 because r % 9000 is below 9000.
        texts.push_back("(555) 123-" + std::to_string(1000 + r % 9000));
        texts.push_back("player" + std::to_string(r) + "@example.com");
        texts.push_back("Parent of " + std::to_string(r));
    }
    return texts;
}

void BM_TypedInputRoster10000Rows(benchmark::State& state) {
    // Built before the timed loop, so only interpretTypedInput is measured.
    const std::vector<std::string> texts = rosterTexts();
    for (auto _ : state) {
        // DoNotOptimize keeps each result alive, so the call is not dropped as unused.
        for (const std::string& t : texts) benchmark::DoNotOptimize(interpretTypedInput(t));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(BM_TypedInputRoster10000Rows)->Unit(benchmark::kMillisecond);

// B1:B10000 numbers, C1:C10000 "=B{r}*2", D1 "=COUNTA(C1:C10000)".
Workbook formulaWorkbook() {
    Workbook wb;
    Sheet& s = wb.addSheet("Sheet1");
    for (int r = 0; r < kRows; ++r) {
        // Rows and columns are zero-based: column 1 is B, and row r is sheet row r+1. For r = 0,
        // B1 holds 0 and C1 holds "B1*2", stored without a leading '='.
        s.at(r, 1).value = Value::fromNumber(r);
        s.at(r, 2).formula = "B" + std::to_string(r + 1) + "*2";
    }
    s.at(0, 3).formula = "COUNTA(C1:C10000)";
    return wb;
}

void BM_Recalculate10000Formulas(benchmark::State& state) {
    Workbook wb = formulaWorkbook();
    for (auto _ : state) {
        // ClobberMemory makes the recalculated values count as written, so the work is not elided.
        formula::recalculate(wb);
        benchmark::ClobberMemory();
    }
    // Checked once after timing: D1, found at row 0 and column 3, must count all kRows formula
    // cells in C.
    if (wb.sheets()[0].find(0, 3)->value.number != kRows)
        state.SkipWithError("wrong COUNTA result");
    // Each pass evaluates kRows cells in C plus the one COUNTA cell.
    state.SetItemsProcessed(state.iterations() * (kRows + 1));
}
BENCHMARK(BM_Recalculate10000Formulas)->Unit(benchmark::kMillisecond);

// A chain: C{r} reads C{r+1}, so each cell waits for the next.
void BM_Recalculate10000ChainedFormulas(benchmark::State& state) {
    Workbook wb;
    Sheet& s = wb.addSheet("Sheet1");
    for (int r = 0; r < kRows; ++r)
        s.at(r, 2).formula = r + 1 == kRows ? "1" : "C" + std::to_string(r + 2) + "+1";
    for (auto _ : state) {
        formula::recalculate(wb);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Recalculate10000ChainedFormulas)->Unit(benchmark::kMillisecond);

void BM_CompileAndDecompile(benchmark::State& state) {
    for (auto _ : state) {
        auto bytes = formula::compile(
            "IF(COUNTA(C12:C38)>0,CONCATENATE(\"n=\",SUM(B1:B9)),\"none\")", 46, 1);
        benchmark::DoNotOptimize(formula::decompile(bytes, 46, 1));
    }
}
BENCHMARK(BM_CompileAndDecompile);

}  // namespace

BENCHMARK_MAIN();
