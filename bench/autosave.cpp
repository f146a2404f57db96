// What the autosave costs the window at its timer: the roster of the window
// copied, compared with the one last written and, changed in one cell,
// written through the settings store (every key, then the whole file
// replaced and flushed to disk), for 27, 1,000 and 10,000 players.
// BM_AutosaveUnchanged is the same moment when nothing changed: the compare only.

#include "roster/autosave.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench_roster.h"
#include "qt_benchmark_main.h"
#include "roster/roster.h"
#include "shell/settings_store.h"

namespace {

using namespace kelvaron;

using bench::rosterOf;

void BM_AutosaveOneChange(benchmark::State& state) {
    roster::Roster shown = rosterOf(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    shell::FileSettingsStore store(dir.path());
    roster::Autosave autosave(store, roster::Roster{}, QStringLiteral("bench "));
    bool failed = !autosave.write(shown, {});
    int n = 0;
    for (auto _ : state) {
        shown.players.back().name = QStringLiteral("Typed %1").arg(++n);
        const roster::Roster snapshot = shown;  // the window builds its roster anew
        failed = !autosave.write(snapshot, {}) || failed;
    }
    if (failed) state.SkipWithError("the store could not be written");
}
BENCHMARK(BM_AutosaveOneChange)->Arg(27)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AutosaveUnchanged(benchmark::State& state) {
    const roster::Roster shown = rosterOf(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    shell::FileSettingsStore store(dir.path());
    roster::Autosave autosave(store, shown, QStringLiteral("bench "));
    for (auto _ : state) {
        const roster::Roster snapshot = shown;
        benchmark::DoNotOptimize(autosave.write(snapshot, {}));
    }
    if (autosave.writes() != 0) state.SkipWithError("an unchanged roster was written");
}
BENCHMARK(BM_AutosaveUnchanged)->Arg(27)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return kelvaron::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
