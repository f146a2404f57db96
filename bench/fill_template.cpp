// Filling the roster template the way the generation does (open the
// template's bytes, type six cells a row, colour I11, unlock the whole sheet,
// bring the count up to date, write the file's bytes), for 27, 1,000 and
// 10,000 players.

#include "workbook/fill_template.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "bench_roster.h"
#include "roster/roster.h"
#include "spreadsheet/biff8.h"
#include "spreadsheet/formula.h"
#include "workbook/template_resource.h"

namespace {

using namespace kelvaron;
namespace ss = spreadsheet;

using bench::rosterOf;

void BM_FillTemplateAndSave(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const roster::Roster roster = rosterOf(players);
    const ss::InputLocale locale;
    std::size_t bytes = 0;
    for (auto _ : state) {
        ss::Workbook book = ss::biff8::readWorkbook(workbook::builtInTemplateBytes());
        workbook::fillTemplate(book, book.sheets().at(0), roster, locale);
        ss::formula::recalculate(book);
        const std::vector<std::uint8_t> file = ss::biff8::writeWorkbook(book);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_kb"] = static_cast<double>(bytes) / 1024.0;
    state.SetComplexityN(players);
}
BENCHMARK(BM_FillTemplateAndSave)
    ->Arg(27)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
