// A roster of 10,000 players (and 27 and 1,000 for scale) through the three
// places a large roster goes: the settings store (save and load), the grid
// model (data() for a screenful, one edit) and the whole generation
// (the workbook and its picture). The peak resident set of the process is
// reported as the counter peak_rss_mb (it only grows, so run one benchmark
// at a time with --benchmark_filter to see a single figure).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench_roster.h"
#include "mainwindow/player_grid_model.h"
#include "qt_benchmark_main.h"
#include "roster/roster.h"
#include "roster/roster_persistence.h"
#include "shell/error_trap.h"
#include "shell/settings_store.h"
#include "workbook/picture_generation.h"

namespace {

using namespace kelvaron;

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

using bench::rosterOf;

void BM_StoreSaveAndLoad(benchmark::State& state) {
    const roster::Roster roster = rosterOf(static_cast<int>(state.range(0)));
    std::vector<shell::TrapReport> reports;
    QTemporaryDir dir;
    for (auto _ : state) {
        {
            shell::FileSettingsStore store(dir.path());
            shell::Trap trap(QStringLiteral("save "), shell::collectInto(reports));
            roster::saveRoster(roster, store, trap);
        }
        shell::FileSettingsStore store(dir.path());
        shell::Trap trap(QStringLiteral("load "), shell::collectInto(reports));
        const roster::Roster loaded = roster::loadRoster(store, trap);
        benchmark::DoNotOptimize(loaded.players.size());
    }
    if (!reports.empty()) state.SkipWithError("the store reported an error");
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_StoreSaveAndLoad)->Arg(27)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One screenful of the grid (30 rows, both roles the view asks for) at the
// bottom of the table, and one edit.
void BM_GridScreenfulAndEdit(benchmark::State& state) {
    mainwindow::PlayerGridModel model;
    model.setPlayers(rosterOf(static_cast<int>(state.range(0))).players);
    const int last = model.rowCount() - 1;
    int n = 0;
    for (auto _ : state) {
        for (int r = last - 29; r <= last; ++r)
            for (int c = 0; c < 5; ++c) {
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::EditRole));
            }
        model.setData(model.index(last, 4), (++n & 1) ? QStringLiteral("a") : QStringLiteral("b"),
                      Qt::EditRole);
    }
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_GridScreenfulAndEdit)->Arg(27)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_GenerateRoster(benchmark::State& state) {
    const roster::Roster roster = rosterOf(static_cast<int>(state.range(0)));
    QTemporaryDir scratch;
    workbook::GenerationOptions options;
    bool failed = false;
    for (auto _ : state) {
        workbook::Generation generation =
            workbook::generateWorkbook(roster, scratch.path(), options);
        const QImage picture =
            workbook::drawPicture(workbook::layOutPicture(generation), generation);
        failed = failed || !generation.succeeded() || picture.isNull();
        benchmark::DoNotOptimize(picture.constBits());
        QFile::remove(generation.workbookFile);
    }
    if (failed) state.SkipWithError("the generation reported an error");
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_GenerateRoster)->Arg(27)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kelvaron::bench::runBenchmarks<QApplication>(argc, argv); }
