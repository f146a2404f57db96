// A roster of 10,000 players (and 27 and 1,000 for scale) through the three
// places a large roster goes: the settings store (save and load), the grid
// model (data() for a screenful, one edit) and the whole generation
// (GenerateReport0 with the picture). The peak resident set of the process is
// reported as the counter peak_rss_mb (it only grows, so run one benchmark
// at a time with --benchmark_filter to see a single figure).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "roster/player_table_model.h"
#include "roster/roster_data.h"
#include "roster/roster_persistence.h"
#include "shell/error_trap.h"
#include "shell/settings_store.h"
#include "shell/user_interaction.h"
#include "workbook/generate_report.h"
#include "workbook/session_helpers.h"

namespace {

using namespace kelvaron;

// Answers nothing and shows nothing; counts the error reports.
struct QuietInteraction : shell::UserInteraction {
    int messageBox(const QString&, int, const QString&) override {
        return ++reports, shell::kResultOk;
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    void processEvents() override {}
    int reports = 0;
};

struct NoPreview : workbook::PreviewTarget {
    void setPicture(const QImage&) override {}
    void setExcelFile(const QString& f) override { file = f; }
    void showPreview() override {}
    QString file;
};

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

roster::PlayerTable table(int players) {
    roster::PlayerTable t = roster::PlayerTable::standard();
    for (int i = 1; i <= players; ++i) {
        t.addNew();
        t.setValue(0, QStringLiteral("Player %1").arg(i));
        t.setValue(1, QStringLiteral("%1/15/2005").arg(1 + i % 12));
        t.setValue(2, QStringLiteral("555 %1").arg(1000 + i % 9000));
        t.setValue(3, QStringLiteral("p%1@example.org").arg(i));
        t.setValue(4, QStringLiteral("Parent %1").arg(i));
    }
    t.moveFirst();
    return t;
}

void BM_StoreSaveAndLoad(benchmark::State& state) {
    QuietInteraction ui;
    shell::setUserInteraction(&ui);
    roster::RosterData window;
    window.replacePlayerTable(table(static_cast<int>(state.range(0))));
    QTemporaryDir dir;
    for (auto _ : state) {
        {
            shell::FileSettingsStore store(dir.path());
            shell::Trap trap(QStringLiteral("save "));
            roster::SaveRoster(window, store, trap);
        }
        shell::FileSettingsStore store(dir.path());
        roster::RosterData loaded;
        shell::Trap trap(QStringLiteral("load "));
        roster::LoadRoster(loaded, store, trap);
        benchmark::DoNotOptimize(loaded.playerTable().recordCount());
    }
    shell::setUserInteraction(nullptr);
    if (ui.reports) state.SkipWithError("the store reported an error");
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_StoreSaveAndLoad)->Arg(27)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One screenful of the grid (30 rows, both roles the view asks for) at the
// bottom of the table, and one edit.
void BM_GridScreenfulAndEdit(benchmark::State& state) {
    roster::PlayerTable t = table(static_cast<int>(state.range(0)));
    roster::PlayerTableModel model(t);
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

void BM_GenerateReport(benchmark::State& state) {
    QuietInteraction ui;
    shell::setUserInteraction(&ui);
    workbook::setProcessLister([] { return std::vector<workbook::ProcessInfo>{}; });
    QTemporaryDir temp;
    qputenv("TEMP", temp.path().toUtf8());
    roster::RosterData window;
    window.replacePlayerTable(table(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        NoPreview preview;
        workbook::GenerateReport0(window, preview);
        QFile::remove(preview.file);
    }
    shell::setUserInteraction(nullptr);
    if (ui.reports) state.SkipWithError("the generation reported an error");
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_GenerateReport)->Arg(27)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
